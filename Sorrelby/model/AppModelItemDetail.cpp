// What the item detail sheet's forms ask of the model beyond its thing actions: the
// booking form's default time, and stopping a share link.

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/CloudSync.h"

namespace sorrelby {

WallTime AppModel::defaultStart() const { return slotRules().defaultStart; }

void AppModel::stopSharing(const SharedLink& link, std::function<void(std::optional<CloudError>)> done) {
  cloud_.stopSharing(link, std::move(done));
}

}  // namespace sorrelby
