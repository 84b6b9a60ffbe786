// State files: the compression gate, the document, and the state's JSON form.

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "core/state/DeviceFile.h"
#include "core/state/DeviceFileCodec.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace device_file_test {

using DeviceFileCodec::Unreadable;

JSONValue json(std::string_view text) { return JSONValue::parse(text); }

std::string wrapped(std::string_view text, int windowBits) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

Unreadable::Reason reasonOf(std::string_view compressed) {
  try {
    DeviceFileCodec::jsonObject(compressed);
  } catch (const Unreadable& error) {
    return error.reason();
  }
  ADD_FAILURE() << "read as a JSON object";
  return Unreadable::Reason::notDeflate;
}

// Compression ----------------------------------------------------------------------------------

TEST(DeviceFileCodecTest, DecompressGivesBackWhatCompressTook) {
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < 5 * 65536 + 17; ++i) text += static_cast<char>('a' + random() % 20);
  for (const std::string& input : {std::string("{}"), text}) {
    const std::string compressed = DeviceFileCodec::compress(input);
    EXPECT_EQ(DeviceFileCodec::decompress(compressed), input);
  }
}

TEST(DeviceFileCodecTest, OnlyExactlyOneCompleteRawStreamDecompresses) {
  const std::string stream = DeviceFileCodec::compress(R"({"a":1})");
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"empty", ""},
      {"one byte after the stream", stream + '\0'},
      {"a second stream after the stream", stream + stream},
      {"last byte missing", stream.substr(0, stream.size() - 1)},
      {"zlib wrapper", wrapped(R"({"a":1})", 15)},
      {"gzip wrapper", wrapped(R"({"a":1})", 31)},
      {"not compressed", R"({"a":1})"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(DeviceFileCodec::decompress(c.bytes), std::nullopt) << c.name;
    EXPECT_EQ(reasonOf(c.bytes), Unreadable::Reason::notDeflate) << c.name;
  }
}

TEST(DeviceFileCodecTest, OutputBeyondTheLimitIsRefusedWithoutKeepingAnything) {
  const std::string text(1 << 20, ' ');
  const std::string compressed = DeviceFileCodec::compress(text);
  EXPECT_LT(compressed.size(), 2048u);  // a small file that would grow a thousandfold
  EXPECT_EQ(DeviceFileCodec::decompress(compressed, text.size()), text);
  try {
    DeviceFileCodec::decompress(compressed, text.size() - 1);
    FAIL() << "decompressed past the limit";
  } catch (const Unreadable& error) {
    EXPECT_EQ(error.reason(), Unreadable::Reason::tooLarge);
    EXPECT_NE(std::string(error.what()).find("size limit"), std::string::npos);
  }
  EXPECT_GE(DeviceFileCodec::maxDecompressedSize, std::size_t{256} << 20);
}

TEST(DeviceFileCodecTest, JSONObjectGateRefusesAnythingButOneObject) {
  const struct {
    std::string text;
    Unreadable::Reason reason;
  } cases[] = {
      {"[1,2]", Unreadable::Reason::notAnObject},
      {R"("text")", Unreadable::Reason::notAnObject},
      {"42", Unreadable::Reason::notAnObject},
      {R"({"a":1} x)", Unreadable::Reason::notJSON},
      {R"({"a":1,})", Unreadable::Reason::notJSON},
      {std::string("{\0\"\0a\0\"\0:\0\x31\0}\0", 14), Unreadable::Reason::zeroByte},  // UTF-16
      {std::string("{\"a\":\"x\0y\"}", 11), Unreadable::Reason::zeroByte},
      {"{\"a\":\"\xC3\x28\"}", Unreadable::Reason::invalidUTF8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reasonOf(DeviceFileCodec::compress(c.text)), c.reason) << c.text;
  }
  const std::string spaced = " \n{\"a\":[1, 2]}\t ";
  EXPECT_EQ(DeviceFileCodec::jsonObject(DeviceFileCodec::compress(spaced)), spaced);
}

TEST(DeviceFileCodecTest, TextOfMoreValuesThanTheReaderTakesIsTooLarge) {
  // Tiny values cost the tree some twenty times their text: they are counted, not their bytes.
  std::string text = "{\"a\":[0";
  for (int i = 1; i < 1000; ++i) text += ",0";
  text += "]}";
  const std::string compressed = DeviceFileCodec::compress(text);
  EXPECT_NO_THROW(DeviceFileCodec::jsonObjectValue(compressed, 1003));  // the object, a key, the array, 1,000 zeros
  try {
    DeviceFileCodec::jsonObjectValue(compressed, 1002);
    FAIL() << "read more values than allowed";
  } catch (const Unreadable& error) {
    EXPECT_EQ(error.reason(), Unreadable::Reason::tooLarge);
  }
}

TEST(DeviceFileCodecTest, ValueLimitLeavesRoomForAMillionRecords) {
  // A thing with twenty occurrences (done ones with their appointments, as in the
  // benchmark's state): the share of the limit that 21 of 1,000,000 records may use.
  GlobalState state;
  Tracker tracker;
  tracker.id = "tracker-00000001";
  tracker.title = "Contrôle";
  tracker.category = "health";
  tracker.contactId = "contact-00000001";
  tracker.startDate = CalendarDate(18000);
  tracker.rule.schedule = Schedule::interval(DateDuration::ofMonths(6));
  tracker.rule.typicalWaitDays = 14;
  state.trackers.set(tracker.id, Stamped<Tracker>(tracker, "2025-01-01T10:00:00.000Z", "device-a"));
  for (int k = 0; k < 20; ++k) {
    Occurrence occurrence;
    occurrence.id = "occurrence-" + std::to_string(100 + k);
    occurrence.dueDate = CalendarDate(18000 + k * 182);
    occurrence.outcome = Outcome::done;
    occurrence.completedOn = CalendarDate(18003 + k * 182);
    occurrence.appointmentDate = occurrence.completedOn;
    occurrence.appointmentTime = "09:30";
    state.occurrences.set(occurrence.id, Stamped<OccurrenceRecord>(OccurrenceRecord{tracker.id, occurrence},
                                                                   "2025-01-01T10:00:00.000Z", "device-b"));
  }
  const std::string compressed = DeviceFile("device-a", "2025-01-01T10:00:00.000Z", state).compressed();
  EXPECT_NO_THROW(DeviceFileCodec::jsonObjectValue(compressed, JSONValue::maxValueCount / 1'000'000 * 21));
}

// The state's JSON form ------------------------------------------------------------------------

std::string stateText(const GlobalState& state) {
  std::string text;
  appendJSONText(text, state);
  return text;
}

GlobalState readState(std::string_view text) { return decodeAs<GlobalState>(json(text)); }

constexpr const char* emptyTables =
    R"("anchors":{},"categories":{},"contacts":{},"events":{},"groupMembers":{},"groups":{},"occurrences":{},)"
    R"("settings":{},"tombstones":{},"trackers":{})";

TEST(StateJSONTest, TheEmptyStateHasTenEmptyMembers) {
  EXPECT_EQ(stateText(GlobalState{}), std::string("{") + emptyTables + "}");
}

TEST(StateJSONTest, WorkedExample) {
  GlobalState state;
  state.settings.set("K", Stamped<std::string>("V", "S1", "D"));
  state.tombstones.set(GlobalState::tombstoneKey("events", "E"), Tombstone{"S2", "D"});
  DeviceFile file("D", "W", state);
  const std::string expectedState =
      R"({"anchors":{},"categories":{},"contacts":{},"events":{},"groupMembers":{},"groups":{},"occurrences":{},)"
      R"("settings":{"K":{"updatedAt":"S1","updatedBy":"D","value":"V"}},)"
      R"("tombstones":{"events/E":{"deletedAt":"S2","deletedBy":"D"}},"trackers":{}})";
  EXPECT_EQ(file.jsonText(), R"({"deviceId":"D","format":"sorrelby.device","state":)" + expectedState +
                                 R"(,"version":1,"writtenAt":"W"})");

  // A table unknown to this version stands in name order, its row as read.
  file.state.opaque.set("notes", OpaqueTable{{"n1", OpaqueRecord(json(R"({"updatedAt":"s","updatedBy":"d","x":[1]})"))}});
  EXPECT_NE(file.jsonText().find(R"("groups":{},"notes":{"n1":{"updatedAt":"s","updatedBy":"d","x":[1]}},"occurrences")"),
            std::string::npos);
}

// A state with a row in every table, unknown members, carried rows and a newer table.
constexpr const char* fullStateText = R"({
  "contacts": {"c1": {"updatedAt": "s1", "updatedBy": "a", "value": {"id": "c1", "firstName": "Émile", "notifyMode": "digest", "extra": {"k": [1, 2.5]}}}},
  "groups": {"family": {"updatedAt": "s1", "updatedBy": "a", "value": {"id": "family", "sortOrder": 3}}},
  "groupMembers": {"family.c1": {"updatedAt": "s1", "updatedBy": "a", "value": {"groupId": "family", "contactId": "c1"}}},
  "categories": {"health": {"updatedAt": "s1", "updatedBy": "a", "value": {"id": "health", "color": "paletteTeal", "label": "Santé", "sortOrder": 0}},
                 "broken": {"updatedAt": "s1", "updatedBy": "a", "value": {"id": "broken"}}},
  "trackers": {"t1": {"updatedAt": "s2", "updatedBy": "b", "value": {"id": "t1", "title": "Dentiste", "category": "health",
                       "startDate": "2024-01-15", "state": "active",
                       "rule": {"schedule": {"type": "interval", "every": "P6M"}, "mode": "appointment", "typicalWaitDays": 14}}},
               "t2": {"updatedAt": "s2", "updatedBy": "b", "value": {"id": "t2", "title": "Sans date", "rule": {"schedule": {"type": "once"}, "mode": "task"}}}},
  "occurrences": {"o1": {"updatedAt": "s3", "updatedBy": "a", "value": {"trackerId": "t1",
                          "occurrence": {"id": "o1", "dueDate": "2024-07-15", "bookedAtExit": true, "outcome": "done", "completedOn": "2024-07-20", "mood": "ok"}}}},
  "anchors": {"t1.passport": {"updatedAt": "s3", "updatedBy": "a", "value": {"trackerId": "t1", "key": "passport", "date": "2030-02-01"}}},
  "events": {"e1": {"updatedAt": "s4", "updatedBy": "a", "value": {"id": "e1", "title": "Fête", "allDay": true, "startDate": "2024-12-24", "endDate": "2024-12-25"}}},
  "settings": {"profile.country": {"updatedAt": "s5", "updatedBy": "a", "value": "fr", "source": "wizard"},
               "no stamps": {"value": "dropped"}},
  "tombstones": {"events/e0": {"deletedAt": "s0", "deletedBy": "a"}},
  "notes": {"n1": {"updatedAt": "s6", "updatedBy": "c", "body": "bring papers"}, "n2": {"body": "no stamps"}},
  "Contacts": {"x": {"updatedAt": "s7", "updatedBy": "c", "value": 1}},
  "emptyNewer": {},
  "scalarNewer": 3
})";

TEST(StateJSONTest, ReadsRowByRowKeepingWhatItDoesNotKnow) {
  const GlobalState state = readState(fullStateText);
  EXPECT_EQ(state.contacts.size(), 1u);
  EXPECT_EQ(state.categories.size(), 1u);
  EXPECT_EQ(state.trackers.size(), 1u);
  EXPECT_EQ(state.settings.size(), 1u);
  EXPECT_EQ(state.tombstones.size(), 1u);
  ASSERT_TRUE(state.contacts.at("c1").unknown.has_value());
  EXPECT_EQ(state.contacts.at("c1").unknown->canonical(), R"({"value":{"extra":{"k":[1,2.5]}}})");

  // Rows that failed their type, and tables of newer versions, with text stamps only.
  std::vector<std::string> carriedNames;
  for (const auto& [name, rows] : state.opaque) carriedNames.push_back(name);
  EXPECT_EQ(carriedNames, (std::vector<std::string>{"Contacts", "categories", "notes", "trackers"}));
  EXPECT_TRUE(state.opaque.at("categories").contains("broken"));
  EXPECT_TRUE(state.opaque.at("trackers").contains("t2"));
  EXPECT_EQ(state.opaque.at("notes").size(), 1u);
}

TEST(StateJSONTest, WritingBackKeepsEveryRowAtItsPlace) {
  const GlobalState state = readState(fullStateText);
  const std::string text = stateText(state);
  // What was read comes back, less the rows without stamps and the newer members that
  // held no carried row.
  JSONValue expected = json(fullStateText);
  auto& members = expected.asObject();
  members.find("settings")->asObject().erase("no stamps");
  members.find("notes")->asObject().erase("n2");
  members.erase("emptyNewer");
  members.erase("scalarNewer");
  EXPECT_EQ(text, expected.canonical());

  // Written twice, the same bytes; read back, the same state.
  EXPECT_EQ(readState(text), state);
  EXPECT_EQ(stateText(readState(text)), text);
}

TEST(StateJSONTest, MembersAreOrderedByUTF16CodeUnits) {
  // Tables walk in scalar order (U+FF21 before U+1F600); the text orders by UTF-16
  // units, where U+1F600 (D83D DE00) comes first.
  GlobalState state;
  state.settings.set("\xEF\xBC\xA1", Stamped<std::string>("fullwidth", "s", "d"));
  state.settings.set("\xF0\x9F\x98\x80", Stamped<std::string>("smile", "s", "d"));
  const std::string text = stateText(state);
  EXPECT_LT(text.find("smile"), text.find("fullwidth"));
  EXPECT_EQ(text, json(text).canonical());
  EXPECT_EQ(readState(text), state);
}

TEST(StateJSONTest, TypedRowWinsOverACarriedRowOfTheSameId) {
  GlobalState state;
  Event event;
  event.id = "e1";
  event.title = "Typed";
  event.allDay = true;
  state.events.set("e1", Stamped<Event>(event, "s2", "a"));
  state.opaque.set("events", OpaqueTable{{"e1", OpaqueRecord(json(R"({"updatedAt":"s1","updatedBy":"b","value":5})"))},
                                         {"e2", OpaqueRecord(json(R"({"updatedAt":"s1","updatedBy":"b","value":6})"))}});
  // An opaque table with no rows is written as an empty object, and is gone once read back.
  state.opaque.set("later", OpaqueTable{});
  const std::string text = stateText(state);
  const JSONValue written = json(text);
  const auto& events = written.asObject().find("events")->asObject();
  EXPECT_EQ(events.find("e1")->asObject().find("updatedAt")->asString(), "s2");
  EXPECT_EQ(events.find("e2")->asObject().find("value")->asNumber(), 6);
  EXPECT_EQ(written.asObject().find("later")->canonical(), "{}");
  EXPECT_FALSE(readState(text).opaque.contains("later"));
}

TEST(StateJSONTest, StructureIsReadStrictly) {
  const auto withMember = [](const std::string& member) { return "{" + member + "}"; };
  EXPECT_TRUE(readState(withMember(R"("contacts":null)")).contacts.empty());
  EXPECT_TRUE(readState("{}").isEmpty());
  for (const std::string& text : {withMember(R"("contacts":[])"), withMember(R"("settings":"x")"),
                                  withMember(R"("tombstones":{"events/e":{"deletedAt":"s"}})"),
                                  withMember(R"("tombstones":{"events/e":"s"})"), withMember(R"("tombstones":[])"),
                                  std::string("[]")}) {
    EXPECT_THROW(readState(text), DecodingError) << text;
  }
  // A row whose writer is missing or not a text is dropped; its table is read.
  const GlobalState state = readState(
      R"({"groups":{"a":{"updatedAt":"s","value":{"id":"a"}},"b":{"updatedAt":"s","updatedBy":2,"value":{"id":"b"}},)"
      R"("c":{"updatedAt":"s","updatedBy":"d","value":{"id":"c"}}}})");
  EXPECT_EQ(state.groups.size(), 1u);
  EXPECT_TRUE(state.opaque.empty());
}

// The document ---------------------------------------------------------------------------------

TEST(DeviceFileTest, AStateFileWrittenAndReadBackIsEqual) {
  const DeviceFile file("device-1", "2024-05-01T10:00:00.000Z", readState(fullStateText));
  const std::string bytes = file.compressed();
  EXPECT_EQ(DeviceFileCodec::jsonObject(bytes), file.jsonText());
  EXPECT_EQ(DeviceFile::reading(bytes), file);
}

TEST(DeviceFileTest, DamagedFilesAreRefusedWhole) {
  const std::string text = DeviceFile("d", "w", readState(fullStateText)).jsonText();
  const std::string bytes = DeviceFileCodec::compress(text);
  for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), bytes + "\n", wrapped(text, 15), std::string()}) {
    EXPECT_THROW(DeviceFile::reading(damaged), Unreadable);
  }
}

TEST(DeviceFileTest, HeaderAndMembersAreChecked) {
  const auto document = [](const std::string& format, const std::string& version, const std::string& rest = "",
                            const std::string& state = "{}") {
    return json(R"({"format":)" + format + R"(,"version":)" + version + R"(,"deviceId":"d","writtenAt":"w","state":)" +
                state + rest + "}");
  };
  EXPECT_EQ(DeviceFile::readingDocument(document(R"("sorrelby.device")", "1")).deviceId, "d");
  EXPECT_EQ(DeviceFile::readingDocument(document(R"("sorrelby.device")", "0")).version, 0);
  // Members of other names are ignored.
  EXPECT_EQ(DeviceFile::readingDocument(document(R"("sorrelby.device")", "1", R"(,"extra":true)")),
            DeviceFile("d", "w", GlobalState{}));

  try {
    DeviceFile::readingDocument(document(R"("sorrelby.device ")", "1"));
    FAIL();
  } catch (const DeviceFile::Unsupported& error) {
    EXPECT_EQ(error.errorCase(), DeviceFile::Unsupported::Case::otherFormat);
  }
  try {
    DeviceFile::readingDocument(document(R"("sorrelby.device")", "2"));
    FAIL();
  } catch (const DeviceFile::Unsupported& error) {
    EXPECT_EQ(error.errorCase(), DeviceFile::Unsupported::Case::newerVersion);
    EXPECT_EQ(error.header().version, 2);
  }
  EXPECT_THROW(DeviceFile::readingDocument(document(R"("sorrelby.device")", R"("1")")), DecodingError);
  EXPECT_THROW(DeviceFile::readingDocument(
                   json(R"({"format":"sorrelby.device","version":1,"deviceId":"d","state":{}})")),
               DecodingError);
  EXPECT_THROW(DeviceFile::readingDocument(document(R"("sorrelby.device")", "1", "", "[]")),
               DecodingError);
}

}  // namespace device_file_test
}  // namespace sorrelby
