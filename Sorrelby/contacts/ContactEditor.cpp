#include "Sorrelby/contacts/ContactEditor.h"

#include <QUuid>

#include <algorithm>

#include "Sorrelby/formatting/ContactName.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"
#include "core/text/Text.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

using NotificationPlanner::NotifyMode;


QStringList qTexts(const std::set<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list.append(qt(text));
  return list;
}

// A new record id: the prefix and a random UUID in lower case.
std::string newId(std::string_view prefix) {
  return std::string(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

void toggle(std::set<std::string>& ids, const QString& id, bool on) {
  if (id.isEmpty()) return;
  if (on)
    ids.insert(id.toStdString());
  else
    ids.erase(id.toStdString());
}

}  // namespace

// ---- Contact editor ----

ContactEditor::ContactEditor(AppModel& model, ContactSheetRequests& requests, ContactSheet sheet, QObject* parent)
    : QObject(parent), model_(model), requests_(requests), sheet_(std::move(sheet)), newId_(newId("contact-")) {
  connect(&model_, &AppModel::stateChanged, this, &ContactEditor::lookupChanged);
  connect(&model_, &AppModel::listingChanged, this, &ContactEditor::lookupChanged);
}

std::optional<Contact> ContactEditor::edited() const {
  const auto* edit = std::get_if<ContactSheet::Edit>(&sheet_.value);
  if (!edit) return std::nullopt;
  return model_.contact(edit->contactId);
}

QString ContactEditor::title() const {
  return qt(localizedString(exists() ? "contact.editTitle" : "contact.newTitle"));
}

bool ContactEditor::canSave() const { return !Text::trimmed(firstName).empty(); }

QVariantList ContactEditor::groupOptions() const {
  QVariantList options;
  for (const ContactGroup& group : model_.groups()) {
    ContactEditorGroupRow row;
    row.groupId = qt(group.id);
    row.name = qt(AppModel::groupName(group));
    options.append(QVariant::fromValue(row));
  }
  return options;
}

QString ContactEditor::deleteTitle() const {
  const std::optional<Contact> contact = edited();
  return qt(localizedFormat("contact.deleteConfirm", {contact ? displayName(*contact) : std::string()}));
}

QString ContactEditor::deleteMessage() const {
  if (const std::optional<Contact> contact = edited()) {
    const auto count = static_cast<std::int64_t>(model_.entriesForRecipient(Recipient::contact(contact->id)).size());
    if (count > 0) return qt(formatContactDeleteMessage(count));
  }
  return qt(localizedString("contact.deleteMessageNone"));
}

Contact ContactEditor::draft() const {
  Contact contact;
  const std::optional<Contact> existing = edited();
  contact.id = existing ? existing->id : newId_;
  contact.firstName = firstName;
  contact.lastName = lastName;
  contact.location = location;
  if (notifyMode != NotifyMode::individual) contact.notifyMode = notifyMode;
  return contact;
}

void ContactEditor::load() {
  if (const auto* created = std::get_if<ContactSheet::New>(&sheet_.value)) {
    // The new sheet's text is the group the contact starts in.
    groupIds.clear();
    if (created->name && !created->name->empty()) groupIds.insert(*created->name);
  } else if (const std::optional<Contact> contact = edited()) {
    firstName = contact->firstName;
    lastName = contact->lastName.value_or("");
    location = contact->location.value_or("");
    notifyMode = contact->notifyMode.value_or(NotifyMode::individual);
    groupIds = model_.contactGroups(contact->id);
  }
  emit fieldsChanged();
  emit lookupChanged();
}

void ContactEditor::setGroup(const QString& groupId, bool member) {
  toggle(groupIds, groupId, member);
  emit fieldsChanged();
}

void ContactEditor::save() {
  if (!canSave()) return;
  model_.saveContact(draft(), groupIds);
  close();
}

void ContactEditor::confirmDelete() {
  if (const std::optional<Contact> contact = edited()) model_.deleteContact(contact->id);
  close();
}

void ContactEditor::cancel() { close(); }

void ContactEditor::close() { requests_.setContactSheet(std::nullopt); }

QString ContactEditor::firstNameText() const { return qt(firstName); }
void ContactEditor::setFirstNameText(const QString& text) {
  if (text.toStdString() == firstName) return;
  firstName = text.toStdString();
  emit fieldsChanged();
}
QString ContactEditor::lastNameText() const { return qt(lastName); }
void ContactEditor::setLastNameText(const QString& text) {
  if (text.toStdString() == lastName) return;
  lastName = text.toStdString();
  emit fieldsChanged();
}
QString ContactEditor::locationText() const { return qt(location); }
void ContactEditor::setLocationText(const QString& text) {
  if (text.toStdString() == location) return;
  location = text.toStdString();
  emit fieldsChanged();
}
QString ContactEditor::notifyModeText() const { return qt(rawText(notifyMode)); }
void ContactEditor::setNotifyModeText(const QString& text) {
  const auto mode = NotificationPlanner::notifyModeFromRawText(text.toStdString());
  if (!mode || *mode == notifyMode) return;
  notifyMode = *mode;
  emit fieldsChanged();
}
QStringList ContactEditor::groupIdTexts() const { return qTexts(groupIds); }

// ---- Group editor ----

GroupEditor::GroupEditor(AppModel& model, ContactSheetRequests& requests, GroupSheet sheet, QObject* parent)
    : QObject(parent), model_(model), requests_(requests), sheet_(std::move(sheet)), newId_(newId("group-")) {
  connect(&model_, &AppModel::stateChanged, this, &GroupEditor::lookupChanged);
}

std::optional<ContactGroup> GroupEditor::edited() const {
  const auto* edit = std::get_if<GroupSheet::Edit>(&sheet_.value);
  if (!edit) return std::nullopt;
  return model_.group(edit->groupId);
}

QString GroupEditor::title() const { return qt(localizedString(exists() ? "group.editTitle" : "group.newTitle")); }

bool GroupEditor::canSave() const { return !Text::trimmed(name).empty(); }

QVariantList GroupEditor::contactOptions() const {
  QVariantList options;
  for (const Contact& contact : model_.contacts()) {
    GroupEditorContactRow row;
    row.contactId = qt(contact.id);
    row.name = qt(displayName(contact));
    options.append(QVariant::fromValue(row));
  }
  return options;
}

QString GroupEditor::deleteTitle() const {
  const std::optional<ContactGroup> group = edited();
  return qt(localizedFormat("group.deleteConfirm", {group ? AppModel::groupName(*group) : std::string()}));
}

ContactGroup GroupEditor::draft() const {
  ContactGroup group;
  const std::optional<ContactGroup> existing = edited();
  const std::string trimmedName = Text::trimmed(name);
  group.id = existing ? existing->id : newId_;
  const bool builtIn = existing && std::ranges::find(ContactGroup::originalIds, existing->id) !=
                                       ContactGroup::originalIds.end();
  if (!(builtIn && trimmedName == builtInName(existing->id))) group.name = trimmedName;
  group.sortOrder = existing ? existing->sortOrder : static_cast<std::int64_t>(model_.groups().size());
  return group;
}

void GroupEditor::load() {
  if (const std::optional<ContactGroup> group = edited()) {
    name = AppModel::groupName(*group);
    memberIds.clear();
    for (const Contact& member : model_.groupMembers(group->id)) memberIds.insert(member.id);
  }
  emit fieldsChanged();
  emit lookupChanged();
}

void GroupEditor::setMember(const QString& contactId, bool member) {
  toggle(memberIds, contactId, member);
  emit fieldsChanged();
}

void GroupEditor::save() {
  if (!canSave()) return;
  model_.saveGroup(draft(), memberIds);
  close();
}

void GroupEditor::confirmDelete() {
  if (const std::optional<ContactGroup> group = edited()) model_.deleteGroup(group->id);
  close();
}

void GroupEditor::cancel() { close(); }

void GroupEditor::close() { requests_.setGroupSheet(std::nullopt); }

QString GroupEditor::nameText() const { return qt(name); }
void GroupEditor::setNameText(const QString& text) {
  if (text.toStdString() == name) return;
  name = text.toStdString();
  emit fieldsChanged();
}
QStringList GroupEditor::memberIdTexts() const { return qTexts(memberIds); }

}  // namespace sorrelby
