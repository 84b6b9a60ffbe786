#pragma once
// Whom a notification names: a contact by first or full name, a group, or nobody.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/state/Contact.h"

namespace sorrelby {

class JSONValue;

class NotificationTitle {
 public:
  enum class Kind { firstName, fullName, group, none };

  // none.
  NotificationTitle() = default;

  // Name the person by this first name.
  static NotificationTitle firstName(std::string name) { return {Kind::firstName, std::move(name)}; }
  // Name the contact with this id by its full name (its first name is empty).
  static NotificationTitle fullName(std::string contactId) { return {Kind::fullName, std::move(contactId)}; }
  // Name the group with this id.
  static NotificationTitle group(std::string id) { return {Kind::group, std::move(id)}; }
  // Name nobody.
  static NotificationTitle none() { return {Kind::none, {}}; }

  // Nobody for no profile or the user's own ("me"); the first contact with that id by its
  // first name, or by its full name when that is empty; otherwise the group with that id.
  static NotificationTitle forProfile(const std::optional<std::string>& profileId, std::span<const Contact> contacts);

  Kind kind() const noexcept { return kind_; }
  // The first name, the contact id or the group id; empty for none.
  const std::string& value() const noexcept { return value_; }

  friend bool operator==(const NotificationTitle&, const NotificationTitle&) = default;

 private:
  NotificationTitle(Kind kind, std::string value) : kind_(kind), value_(std::move(value)) {}

  Kind kind_ = Kind::none;
  std::string value_;
};

// {"kind": "firstName" | "fullName" | "group" | "none", "value": the text, left out for none}.
// Reading requires "kind"; a missing "value" reads as empty and any other kind as none.
JSONValue toJSON(const NotificationTitle& title);
void fromJSON(const JSONValue& json, NotificationTitle& out);

}  // namespace sorrelby
