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
  ask(contactSheet_, std::move(sheet), &ContactSheetRequests::contactSheetAskedChanged);
}

void ContactSheetRequests::setGroupSheet(std::optional<GroupSheet> sheet) {
  ask(groupSheet_, std::move(sheet), &ContactSheetRequests::groupSheetAskedChanged);
}

template <class Sheet>
void ContactSheetRequests::ask(std::optional<Sheet>& field, std::optional<Sheet> sheet, void (ContactSheetRequests::*askedChanged)()) {
  if (sheet == field) return;
  const bool wasAsked = field.has_value();
  field = std::move(sheet);
  if (model_) model_->setContactSheetOpen(contactSheetAsked() || groupSheetAsked());
  if (wasAsked != field.has_value()) emit (this->*askedChanged)();
}

}  // namespace sorrelby
