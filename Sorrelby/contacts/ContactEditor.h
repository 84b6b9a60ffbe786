#pragma once
// The working copies of the contact and group editor sheets, each made from the
// sheet asked for (ContactSheetRequests) and filled by load() when the sheet shows. The
// edited contact (group) is looked up afresh whenever it matters, so one deleted
// meanwhile reads as a new one. Save and delete go through the model's people
// operations and close the sheet whatever they did; every closing clears the sheet
// asked for.
// Main thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <set>
#include <string>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "core/state/Contact.h"
#include "core/state/NotifyMode.h"

namespace sorrelby {

class AppModel;

class ContactEditor final : public QObject {
  Q_OBJECT

  Q_PROPERTY(QString firstName READ firstNameText WRITE setFirstNameText NOTIFY fieldsChanged)
  Q_PROPERTY(QString lastName READ lastNameText WRITE setLastNameText NOTIFY fieldsChanged)
  Q_PROPERTY(QString location READ locationText WRITE setLocationText NOTIFY fieldsChanged)
  // "individual", "digest" or "off".
  Q_PROPERTY(QString notifyMode READ notifyModeText WRITE setNotifyModeText NOTIFY fieldsChanged)
  Q_PROPERTY(QStringList groupIds READ groupIdTexts NOTIFY fieldsChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY fieldsChanged)
  Q_PROPERTY(bool exists READ exists NOTIFY lookupChanged)
  Q_PROPERTY(QString title READ title NOTIFY lookupChanged)
  // The groups offered as toggles, in the groups' order: ContactEditorGroupRows (below).
  Q_PROPERTY(QVariantList groups READ groupOptions NOTIFY lookupChanged)
  Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY lookupChanged)
  Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY lookupChanged)

 public:
  // Closes through the requests, which outlive it.
  ContactEditor(AppModel& model, ContactSheetRequests& requests, ContactSheet sheet, QObject* parent = nullptr);

  // The fields as typed.
  std::string firstName;
  std::string lastName;
  std::string location;
  NotificationPlanner::NotifyMode notifyMode = NotificationPlanner::NotifyMode::individual;
  std::set<std::string> groupIds;

  // The edited contact, read now from the model; none for a new one or one gone.
  std::optional<Contact> edited() const;
  bool exists() const { return edited().has_value(); }
  // "contact.editTitle" or "contact.newTitle".
  QString title() const;
  // The first name holds more than white space (spaces, tabs, line breaks): what is
  // saved is trimmed of all of them, so a blank name is never stored.
  bool canSave() const;
  QVariantList groupOptions() const;
  // "contact.deleteConfirm" with the display name.
  QString deleteTitle() const;
  // The count of the contact's things, or "contact.deleteMessageNone".
  QString deleteMessage() const;
  // The contact Save writes: the edited id or a new one, the texts as typed, no mode
  // for individual.
  Contact draft() const;

  // When the sheet shows: a new contact starts in the sheet's group (when it names
  // one); an existing one loads its fields and groups.
  Q_INVOKABLE void load();
  Q_INVOKABLE void setGroup(const QString& groupId, bool member);
  Q_INVOKABLE void save();
  // The confirmation's delete: the contact (looked up again) with its things goes.
  Q_INVOKABLE void confirmDelete();
  Q_INVOKABLE void cancel();

  QString firstNameText() const;
  void setFirstNameText(const QString& text);
  QString lastNameText() const;
  void setLastNameText(const QString& text);
  QString locationText() const;
  void setLocationText(const QString& text);
  QString notifyModeText() const;
  void setNotifyModeText(const QString& text);
  QStringList groupIdTexts() const;

 signals:
  void fieldsChanged();
  void lookupChanged();

 private:
  void close();

  AppModel& model_;
  ContactSheetRequests& requests_;
  ContactSheet sheet_;
  // The id a new contact is saved under: "contact-" and a random lower-case UUID.
  std::string newId_;
};

class GroupEditor final : public QObject {
  Q_OBJECT

  Q_PROPERTY(QString name READ nameText WRITE setNameText NOTIFY fieldsChanged)
  Q_PROPERTY(QStringList memberIds READ memberIdTexts NOTIFY fieldsChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY fieldsChanged)
  Q_PROPERTY(bool exists READ exists NOTIFY lookupChanged)
  Q_PROPERTY(QString title READ title NOTIFY lookupChanged)
  // The contacts offered as toggles, in contact order: GroupEditorContactRows (below).
  Q_PROPERTY(QVariantList contacts READ contactOptions NOTIFY lookupChanged)
  Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY lookupChanged)

 public:
  GroupEditor(AppModel& model, ContactSheetRequests& requests, GroupSheet sheet, QObject* parent = nullptr);

  std::string name;
  std::set<std::string> memberIds;

  std::optional<ContactGroup> edited() const;
  bool exists() const { return edited().has_value(); }
  QString title() const;
  // The name holds more than white space (spaces, tabs, line breaks).
  bool canSave() const;
  QVariantList contactOptions() const;
  // "group.deleteConfirm" with the shown name.
  QString deleteTitle() const;
  // The group Save writes: the trimmed name (none for a built-in group left at its
  // built-in name), the edited id and sort order, else a new id after the last group.
  ContactGroup draft() const;

  // When the sheet shows: an existing group loads its shown name and members.
  Q_INVOKABLE void load();
  Q_INVOKABLE void setMember(const QString& contactId, bool member);
  Q_INVOKABLE void save();
  Q_INVOKABLE void confirmDelete();
  Q_INVOKABLE void cancel();

  QString nameText() const;
  void setNameText(const QString& text);
  QStringList memberIdTexts() const;

 signals:
  void fieldsChanged();
  void lookupChanged();

 private:
  void close();

  AppModel& model_;
  ContactSheetRequests& requests_;
  GroupSheet sheet_;
  // The id a new group is saved under: "group-" and a random lower-case UUID.
  std::string newId_;
};

// A group the contact may belong to, as its toggle shows it.
struct ContactEditorGroupRow {
  Q_GADGET
  Q_PROPERTY(QString groupId MEMBER groupId)
  Q_PROPERTY(QString name MEMBER name)

 public:
  QString groupId;
  QString name;

  bool operator==(const ContactEditorGroupRow&) const = default;
};

// A contact the group may hold, as its toggle shows it.
struct GroupEditorContactRow {
  Q_GADGET
  Q_PROPERTY(QString contactId MEMBER contactId)
  Q_PROPERTY(QString name MEMBER name)

 public:
  QString contactId;
  QString name;

  bool operator==(const GroupEditorContactRow&) const = default;
};

}  // namespace sorrelby
