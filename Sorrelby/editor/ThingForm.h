#pragma once
// The small values of the thing form: how it was opened, its steps and focusable
// inputs, the ways of answering the date question, the rhythm, spans, for whom, the
// assistant's guesses and offer; and the lists of offered values every form shares.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Sorrelby/resources/Catalog.h"
#include "Sorrelby/resources/FormRules.h"
#include "core/engine/DateAnswer.h"
#include "core/engine/Tracker.h"
#include "core/state/Recipient.h"
#include "core/values/DateDuration.h"

namespace sorrelby::ThingForm {

// A thing being added, from the add sheet.
struct NewOrigin {
  // The chosen suggestion; none for an own thing.
  std::optional<TrackerTemplate> templateValue;
  // The typed title (empty when a suggestion was chosen).
  std::string initialTitle;
  // The kind of the single kind filter selected, if exactly one was.
  std::optional<std::string> initialCategory;
  // For whom the add sheet was opened.
  std::optional<Recipient> preset;
  // Back to the add sheet's list.
  std::function<void()> onBack;
};

// How the form was opened: a new thing, or a thing being edited as it was when opened.
using Origin = std::variant<NewOrigin, Tracker>;

enum class Step { what, who, recurs, often, appointment, wait, date, note };
// The inputs that can hold the keyboard focus.
enum class Field { title, within, before, lastOn, lastAgo, note };
// How the date question is answered; one to one with DateAnswer's cases.
enum class Way { within, before, lastOn, lastAgo, asap };

// The unit of a custom rhythm.
class Unit {
 public:
  enum class Value { days, weeks, months, years };
  constexpr Unit(Value value) noexcept : value_(value) {}  // NOLINT: a case reads as a unit
  // Only from "days", "weeks", "months" or "years", exactly.
  static std::optional<Unit> fromRaw(std::string_view raw);
  static constexpr Unit days() { return Value::days; }
  static constexpr Unit weeks() { return Value::weeks; }
  static constexpr Unit months() { return Value::months; }
  static constexpr Unit years() { return Value::years; }
  static const std::vector<Unit>& allCases();

  Value value() const noexcept { return value_; }
  std::string_view raw() const noexcept;
  // The localized name ("add.unitDays" ...).
  std::string name() const;
  friend bool operator==(Unit, Unit) = default;

 private:
  Value value_;
};

// How often the thing comes back: one of the offered rhythms, or the custom one
// (`every` and `unit` of the form).
struct Rhythm {
  std::optional<DateDuration> usualDuration;  // none: other
  static Rhythm usual(DateDuration duration) { return {duration}; }
  static Rhythm other() { return {}; }
  bool isOther() const noexcept { return !usualDuration; }
  friend bool operator==(const Rhythm&, const Rhythm&) = default;
};

// An offered length of time.
struct Span {
  DateDuration duration;
  friend bool operator==(const Span&, const Span&) = default;
};

// For whom the thing is done.
struct Choice {
  enum class Kind { user, contact, group, newContact };
  Kind kind = Kind::user;
  // The contact's or group's id.
  std::string id;
  static Choice user() { return {}; }
  static Choice contact(std::string id) { return {Kind::contact, std::move(id)}; }
  static Choice group(std::string id) { return {Kind::group, std::move(id)}; }
  static Choice newContact() { return {Kind::newContact, {}}; }
  friend bool operator==(const Choice&, const Choice&) = default;
};

// The answers the assistant only guessed.
struct Guesses {
  std::optional<std::string> title;
  std::optional<std::string> category;
  std::optional<bool> comesBack;
  std::optional<DateDuration> every;
  std::optional<Mode> mode;
  std::optional<DateAnswer> date;
  friend bool operator==(const Guesses&, const Guesses&) = default;
};

// A catalogue suggestion offered instead of an own thing.
struct Offer {
  std::string title;
  std::function<void()> take;
};

// The lists every form offers, built once per process from FormRules::shared(), in
// file order.
const FormRules& rules();
const std::vector<Rhythm>& rhythmChoices();
const std::vector<Span>& withinSpans();
const std::vector<Span>& lastAgoSpans();

}  // namespace sorrelby::ThingForm
