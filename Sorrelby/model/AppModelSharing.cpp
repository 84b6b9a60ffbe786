// What a shared card says and the share itself: the user's own sharing name, the links
// already made for a thing and the list text of their recipients, the name of whom a
// thing is for, the message sent with a link, the share, and the message of a failed
// share. The links and the network belong to the sync driver; the model reads its
// saved state and asks it to share.

#include <memory>
#include <utility>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ListText.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/text/Text.h"

namespace sorrelby {

std::optional<std::string> AppModel::shareName() const {
  if (const auto* row = state_.settings.lookup(shareNameKey)) return row->value;
  return std::nullopt;
}

std::vector<SharedLink> AppModel::sharedLinks(const std::string& thingId) const {
  std::vector<SharedLink> links;
  if (const auto& memory = cloud_.saved().share) {
    for (const SharedLink& link : memory->links) {
      if (link.thingId == thingId) links.push_back(link);
    }
  }
  return links;
}

std::optional<std::string> AppModel::sharedWithText(const std::string& thingId) const {
  const std::vector<SharedLink> links = sharedLinks(thingId);
  if (links.empty()) return std::nullopt;
  std::vector<std::string> names;
  names.reserve(links.size());
  for (const SharedLink& link : links) names.push_back(link.recipient);
  return andListText(names);
}

std::optional<std::string> AppModel::forWhomName(const Tracker& tracker) const {
  const std::optional<std::string>& profileId = tracker.contactId ? tracker.contactId : tracker.groupId;
  if (!profileId) return std::nullopt;
  return notificationTitle(profileId);
}

std::optional<ShareCardLabels> AppModel::shareLabels(const Tracker& tracker) const {
  std::optional<std::string> name = shareName();
  if (!name || name->empty()) return std::nullopt;
  return ShareCardLabels{.forWhom = forWhomName(tracker), .sharedBy = std::move(*name)};
}

std::string AppModel::shareMessage(const Tracker& tracker, std::string_view link) const {
  if (const auto name = forWhomName(tracker)) return formatShareMessage(tracker.title, *name, link);
  return localizedFormat("share.message", {std::string_view(tracker.title), link});
}

void AppModel::share(const std::string& thingId, std::string_view recipient, const std::string& name,
                     ShareDone done) {
  setShareName(name);
  cloud_.shareThing(thingId, Text::trimmed(recipient),
                    [done = std::move(done)](std::optional<SharedLink> link, std::optional<CloudError> error) {
                      done(std::move(link), error ? std::make_exception_ptr(*error) : std::exception_ptr());
                    });
}

std::string AppModel::shareErrorMessage(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const CloudError& cloudError) {
    if (cloudError.code() == notSignedInCode) return localizedString("share.errorCloud");
  } catch (...) {
  }
  return localizedString("share.errorOther");
}

void AppModel::wireSharing() {
  const QPointer<AppModel> self(this);
  auto& callbacks = cloud_.callbacks();
  callbacks.shareLabels = [self](const Tracker& tracker) -> std::optional<ShareCardLabels> {
    if (const AppModel* model = self.data()) return model->shareLabels(tracker);
    return std::nullopt;
  };
  callbacks.onShareNews = [self](const std::vector<ShareCompletion>& news) {
    if (self) self->announceShareCompletion(news);
  };
}

}  // namespace sorrelby
