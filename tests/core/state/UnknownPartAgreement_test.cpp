// The unknown part of a stamped record is what the stored JSON holds beyond what
// this version writes for the record it read: json.unknownPart(toJSON(record)).
// Readers tell it without writing the record; here, on many random stored rows
// (members added at every depth, nulls for omitted fields, names spelled in
// other canonically equivalent ways), they must give exactly that.

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/engine/Tracker.h"
#include "core/state/Event.h"
#include "core/state/Stamped.h"
#include "core/state/TrackerRecords.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace unknown_part_agreement_test {

const std::string kelvin = "\xE2\x84\xAA";  // U+212A KELVIN SIGN, canonically "K"
const std::string eAcute = "\xC3\xA9";      // U+00E9
const std::string eCombining = "e\xCC\x81";  // e + U+0301

class Rows {
 public:
  explicit Rows(std::uint32_t seed) : random_(seed) {}

  int pick(int bound) { return static_cast<int>(random_() % static_cast<std::uint32_t>(bound)); }
  bool chance(int percent) { return pick(100) < percent; }

  // A name that a record may or may not write, in several spellings.
  std::string name() {
    static const std::vector<std::string> names = {
        "extra", "id", "note", "value", "updatedAt", "trackerId", "occurrence", "dueDate", "K", kelvin, "Key",
        kelvin + "ey", "caf" + eAcute, "caf" + eCombining, "outcome", "closes", "rule", "title", "a", "z", "place", "tz"};
    return names[static_cast<std::size_t>(pick(static_cast<int>(names.size())))];
  }

  JSONValue anyValue(int depth = 0) {
    switch (depth > 2 ? pick(4) : pick(6)) {
      case 0: return JSONValue(nullptr);
      case 1: return JSONValue(pick(1000));
      case 2: return JSONValue("text " + std::to_string(pick(10)));
      case 3: return JSONValue(chance(50));
      case 4: {
        JSONValue::Array elements;
        for (int i = pick(3); i > 0; --i) elements.push_back(anyValue(depth + 1));
        return JSONValue(std::move(elements));
      }
      default: {
        JSONObject object;
        for (int i = pick(4); i > 0; --i) object.set(name(), anyValue(depth + 1));
        return JSONValue(std::move(object));
      }
    }
  }

  // Adds a few members (new ones, or over members that are there) to an object.
  void addMembers(JSONValue& json, int count) {
    for (int i = 0; i < count; ++i) json.asObject().set(name(), anyValue());
  }

  std::optional<CalendarDate> date() {
    return chance(50) ? std::optional<CalendarDate>(CalendarDate(19000 + pick(3000))) : std::nullopt;
  }
  std::optional<std::string> text() {
    return chance(50) ? std::optional<std::string>("text " + std::to_string(pick(10))) : std::nullopt;
  }

  OccurrenceRecord occurrenceRecord() {
    OccurrenceRecord record;
    record.trackerId = "tracker-" + std::to_string(pick(100));
    Occurrence& x = record.occurrence;
    x.id = "occurrence-" + std::to_string(pick(1000));
    x.dueDate = date();
    x.bookedOn = date();
    x.appointmentDate = date();
    x.appointmentTime = text();
    x.appointmentPlace = text();
    x.bookedAtExit = chance(50);
    x.anchorValue = date();
    x.snoozedUntil = date();
    x.bookmarkedOn = date();
    x.plannedDate = date();
    x.plannedTime = text();
    if (chance(50)) x.outcome = static_cast<Outcome>(pick(3));
    x.completedOn = date();
    x.note = text();
    x.calendarEventUid = text();
    x.eventId = text();
    x.doneBy = text();
    x.closes = text();
    return record;
  }

  // A stored row of `value`, with members added at each depth, omitted fields
  // stored as null, and lenient fields left out.
  template <class T>
  JSONValue storedRow(const T& value, const std::vector<std::vector<std::string>>& objectPaths,
                      const std::vector<std::string>& omittable) {
    JSONValue json = toJSON(Stamped<T>(value, "2026-01-31T08:15:00.000Z", "mac-1"));
    if (chance(40)) addMembers(json, 1 + pick(3));
    for (const auto& path : objectPaths) {
      JSONValue* at = &json;
      for (const std::string& step : path) {
        at = at != nullptr && at->isObject() ? at->asObject().find(step) : nullptr;
      }
      if (at == nullptr || !at->isObject()) continue;  // replaced by a member added above
      if (chance(40)) addMembers(*at, 1 + pick(3));
      for (const std::string& field : omittable) {
        if (!at->asObject().contains(field) || !chance(30)) continue;
        if (chance(50)) {
          at->asObject().erase(field);
        } else {
          at->asObject().set(field, JSONValue(nullptr));
        }
      }
    }
    return json;
  }

 private:
  std::mt19937 random_;
};

// The unknown part by its definition: what toJSON of the record read, without an unknown part, does not hold.
template <class T>
std::optional<JSONValue> definedUnknownPart(const JSONValue& json, const Stamped<T>& read) {
  return json.unknownPart(toJSON(Stamped<T>(read.value, read.updatedAt, read.updatedBy)));
}

template <class T>
void expectDefinedUnknownPart(const JSONValue& json, int& checked) {
  Stamped<T> read;
  try {
    read = decodeAs<Stamped<T>>(json);
  } catch (const std::exception&) {
    return;  // a row that does not read as T (DecodingError, or a type's own refusal) has no unknown part
  }
  ++checked;
  const std::optional<JSONValue> expected = definedUnknownPart(json, read);
  ASSERT_EQ(read.unknown.has_value(), expected.has_value()) << json.canonical();
  if (expected) {
    EXPECT_EQ(*read.unknown, *expected) << json.canonical();
    EXPECT_EQ(read.unknown->canonical(), expected->canonical()) << json.canonical();  // the same spellings too
  }
}

TEST(UnknownPartAgreement, TellingMemberByMemberGivesWhatComparingWithTheBuiltObjectGives) {
  Rows rows(11);
  for (int i = 0; i < 3000; ++i) {
    const JSONValue all = rows.anyValue();
    JSONObject knownMembers;  // ASCII names, as a writer writes them
    for (int k = rows.pick(6); k > 0; --k) {
      std::string name = rows.name();
      if (Text::isASCII(name)) knownMembers.set(std::move(name), rows.anyValue(1));
    }
    const JSONValue known(knownMembers);
    const std::optional<JSONValue> told =
        all.unknownPartBy([&](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
          const JSONValue* written = knownMembers.find(name);
          if (written == nullptr) return member;
          return member.unknownPart(*written);
        });
    const std::optional<JSONValue> expected = all.unknownPart(known);
    ASSERT_EQ(told.has_value(), expected.has_value()) << all.canonical() << " against " << known.canonical();
    if (told) {
      EXPECT_EQ(told->canonical(), expected->canonical());
    }
  }
}

TEST(UnknownPartAgreement, StampedOccurrenceRecords) {
  Rows rows(2026);
  const std::vector<std::string> omittable = {
      "id", "dueDate", "bookedOn", "appointmentDate", "appointmentTime", "appointmentPlace", "bookedAtExit",
      "anchorValue", "snoozedUntil", "bookmarkedOn", "plannedDate", "plannedTime", "outcome", "completedOn",
      "note", "calendarEventUid", "eventId", "doneBy", "closes"};
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    const JSONValue json =
        rows.storedRow(rows.occurrenceRecord(), {{"value"}, {"value", "occurrence"}}, omittable);
    expectDefinedUnknownPart<OccurrenceRecord>(json, checked);
  }
  EXPECT_GT(checked, 2000);
}

TEST(UnknownPartAgreement, StampedTrackersEventsAndSettings) {
  Rows rows(5);
  int checked = 0;
  for (int i = 0; i < 1000; ++i) {
    Tracker tracker;
    tracker.id = "tracker-" + std::to_string(i);
    tracker.startDate = CalendarDate(20000 + i);
    tracker.note = rows.text();
    if (rows.chance(50)) tracker.contactId = "contact-" + std::to_string(i);
    if (rows.chance(20)) tracker.leadTimeDays = i;
    switch (i % 4) {
      case 0: tracker.rule.schedule = Schedule::interval(DateDuration::ofMonths(6)); break;
      case 1: tracker.rule.schedule = Schedule::seasonal(MonthDay::fromMonthDay(4, 1), MonthDay::fromMonthDay(6, 30)); break;
      case 2: tracker.rule.schedule = Schedule::anchor("passport", DateDuration::ofMonths(-2), true); break;
      default: tracker.rule.schedule = Schedule::once(); break;
    }
    expectDefinedUnknownPart<Tracker>(
        rows.storedRow(tracker, {{"value"}, {"value", "rule"}, {"value", "rule", "schedule"}},
                       {"id", "title", "note", "state", "contactId", "leadTimeDays", "entryId", "renew", "offset",
                        "typicalWaitDays"}),
        checked);

    Event event;
    event.id = "event-" + std::to_string(i);
    event.title = "Dentiste";
    event.startDate = CalendarDate(20000 + i);
    event.endDate = event.startDate;
    event.allDay = rows.chance(50);
    event.place = rows.text();
    event.note = rows.text();
    event.startTime = rows.text();
    event.endTime = rows.text();
    event.tz = rows.text();
    event.copyUid = rows.text();
    expectDefinedUnknownPart<Event>(
        rows.storedRow(event, {{"value"}}, {"place", "note", "startTime", "endTime", "tz", "copyUid"}), checked);

    expectDefinedUnknownPart<std::string>(rows.storedRow(std::string("FR"), {}, {}), checked);
  }
  EXPECT_GT(checked, 2500);
}

}  // namespace unknown_part_agreement_test
}  // namespace sorrelby
