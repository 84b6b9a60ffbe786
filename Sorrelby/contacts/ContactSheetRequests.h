#pragma once
// The contact and group editor sheets asked for: which contact (group) the editor
// opens on, or a new one. The contacts screen asks for them, the editors close them
// (ContactEditor, GroupEditor), the views show them. Made with the model by the program
// (and by tests), it tells the model at every change whether either sheet is open
// (AppModel::setContactSheetOpen), the one answer of them that the model's open-sheet
// rule reads. Nothing here is stored; an equal value is stored without a signal. Main
// thread.

#include <optional>
#include <string>
#include <variant>

#include <QObject>
#include <QPointer>

namespace sorrelby {

class AppModel;

// The contact editor asked for.
struct ContactSheet {
  // A new contact ("new"), with a starting text for the editor.
  struct New {
    std::optional<std::string> name;
    friend bool operator==(const New&, const New&) = default;
  };
  struct Edit {
    std::string contactId;
    friend bool operator==(const Edit&, const Edit&) = default;
  };
  std::variant<New, Edit> value;

  static ContactSheet newContact(std::optional<std::string> name = std::nullopt) { return {New{std::move(name)}}; }
  static ContactSheet edit(std::string contactId) { return {Edit{std::move(contactId)}}; }
  // "new-" + the starting text (nothing after the dash without one), or the contact id.
  std::string identity() const;

  friend bool operator==(const ContactSheet&, const ContactSheet&) = default;
};

// The group editor asked for.
struct GroupSheet {
  struct Edit {
    std::string groupId;
    friend bool operator==(const Edit&, const Edit&) = default;
  };
  // A new group ("new").
  struct New {
    friend bool operator==(const New&, const New&) = default;
  };
  std::variant<Edit, New> value;

  static GroupSheet edit(std::string groupId) { return {Edit{std::move(groupId)}}; }
  static GroupSheet newGroup() { return {New{}}; }
  // The group id, or "new".
  std::string identity() const;

  friend bool operator==(const GroupSheet&, const GroupSheet&) = default;
};

class ContactSheetRequests : public QObject {
  Q_OBJECT
  // The contact editor is asked for.
  Q_PROPERTY(bool contactSheetAsked READ contactSheetAsked NOTIFY contactSheetAskedChanged)
  // The group editor is asked for.
  Q_PROPERTY(bool groupSheetAsked READ groupSheetAsked NOTIFY groupSheetAskedChanged)

 public:
  // Tells the model for as long as both live.
  explicit ContactSheetRequests(AppModel& model, QObject* parent = nullptr);

  const std::optional<ContactSheet>& contactSheet() const noexcept { return contactSheet_; }
  void setContactSheet(std::optional<ContactSheet> sheet);
  const std::optional<GroupSheet>& groupSheet() const noexcept { return groupSheet_; }
  void setGroupSheet(std::optional<GroupSheet> sheet);

  bool contactSheetAsked() const noexcept { return contactSheet_.has_value(); }
  bool groupSheetAsked() const noexcept { return groupSheet_.has_value(); }

 signals:
  void contactSheetAskedChanged();
  void groupSheetAskedChanged();

 private:
  // Stores the sheet asked for in `field`, tells the model, and signals `askedChanged`
  // when whether one is asked for changed.
  template <class Sheet>
  void ask(std::optional<Sheet>& field, std::optional<Sheet> sheet, void (ContactSheetRequests::*askedChanged)());

  QPointer<AppModel> model_;
  std::optional<ContactSheet> contactSheet_;
  std::optional<GroupSheet> groupSheet_;
};

}  // namespace sorrelby
