#include "core/engine/Occurrence.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <type_traits>
#include <utility>

#include "core/engine/RawText.h"
#include "core/text/Text.h"
#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(Outcome outcome) noexcept {
  switch (outcome) {
    case Outcome::done: return "done";
    case Outcome::skipped: return "skipped";
    case Outcome::missed: return "missed";
  }
  return "done";
}

std::optional<Outcome> outcomeFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Outcome::done, Outcome::skipped, Outcome::missed});
}

JSONValue toJSON(Outcome outcome) { return JSONValue(rawText(outcome)); }
void fromJSON(const JSONValue& json, Outcome& out) {
  out = detail::decodeRawText(json, &outcomeFromRawText, "outcome");
}

namespace {

// The members of an occurrence's JSON object in writing order, each name with
// its field (a pointer to the member): the one list behind the writer and behind
// telling what it writes. Pointers, so that the list is walked at compile time too.
template <class Visit>
constexpr void forEachField(Visit&& visit) {
  visit("id", &Occurrence::id);
  visit("dueDate", &Occurrence::dueDate);
  visit("bookedOn", &Occurrence::bookedOn);
  visit("appointmentDate", &Occurrence::appointmentDate);
  visit("appointmentTime", &Occurrence::appointmentTime);
  visit("appointmentPlace", &Occurrence::appointmentPlace);
  visit("bookedAtExit", &Occurrence::bookedAtExit);
  visit("anchorValue", &Occurrence::anchorValue);
  visit("snoozedUntil", &Occurrence::snoozedUntil);
  visit("bookmarkedOn", &Occurrence::bookmarkedOn);
  visit("plannedDate", &Occurrence::plannedDate);
  visit("plannedTime", &Occurrence::plannedTime);
  visit("outcome", &Occurrence::outcome);
  visit("completedOn", &Occurrence::completedOn);
  visit("note", &Occurrence::note);
  visit("calendarEventUid", &Occurrence::calendarEventUid);
  visit("eventId", &Occurrence::eventId);
  visit("doneBy", &Occurrence::doneBy);
  visit("closes", &Occurrence::closes);
}

template <class Visit>
void forEachMember(const Occurrence& x, Visit&& visit) {
  forEachField([&](const char* name, auto field) { visit(name, x.*field); });
}

constexpr std::size_t memberCount = [] {
  std::size_t count = 0;
  forEachField([&count](std::string_view, auto) { ++count; });
  return count;
}();

template <class T>
struct WithoutOptional {
  using type = T;
};
template <class T>
struct WithoutOptional<std::optional<T>> {
  using type = T;
};
template <>
struct WithoutOptional<OptionalText> {
  using type = std::string;
};
template <>
struct WithoutOptional<OptionalDate> {
  using type = CalendarDate;
};
// Fields that the writer puts as a text or a boolean, never as an object.
template <class Field>
constexpr bool writtenAsNoObject = [] {
  using T = typename WithoutOptional<Field>::type;
  return std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, CalendarDate> ||
         std::is_same_v<T, Outcome>;
}();

template <class T>
bool isWritten(const T& /*field*/) {
  return true;
}
template <class T>
bool isWritten(const std::optional<T>& field) {
  return field.has_value();
}
bool isWritten(const OptionalText& field) { return field.has_value(); }
bool isWritten(const OptionalDate& field) { return field.has_value(); }

// An order of member names that is quick to search: by length, then by bytes.
bool quickLess(std::string_view a, std::string_view b) noexcept {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The member names in quick order, each with its position in writing order.
const std::array<std::pair<std::string_view, std::size_t>, memberCount>& namesInQuickOrder() {
  static const auto names = [] {
    std::array<std::pair<std::string_view, std::size_t>, memberCount> list{};
    std::size_t position = 0;
    forEachMember(Occurrence{}, [&](std::string_view name, const auto&) {
      list[position] = {name, position};
      ++position;
    });
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return quickLess(a.first, b.first); });
    return list;
  }();
  return names;
}

// The position in writing order of the member of that name; none for a name the writer never writes.
std::optional<std::size_t> positionOf(std::string_view name) {
  const auto& names = namesInQuickOrder();
  const auto it = std::lower_bound(names.begin(), names.end(), name,
                                   [](const auto& entry, std::string_view key) { return quickLess(entry.first, key); });
  if (it == names.end() || it->first != name) return std::nullopt;
  return it->second;
}

}  // namespace

JSONValue toJSON(const Occurrence& occurrence) {
  JSONObject o;
  forEachMember(occurrence, [&o](const char* name, const auto& field) { put(o, name, field); });
  return JSONValue(std::move(o));
}

std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Occurrence& occurrence) {
  std::bitset<memberCount> written;
  std::size_t position = 0;
  forEachMember(occurrence, [&](std::string_view, const auto& field) {
    static_assert(writtenAsNoObject<std::decay_t<decltype(field)>>);
    written[position++] = isWritten(field);
  });
  // No member is written as an object: a stored member is either written (and
  // nothing of it unknown) or not written at all (and unknown whole).
  return stored.unknownPartBy([&written](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
    const std::optional<std::size_t> at = positionOf(name);
    if (at && written[*at]) return std::nullopt;
    return member;
  });
}

namespace {

// optional<T>(object, name) for a member already found (null when missing), into the field.
template <class T>
void readMember(const JSONValue* member, std::string_view name, T& field) {
  using Read = typename WithoutOptional<T>::type;
  if (member == nullptr || member->isNull()) {
    field = T{};
    return;
  }
  try {
    field = T(decodeAs<Read>(*member));
  } catch (const DecodingError& error) {
    rethrowInMember(error, name);
  }
}

}  // namespace

void fromJSON(const JSONValue& json, Occurrence& out) {
  const JSONObject& o = json.asObject();
  // Each member in one walk of the object, at its field's place in writing
  // order. An ASCII name is the field's name only when it has its very bytes;
  // another name is left to the object's search, which knows equivalent names.
  std::array<const JSONValue*, memberCount> members{};
  bool searchByName = false;
  for (const auto& [name, value] : o) {
    if (!Text::isASCII(name)) {
      searchByName = true;
      break;
    }
    if (const std::optional<std::size_t> at = positionOf(name)) members[*at] = &value;
  }
  Occurrence x;
  std::size_t position = 0;
  forEachField([&](const char* name, auto field) {
    const JSONValue* member = searchByName ? o.find(name) : members[position];
    ++position;
    readMember(member, name, x.*field);
  });
  // What a missing or null "id" and "bookedAtExit" read as.
  if (const JSONValue* id = searchByName ? o.find("id") : members[0]; id == nullptr || id->isNull()) {
    x.id = "occurrence";
  }
  out = std::move(x);
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::Occurrence>::operator()(const sorrelby::Occurrence& x) const noexcept {
  return sorrelby::detail::hashFields(x.id, x.dueDate, x.bookedOn, x.appointmentDate, x.appointmentTime,
                                      x.appointmentPlace, x.bookedAtExit, x.anchorValue, x.snoozedUntil,
                                      x.bookmarkedOn, x.plannedDate, x.plannedTime, x.outcome, x.completedOn,
                                      x.note, x.calendarEventUid, x.eventId, x.doneBy, x.closes);
}
