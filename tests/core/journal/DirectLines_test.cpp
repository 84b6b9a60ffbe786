#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/journal/BookLines.h"
#include "core/journal/DirectLines.h"
#include "core/journal/LineBounds.h"

namespace sorrelby {
namespace direct_lines_test {

// What reading a line through the tree gives: the stamped record, or none where
// the line does not read as one of its type (an error, a carried row).
template <class T>
std::optional<Stamped<T>> treeRecord(std::string_view text) {
  JSONValue json;
  try {
    json = JSONValue::parse(text, LineBounds::maxStoredLineValues);
  } catch (const DecodingError&) {
    return std::nullopt;
  }
  if (BookLine::isTombstone(text)) return std::nullopt;
  ReadRecord<T> read = ReadRecord<T>::reading(json);
  if (read.kind() != ReadRecord<T>::Case::typed) return std::nullopt;
  return std::get<Stamped<T>>(read.record);
}

template <class T>
std::string canonicalText(const Stamped<T>& record) {
  std::string text;
  appendCanonicalText(text, record);
  return text;
}

// Where the direct reading gives a record, the tree gives the same one, and both write the same text.
// Returns whether the direct reading took the line.
template <class T>
bool directAgreesWithTree(std::string_view text) {
  std::optional<Stamped<T>> direct;
  if constexpr (std::is_same_v<T, Event>) {
    direct = detail::directEvent(text);
  } else if constexpr (std::is_same_v<T, Tracker>) {
    direct = detail::directTracker(text);
  } else {
    direct = detail::directOccurrenceRecord(text);
  }
  if (!direct) return false;
  const std::optional<Stamped<T>> tree = treeRecord<T>(text);
  EXPECT_TRUE(tree.has_value()) << text;
  if (!tree) return true;
  EXPECT_EQ(*direct, *tree) << text;
  EXPECT_FALSE(tree->unknown.has_value()) << text;
  EXPECT_EQ(canonicalText(*direct), canonicalText(*tree)) << text;
  return true;
}

std::string occurrenceLine(std::string_view occurrence, std::string_view tracker = R"("tr-1")") {
  return std::string(R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a","value":{"occurrence":)") +
         std::string(occurrence) + R"(,"trackerId":)" + std::string(tracker) + "}}";
}

std::string eventLine(std::string_view event) {
  return std::string(R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a","value":)") + std::string(event) +
         "}";
}

// Every member the writer writes, as it writes them.
const std::string fullOccurrence = canonicalText(Stamped<OccurrenceRecord>(
    OccurrenceRecord{SharedText(std::string("tr-1")),
                     Occurrence{.id = "o-1",
                                .dueDate = CalendarDate::parsing("2026-03-01"),
                                .bookedOn = CalendarDate::parsing("2026-02-01"),
                                .appointmentDate = CalendarDate::parsing("2026-03-04"),
                                .appointmentTime = "09:30",
                                .appointmentPlace = "Cabinet \u00e9toile \"Nord\"\n2e",
                                .bookedAtExit = true,
                                .anchorValue = CalendarDate::parsing("2025-03-01"),
                                .snoozedUntil = CalendarDate::parsing("2026-02-10"),
                                .bookmarkedOn = CalendarDate::parsing("2026-02-11"),
                                .plannedDate = CalendarDate::parsing("2026-02-12"),
                                .plannedTime = "10:00",
                                .outcome = Outcome::done,
                                .completedOn = CalendarDate::parsing("2026-03-04"),
                                .note = "back\\slash\ttab \U0001F600",
                                .calendarEventUid = "uid-1",
                                .eventId = "ev-1",
                                .doneBy = "Bo",
                                .closes = "o-0"}},
    SharedText(std::string("2026-01-10T08:00:00.000Z")), SharedText(std::string("mac-\u00e9"))));

const std::string fullEvent = canonicalText(Stamped<Event>(Event{.id = "ev-1",
                                                                 .title = "D\u00eener \"chez\" Ana",
                                                                 .place = "Lyon",
                                                                 .note = "a\nb",
                                                                 .allDay = false,
                                                                 .startDate = CalendarDate::parsing("2026-05-01"),
                                                                 .startTime = "19:00",
                                                                 .endDate = CalendarDate::parsing("2026-05-01"),
                                                                 .endTime = "23:00",
                                                                 .tz = "Europe/Paris",
                                                                 .copyUid = "uid-9"},
                                                           SharedText(std::string("2026-01-10T08:00:00.000Z")),
                                                           SharedText(std::string("mac-a"))));

// A tracker line around the tracker's members `value` (without their braces):
// the rule `rule` and the start day are added.
std::string trackerLine(std::string_view value, std::string_view rule = R"({"mode":"task","schedule":{"type":"once"}})") {
  std::string members(value);
  if (!members.empty()) members += ',';
  return std::string(R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a","value":{)") + members +
         R"("rule":)" + std::string(rule) + R"(,"startDate":"2026-01-05"}})";
}

// A tracker line with the given schedule object.
std::string scheduleLine(std::string_view schedule) {
  return trackerLine("", std::string(R"({"mode":"appointment","schedule":)") + std::string(schedule) + "}");
}

const std::string fullTracker = canonicalText(Stamped<Tracker>(
    Tracker{.id = "tr-1",
            .entryId = "entry-1",
            .title = "Contr\u00f4le \"technique\"\nn\u00b02",
            .category = "car",
            .contactId = "c-1",
            .groupId = "g-1",
            .forWhom = "Bo",
            .startDate = CalendarDate::parsing("2026-01-05"),
            .state = TrackerState::paused,
            .rule = Rule{.schedule = Schedule::interval(DateDuration::parsing("P2Y")),
                         .mode = Mode::task,
                         .typicalWaitDays = 21},
            .leadTimeDays = -3,
            .note = "carte grise\t\U0001F697"},
    SharedText(std::string("2026-01-10T08:00:00.000Z")), SharedText(std::string("mac-a"))));

struct Case {
  const char* what;
  std::string text;
  // Whether the direct reading takes the line (else the tree alone reads or refuses it).
  bool direct;
};

TEST(DirectLines, OccurrenceLinesReadAsTheTreeReadsThem) {
  const std::vector<Case> cases = {
      {"every member", fullOccurrence, true},
      {"no member: the id reads as occurrence", occurrenceLine("{}"), true},
      {"members in another order, white space",
       " {\"value\" : { \"trackerId\":\"t\" ,\"occurrence\":{\"outcome\":\"skipped\",\"id\":\"x\"}},\r\n"
       "\t\"updatedBy\":\"b\",\"updatedAt\":\"a\"} ",
       true},
      {"empty texts", R"({"updatedAt":"","updatedBy":"","value":{"occurrence":{"id":"","note":""},"trackerId":""}})",
       true},
      {"one-letter escapes", occurrenceLine(R"({"note":"\"\\\/\b\f\n\r\t"})"), true},
      {"bookedAtExit false", occurrenceLine(R"({"bookedAtExit":false})"), true},
      {"a \\u escape", occurrenceLine(R"({"note":"\u00e9"})"), false},
      {"a surrogate pair", occurrenceLine(R"({"note":"\ud83d\ude00"})"), false},
      {"a lone surrogate", occurrenceLine(R"({"note":"\ud83d"})"), false},
      {"an escape in a stamp", R"({"updatedAt":"a\/b","updatedBy":"b","value":{"occurrence":{},"trackerId":"t"}})",
       false},
      {"an escaped name", occurrenceLine(R"({"\u0069d":"x"})"), false},
      {"an unknown escape", occurrenceLine(R"({"note":"\q"})"), false},
      {"ill-formed UTF-8", occurrenceLine("{\"note\":\"\xC3\"}"), false},
      {"an overlong form", occurrenceLine("{\"note\":\"\xC0\xAF\"}"), false},
      {"a raw control character", occurrenceLine("{\"note\":\"a\x01\"}"), false},
      {"a zero byte", occurrenceLine(std::string("{\"note\":\"a\0\"}", 13)), false},
      {"an unknown member of the occurrence", occurrenceLine(R"({"colour":"red"})"), false},
      {"an unknown member of the value", R"({"updatedAt":"a","updatedBy":"b","value":{"occurrence":{},"trackerId":"t","x":1}})",
       false},
      {"an unknown member of the line", R"({"deletedAt":"z","updatedAt":"a","updatedBy":"b","value":{"occurrence":{},"trackerId":"t"}})",
       false},
      {"a name equivalent to a member's", occurrenceLine("{\"\xE2\x84\xAA\":\"x\"}"), false},
      {"two members of one name", occurrenceLine(R"({"note":"a","note":"b"})"), false},
      {"two stamps of one name", R"({"updatedAt":"a","updatedAt":"a","updatedBy":"b","value":{"occurrence":{},"trackerId":"t"}})",
       false},
      {"a null id", occurrenceLine(R"({"id":null})"), false},
      {"a null note", occurrenceLine(R"({"note":null})"), false},
      {"a number for a text", occurrenceLine(R"({"note":12})"), false},
      {"a big number", occurrenceLine(R"({"note":1e400})"), false},
      {"a number for a flag", occurrenceLine(R"({"bookedAtExit":1})"), false},
      {"a text for a flag", occurrenceLine(R"({"bookedAtExit":"true"})"), false},
      {"a day that is no day", occurrenceLine(R"({"dueDate":"2026-02-30"})"), false},
      {"a day of another form", occurrenceLine(R"({"dueDate":"2026-2-03"})"), false},
      {"an unknown outcome", occurrenceLine(R"({"outcome":"Done"})"), false},
      {"a number for the tracker", occurrenceLine("{}", "7"), false},
      {"no tracker", R"({"updatedAt":"a","updatedBy":"b","value":{"occurrence":{}}})", false},
      {"no occurrence", R"({"updatedAt":"a","updatedBy":"b","value":{"trackerId":"t"}})", false},
      {"no writer", R"({"updatedAt":"a","value":{"occurrence":{},"trackerId":"t"}})", false},
      {"an occurrence that is a list", occurrenceLine("[]"), false},
      {"text after the object", occurrenceLine("{}") + "x", false},
      {"a byte order mark", "\xEF\xBB\xBF" + occurrenceLine("{}"), false},
      {"cut short", occurrenceLine("{}").substr(0, 40), false},
      {"a trailing comma", occurrenceLine(R"({"id":"x",})"), false},
      {"a tombstone", R"({"deletedAt":"a","deletedBy":"b"})", false},
      {"not JSON", "occurrence", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(directAgreesWithTree<OccurrenceRecord>(c.text), c.direct);
  }
}

TEST(DirectLines, EventLinesReadAsTheTreeReadsThem) {
  const std::vector<Case> cases = {
      {"a timed event", fullEvent, true},
      {"a whole-day event",
       eventLine(R"({"allDay":true,"endDate":"2026-05-02","id":"e","startDate":"2026-05-01","title":"Fête"})"), true},
      {"an invalid event still reads",
       eventLine(R"({"allDay":true,"endDate":"2026-04-02","id":"e","startDate":"2026-05-01","title":"","tz":"X"})"),
       true},
      {"no title", eventLine(R"({"allDay":true,"endDate":"2026-05-02","id":"e","startDate":"2026-05-01"})"), false},
      {"no allDay", eventLine(R"({"endDate":"2026-05-02","id":"e","startDate":"2026-05-01","title":"t"})"), false},
      {"a null place",
       eventLine(R"({"allDay":true,"endDate":"2026-05-02","id":"e","place":null,"startDate":"2026-05-01","title":"t"})"),
       false},
      {"an unknown member",
       eventLine(R"({"allDay":true,"colour":"red","endDate":"2026-05-02","id":"e","startDate":"2026-05-01","title":"t"})"),
       false},
      {"a bad end day", eventLine(R"({"allDay":true,"endDate":"soon","id":"e","startDate":"2026-05-01","title":"t"})"),
       false},
      {"an occurrence's line", fullOccurrence, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(directAgreesWithTree<Event>(c.text), c.direct);
  }
}

TEST(DirectLines, TrackerLinesReadAsTheTreeReadsThem) {
  const std::vector<Case> cases = {
      {"every member", fullTracker, true},
      {"only the required members: defaults for the others", trackerLine(""), true},
      {"a seasonal schedule", scheduleLine(R"({"end":"03-31","start":"11-15","type":"seasonal"})"), true},
      {"an anchor schedule", scheduleLine(R"({"anchor":"birth","offset":"P18Y","renew":true,"type":"anchor"})"), true},
      {"an anchor schedule without offset or renewal", scheduleLine(R"({"anchor":"b\n","type":"anchor"})"), true},
      {"an interval schedule, the type first", scheduleLine(R"({"type":"interval","every":"-P1M2W"})"), true},
      {"numbers: zero, negative, fifteen digits",
       trackerLine(R"("leadTimeDays":-999999999999999)", R"({"mode":"task","schedule":{"type":"once"},"typicalWaitDays":0})"),
       true},
      {"a state", trackerLine(R"("state":"dismissed")"), true},
      {"an escape in the title", trackerLine(R"("title":"\u00f4")"), false},
      {"an unknown schedule type", scheduleLine(R"({"type":"weekly"})"), false},
      {"no schedule type", scheduleLine(R"({"every":"P1Y"})"), false},
      {"a member of another schedule type", scheduleLine(R"({"every":"P1Y","start":"01-01","type":"interval"})"), false},
      {"a once schedule with an offset", scheduleLine(R"({"offset":"P1D","type":"once"})"), false},
      {"an interval without its length", scheduleLine(R"({"type":"interval"})"), false},
      {"a seasonal without its end", scheduleLine(R"({"start":"11-15","type":"seasonal"})"), false},
      {"an anchor without its name", scheduleLine(R"({"offset":"P1Y","type":"anchor"})"), false},
      {"a bad length", scheduleLine(R"({"every":"1Y","type":"interval"})"), false},
      {"a day of the year that is none", scheduleLine(R"({"end":"02-30","start":"11-15","type":"seasonal"})"), false},
      {"an escaped type", scheduleLine(R"({"type":"onc\u0065"})"), false},
      {"an unknown member of the rule", trackerLine("", R"({"mode":"task","schedule":{"type":"once"},"x":1})"), false},
      {"no mode", trackerLine("", R"({"schedule":{"type":"once"}})"), false},
      {"an unknown mode", trackerLine("", R"({"mode":"Task","schedule":{"type":"once"}})"), false},
      {"an unknown state", trackerLine(R"("state":"asleep")"), false},
      {"an unknown member", trackerLine(R"("colour":"red")"), false},
      {"a null note", trackerLine(R"("note":null)"), false},
      {"a number for a text", trackerLine(R"("title":7)"), false},
      {"a fraction", trackerLine(R"("leadTimeDays":2.0)"), false},
      {"an exponent", trackerLine(R"("leadTimeDays":2e1)"), false},
      {"a leading zero", trackerLine(R"("leadTimeDays":07)"), false},
      {"minus zero", trackerLine(R"("leadTimeDays":-0)"), false},
      {"sixteen digits", trackerLine(R"("leadTimeDays":1000000000000000)"), false},
      {"a text for a number", trackerLine(R"("leadTimeDays":"3")"), false},
      {"a bare minus", trackerLine(R"("leadTimeDays":-)"), false},
      {"no start day",
       R"({"updatedAt":"a","updatedBy":"b","value":{"rule":{"mode":"task","schedule":{"type":"once"}}}})", false},
      {"no rule", R"({"updatedAt":"a","updatedBy":"b","value":{"startDate":"2026-01-05"}})", false},
      {"two titles", trackerLine(R"("title":"a","title":"b")"), false},
      {"an occurrence's line", fullOccurrence, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(directAgreesWithTree<Tracker>(c.text), c.direct);
  }
}

// Lines of every shape, the valid ones and a few bytes away from them: wherever
// the direct reading takes one, the tree reads the same record from it.
std::string mutated(std::string text, std::mt19937& rng) {
  static constexpr std::string_view bytes[] = {"\"", "\\", "{", "}", ",", ":", "0", "1e9", "null", "true", " ",
                                               "\\u0041", "\\n", "\xC3\xA9", "\xC3", "\x01", "-", "x", "2026-02-29",
                                               "\"id\":\"a\"", "\"note\":"};
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < edits && !text.empty(); ++i) {
    const std::size_t at = rng() % text.size();
    switch (rng() % 4) {
      case 0: text.erase(at, 1 + rng() % 4); break;
      case 1: text.insert(at, bytes[rng() % std::size(bytes)]); break;
      case 2: text.replace(at, 1, bytes[rng() % std::size(bytes)]); break;
      default: {
        const std::size_t length = 1 + rng() % 12;
        text.insert(rng() % text.size(), text.substr(at, length));
        break;
      }
    }
  }
  return text;
}

TEST(DirectLines, MutatedLinesReadAsTheTreeReadsThemWhereverTheyAreTaken) {
  const std::vector<std::string> occurrences = {
      fullOccurrence, occurrenceLine("{}"),
      occurrenceLine(R"({"bookedAtExit":false,"dueDate":"2024-02-29","id":"o","outcome":"missed"})")};
  const std::vector<std::string> events = {
      fullEvent,
      eventLine(R"({"allDay":true,"endDate":"2026-05-02","id":"e","startDate":"2026-05-01","title":"t"})")};
  const std::vector<std::string> trackers = {
      fullTracker, trackerLine(""), scheduleLine(R"({"anchor":"a","offset":"P1Y","renew":false,"type":"anchor"})"),
      scheduleLine(R"({"end":"03-31","start":"11-15","type":"seasonal"})")};
  for (const unsigned seed : {1u, 2u, 20261217u, 4242u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    int taken = 0;
    int trackersTaken = 0;
    for (int round = 0; round < 3000; ++round) {
      taken += directAgreesWithTree<OccurrenceRecord>(mutated(occurrences[rng() % occurrences.size()], rng));
      taken += directAgreesWithTree<Event>(mutated(events[rng() % events.size()], rng));
      trackersTaken += directAgreesWithTree<Tracker>(mutated(trackers[rng() % trackers.size()], rng));
    }
    // The mutations leave many lines that the direct reading takes: the comparison bites.
    EXPECT_GT(taken, 300);
    EXPECT_GT(trackersTaken, 80);
  }
}

// A whole reader: lines taken directly, lines left to the tree, and bad lines
// give the state and the reasons that the tree alone gives.
TEST(DirectLines, ReaderGivesTheTreesStateAndReasons) {
  const std::map<std::string, std::string> lines = {
      {"occurrences/a", fullOccurrence},
      {"occurrences/b", occurrenceLine(R"({"note":"\u00e9"})")},
      {"occurrences/c", occurrenceLine(R"({"colour":"red"})")},
      {"occurrences/d", occurrenceLine(R"({"dueDate":"2026-02-30"})")},
      {"occurrences/e", R"({"updatedAt":"a","value":{}})"},
      {"occurrences/f", "{"},
      {"events/a", fullEvent},
      {"events/b", eventLine(R"({"id":"e"})")},
      {"trackers/a", fullTracker},
      {"trackers/b", scheduleLine(R"({"type":"weekly"})")},
      {"trackers/c", scheduleLine(R"({"every":"P1Y","start":"01-01","type":"interval"})")},
  };
  const BookRead read = readBookLines(lines);
  GlobalState expected;
  for (const char* id : {"a", "b", "c"}) {
    expected.occurrences.set(id, *treeRecord<OccurrenceRecord>(lines.at(std::string("occurrences/") + id)));
  }
  expected.events.set("a", *treeRecord<Event>(fullEvent));
  for (const char* id : {"a", "c"}) {
    expected.trackers.set(id, *treeRecord<Tracker>(lines.at(std::string("trackers/") + id)));
  }
  EXPECT_TRUE(expected.occurrences.lookup("c")->unknown.has_value());
  EXPECT_TRUE(expected.trackers.lookup("c")->unknown.has_value());
  // A day that is no day, and an event without its members, are carried unread.
  OpaqueTable carriedOccurrences;
  carriedOccurrences.set("d", OpaqueRecord(JSONValue::parse(lines.at("occurrences/d"))));
  OpaqueTable carriedEvents;
  carriedEvents.set("b", OpaqueRecord(JSONValue::parse(lines.at("events/b"))));
  OpaqueTable carriedTrackers;
  carriedTrackers.set("b", OpaqueRecord(JSONValue::parse(lines.at("trackers/b"))));
  expected.opaque.set("occurrences", carriedOccurrences);
  expected.opaque.set("events", carriedEvents);
  expected.opaque.set("trackers", carriedTrackers);
  EXPECT_EQ(read.state, expected);
  ASSERT_EQ(read.unreadable.size(), 2u);
  EXPECT_EQ(read.unreadable[0].key, "occurrences/e");
  EXPECT_EQ(read.unreadable[0].reason, "a record without text stamps");
  EXPECT_EQ(read.unreadable[1].key, "occurrences/f");
  // The lines the state writes back are the lines it was read from, where they were canonical.
  const auto written = bookLines(read.state);
  EXPECT_EQ(written.at("occurrences/a").text, fullOccurrence);
  EXPECT_EQ(written.at("events/a").text, fullEvent);
  EXPECT_EQ(written.at("trackers/a").text, fullTracker);
}

}  // namespace direct_lines_test
}  // namespace sorrelby
