#include "Sorrelby/contacts/ContactSheetRequests.h"

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

std::string ContactSheet::identity() const {
  if (const auto* created = std::get_if<New>(&value)) return "new-" + created->name.value_or("");
  return std::get<Edit>(value).contactId;
}

std::string GroupSheet::identity() const {
  if (const auto* edit = std::get_if<Edit>(&value)) return edit->groupId;
  return "new";
}

ContactSheetRequests::ContactSheetRequests(AppModel& model, QObject* parent) : QObject(parent), model_(&model) {
  model.setContactSheetOpen(false);
}

void ContactSheetRequests::setContactSheet(std::optional<ContactSheet> sheet) {
  if (sheet == contactSheet_) return;
  const bool wasAsked = contactSheetAsked();
  contactSheet_ = std::move(sheet);
  tellModel();
  if (wasAsked != contactSheetAsked()) emit contactSheetAskedChanged();
}

void ContactSheetRequests::setGroupSheet(std::optional<GroupSheet> sheet) {
  if (sheet == groupSheet_) return;
  const bool wasAsked = groupSheetAsked();
  groupSheet_ = std::move(sheet);
  tellModel();
  if (wasAsked != groupSheetAsked()) emit groupSheetAskedChanged();
}

void ContactSheetRequests::tellModel() {
  if (model_) model_->setContactSheetOpen(contactSheetAsked() || groupSheetAsked());
}

}  // namespace sorrelby
