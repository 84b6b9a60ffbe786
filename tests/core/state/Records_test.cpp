// Stamped rows, tombstones, carried rows, and the records of the synced tables.

#include <gtest/gtest.h>

#include <string>

#include "core/engine/Tracker.h"
#include "core/state/Category.h"
#include "core/state/Contact.h"
#include "core/state/Event.h"
#include "core/state/NotifyMode.h"
#include "core/state/Stamped.h"
#include "core/state/TrackerRecords.h"
#include "core/values/CowTable.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace records_test {

JSONValue json(std::string_view text) { return JSONValue::parse(text); }

template <class T>
std::string written(const Stamped<T>& record) {
  return toJSON(record).canonical();
}

// Written through the direct path and through the JSON value: the same canonical text.
template <class T>
std::string writtenDirectly(const Stamped<T>& record) {
  std::string text;
  appendCanonicalText(text, record);
  return text;
}

template <class T>
typename ReadRecord<T>::Case kindOf(std::string_view text) {
  return ReadRecord<T>::reading(json(text)).kind();
}

// Stamped records ---------------------------------------------------------------------------------

TEST(StampedTest, RecordWithOnlyKnownKeysKeepsNoUnknownPartAndWritesTheSameKeys) {
  const std::string text =
      R"({"updatedAt":"2024-05-01T10:00:00.000Z","updatedBy":"dev-a","value":{"color":"paletteTeal","id":"c1","sortOrder":2}})";
  const auto record = decodeAs<Stamped<Category>>(json(text));
  EXPECT_EQ(record.value, (Category{"c1", std::nullopt, "paletteTeal", 2}));
  EXPECT_EQ(record.updatedAt, "2024-05-01T10:00:00.000Z");
  EXPECT_EQ(record.updatedBy, "dev-a");
  EXPECT_FALSE(record.unknown.has_value());
  EXPECT_EQ(written(record), text);
  EXPECT_EQ(writtenDirectly(record), text);
}

TEST(StampedTest, UnknownMembersAreKeptAtTheirDepthAndWrittenBack) {
  struct Case {
    const char* stored;
    const char* unknown;
  };
  const Case cases[] = {
      // Beside the three keys.
      {R"({"origin":{"app":"x"},"updatedAt":"s","updatedBy":"d","value":{"groupId":"family","contactId":"c"}})",
       R"({"origin":{"app":"x"}})"},
      // Inside the value.
      {R"({"updatedAt":"s","updatedBy":"d","value":{"groupId":"family","contactId":"c","role":"parent"}})",
       R"({"value":{"role":"parent"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const auto record = decodeAs<Stamped<GroupMember>>(json(c.stored));
    ASSERT_TRUE(record.unknown.has_value());
    EXPECT_EQ(record.unknown->canonical(), c.unknown);
    EXPECT_EQ(written(record), json(c.stored).canonical());
    EXPECT_EQ(writtenDirectly(record), json(c.stored).canonical());
  }
}

TEST(StampedTest, FieldInsideANestedObjectOfTheValueStaysAtItsDepth) {
  const std::string stored = R"({"updatedAt":"s","updatedBy":"d","value":{"trackerId":"t1",)"
                             R"("occurrence":{"id":"o1","bookedAtExit":false,"mood":"happy"}}})";
  const auto record = decodeAs<Stamped<OccurrenceRecord>>(json(stored));
  EXPECT_EQ(record.value.occurrence.id, "o1");
  ASSERT_TRUE(record.unknown.has_value());
  EXPECT_EQ(record.unknown->canonical(), R"({"value":{"occurrence":{"mood":"happy"}}})");
  EXPECT_EQ(written(record), json(stored).canonical());
}

TEST(StampedTest, UnknownFieldInsideTheValueSurvivesStampingANewValue) {
  CowTable<Stamped<Contact>> table;
  table.set("c1", decodeAs<Stamped<Contact>>(json(
                      R"({"updatedAt":"s1","updatedBy":"a","value":{"id":"c1","firstName":"Ana","pronouns":"she"}})")));
  stamp(table, "c1", Contact{"c1", "Anna", "Durand", std::nullopt, std::nullopt}, "s2", "b");

  const auto& row = table.at("c1");
  EXPECT_EQ(row.value.firstName, "Anna");
  EXPECT_EQ(row.updatedAt, "s2");
  EXPECT_EQ(row.updatedBy, "b");
  EXPECT_EQ(written(row),
            R"({"updatedAt":"s2","updatedBy":"b","value":{"firstName":"Anna","id":"c1","lastName":"Durand","pronouns":"she"}})");
}

TEST(StampedTest, StampingANewIdMakesARecordWithoutUnknownPart) {
  CowTable<Stamped<std::string>> settings;
  stamp(settings, std::string("profile.country"), std::string("FR"), "s1", "dev");
  const auto& row = settings.at("profile.country");
  EXPECT_EQ(row, Stamped<std::string>("FR", "s1", "dev"));
  EXPECT_FALSE(row.unknown.has_value());
  EXPECT_EQ(written(row), R"({"updatedAt":"s1","updatedBy":"dev","value":"FR"})");
}

TEST(StampedTest, StoredNullOfAnOmittedFieldIsWrittenBackUntilTheFieldIsSet) {
  const auto record = decodeAs<Stamped<Contact>>(
      json(R"({"updatedAt":"s","updatedBy":"d","value":{"id":"c1","firstName":"Ana","lastName":null}})"));
  EXPECT_FALSE(record.value.lastName.has_value());
  EXPECT_EQ(written(record), R"({"updatedAt":"s","updatedBy":"d","value":{"firstName":"Ana","id":"c1","lastName":null}})");

  Contact named = record.value;
  named.lastName = "Durand";
  EXPECT_EQ(written(record.replacing(named, "s2", "d")),
            R"({"updatedAt":"s2","updatedBy":"d","value":{"firstName":"Ana","id":"c1","lastName":"Durand"}})");
}

TEST(StampedTest, MemberThisVersionWritesDifferentlyTakesThisVersionsValue) {
  // A null "sortOrder" reads as 0 and is written as 0; nothing of the null remains.
  const auto record =
      decodeAs<Stamped<ContactGroup>>(json(R"({"updatedAt":"s","updatedBy":"d","value":{"id":"g","sortOrder":null}})"));
  EXPECT_FALSE(record.unknown.has_value());
  EXPECT_EQ(written(record), R"({"updatedAt":"s","updatedBy":"d","value":{"id":"g","sortOrder":0}})");
}

TEST(StampedTest, EqualityTellsAnAbsentUnknownPartFromAPresentOne) {
  Stamped<std::string> plain("v", "s", "d");
  Stamped<std::string> carrying = plain;
  carrying.unknown = json(R"({"x":1})");
  EXPECT_NE(plain, carrying);
  Stamped<std::string> same = carrying;
  same.unknown = json(R"({"x":1.0})");
  EXPECT_EQ(carrying, same);
  EXPECT_NE(plain, Stamped<std::string>("v", "s", "e"));
}

TEST(StampedTest, DecodingFailsOnMissingNullOrIllTypedStamps) {
  for (const char* text : {R"({"updatedBy":"d","value":"v"})", R"({"updatedAt":null,"updatedBy":"d","value":"v"})",
                           R"({"updatedAt":"s","updatedBy":7,"value":"v"})", R"({"updatedAt":"s","updatedBy":"d"})",
                           R"(["s","d","v"])"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(decodeAs<Stamped<std::string>>(json(text)), DecodingError);
  }
}

// Reading rows -----------------------------------------------------------------------------------

TEST(ReadRecordTest, ClassifiesRowsAsTypedCarriedOrUnusable) {
  using Case = ReadRecord<Category>::Case;
  // Reads as a category.
  EXPECT_EQ(kindOf<Category>(R"({"updatedAt":"s","updatedBy":"d","value":{"id":"c","color":"x"}})"), Case::typed);
  // "color" missing, stamps are texts: carried.
  EXPECT_EQ(kindOf<Category>(R"({"updatedAt":"s","updatedBy":"d","value":{"id":"c","label":"L"}})"), Case::opaque);
  EXPECT_EQ(kindOf<Category>(R"({"updatedAt":"s","updatedBy":"d"})"), Case::opaque);
  // Stamps that are not texts, missing, or not an object at all.
  EXPECT_EQ(kindOf<Category>(R"({"updatedAt":17,"updatedBy":"d","value":{"id":"c","color":"x"}})"), Case::unusable);
  EXPECT_EQ(kindOf<Category>(R"({"updatedAt":"s","value":{"id":"c","color":"x"}})"), Case::unusable);
  EXPECT_EQ(kindOf<Category>(R"("row")"), Case::unusable);
}

TEST(ReadRecordTest, RowOfANewerScheduleIsCarriedUnchanged) {
  // The engine refuses the schedule with its own error, not a decoding error.
  const std::string stored = R"({"updatedAt":"s","updatedBy":"d","future":[1,{"a":null}],"value":{"id":"t1",)"
                             R"("startDate":"2024-01-01","rule":{"schedule":{"type":"weekly","day":3},"mode":"task"}}})";
  auto read = ReadRecord<Tracker>::reading(json(stored));
  ASSERT_EQ(read.kind(), ReadRecord<Tracker>::Case::opaque);
  const auto& carried = std::get<OpaqueRecord>(read.record);
  EXPECT_EQ(carried.updatedAt(), "s");
  EXPECT_EQ(carried.updatedBy(), "d");
  EXPECT_EQ(toJSON(carried).canonical(), json(stored).canonical());
}

TEST(ReadRecordTest, TrackerRowReadsWithItsDefaults) {
  auto read = ReadRecord<Tracker>::reading(
      json(R"({"updatedAt":"s","updatedBy":"d","value":{"startDate":"2024-01-01","rule":{"schedule":{"type":"once"},"mode":"task"}}})"));
  ASSERT_EQ(read.kind(), ReadRecord<Tracker>::Case::typed);
  const auto& row = std::get<Stamped<Tracker>>(read.record);
  EXPECT_EQ(row.value.id, "tracker");
  // The defaults this version writes ("id", "title", "category", "state") are its own, not unknown.
  EXPECT_FALSE(row.unknown.has_value());
}

TEST(TombstoneTest, ReadsBothTextsStrictly) {
  EXPECT_EQ(decodeAs<Tombstone>(json(R"({"deletedAt":"s","deletedBy":"d"})")), (Tombstone{"s", "d"}));
  EXPECT_EQ(toJSON(Tombstone{"s", "d"}).canonical(), R"({"deletedAt":"s","deletedBy":"d"})");
  EXPECT_THROW(decodeAs<Tombstone>(json(R"({"deletedAt":"s"})")), DecodingError);
  EXPECT_THROW(decodeAs<Tombstone>(json(R"({"deletedAt":"s","deletedBy":1})")), DecodingError);
}

TEST(AnchorRecordTest, RoundTripsAndRequiresAValidDay) {
  const AnchorRecord anchor{"t1", "passport", CalendarDate::fromYearMonthDay(2031, 4, 2)};
  EXPECT_EQ(toJSON(anchor).canonical(), R"({"date":"2031-04-02","key":"passport","trackerId":"t1"})");
  EXPECT_EQ(decodeAs<AnchorRecord>(toJSON(anchor)), anchor);
  EXPECT_ANY_THROW(decodeAs<AnchorRecord>(json(R"({"trackerId":"t1","key":"k","date":"2400-01-01"})")));
  EXPECT_THROW(decodeAs<AnchorRecord>(json(R"({"trackerId":"t1","date":"2030-01-01"})")), DecodingError);
}

// Events -----------------------------------------------------------------------------------------

Event wholeDay() {
  Event e;
  e.id = "event-1";
  e.title = "Vacances";
  e.allDay = true;
  e.startDate = CalendarDate::fromYearMonthDay(2025, 7, 1);
  e.endDate = e.startDate;
  return e;
}

Event timed() {
  Event e = wholeDay();
  e.allDay = false;
  e.startTime = "18:00";
  e.endTime = "09:00";
  e.tz = "Europe/Paris";
  return e;
}

TEST(EventTest, Validity) {
  struct Case {
    const char* name;
    Event event;
    bool valid;
  };
  std::vector<Case> cases;
  cases.push_back({"whole day", wholeDay(), true});
  cases.push_back({"timed, end time before start time", timed(), true});
  {
    Event e = wholeDay();
    e.title = "";
    cases.push_back({"empty title", e, false});
    e.title = "  ";
    cases.push_back({"title of spaces", e, true});
  }
  {
    Event e = timed();
    e.tz.reset();
    cases.push_back({"timed without zone", e, false});
  }
  {
    Event e = timed();
    e.allDay = true;
    cases.push_back({"timed and all-day", e, false});
  }
  {
    Event e = timed();
    e.endTime.reset();
    cases.push_back({"start time without end time", e, false});
  }
  {
    Event e = wholeDay();
    e.endTime = "10:00";
    cases.push_back({"end time without start time", e, false});
  }
  {
    Event e = wholeDay();
    e.tz = "Europe/Paris";
    cases.push_back({"whole day with a zone", e, false});
  }
  {
    Event e = wholeDay();
    e.endDate = e.startDate.adding(-1);
    cases.push_back({"ends the day before it starts", e, false});
  }
  for (const Case& c : cases) EXPECT_EQ(c.event.isValid(), c.valid) << c.name;
}

TEST(EventTest, JSONForm) {
  Event e = timed();
  e.place = "Lyon";
  e.copyUid = "uid-9";
  const std::string text = toJSON(e).canonical();
  EXPECT_EQ(text,
            R"({"allDay":false,"copyUid":"uid-9","endDate":"2025-07-01","endTime":"09:00","id":"event-1",)"
            R"("place":"Lyon","startDate":"2025-07-01","startTime":"18:00","title":"Vacances","tz":"Europe/Paris"})");
  EXPECT_EQ(decodeAs<Event>(json(text)), e);

  const auto withNullNote = decodeAs<Event>(
      json(R"({"id":"e","title":"T","allDay":true,"startDate":"2025-01-01","endDate":"2025-01-01","note":null})"));
  EXPECT_FALSE(withNullNote.note.has_value());
  EXPECT_FALSE(toJSON(withNullNote).asObject().contains("note"));

  EXPECT_THROW(decodeAs<Event>(json(R"({"id":"e","title":"T","allDay":true,"startDate":"2025-01-01"})")),
               DecodingError);
  EXPECT_THROW(decodeAs<Event>(json(R"({"id":"e","title":"T","allDay":1,"startDate":"2025-01-01","endDate":"2025-01-01"})")),
               DecodingError);
}

TEST(EventTest, EqualityAndHashCoverEveryField) {
  Event a = wholeDay();
  Event b = a;
  EXPECT_EQ(std::hash<Event>{}(a), std::hash<Event>{}(b));
  b.copyUid = "uid";
  EXPECT_NE(a, b);
}

// Contacts, groups, members, categories --------------------------------------------------------

TEST(ContactTest, JSONForm) {
  const auto contact = decodeAs<Contact>(json(R"({"id":"c1","firstName":"Ana","lastName":null,"notifyMode":"off"})"));
  EXPECT_EQ(contact, (Contact{"c1", "Ana", std::nullopt, std::nullopt, NotificationPlanner::NotifyMode::off}));
  EXPECT_EQ(toJSON(contact).canonical(), R"({"firstName":"Ana","id":"c1","notifyMode":"off"})");

  EXPECT_THROW(decodeAs<Contact>(json(R"({"id":"c1"})")), DecodingError);
  EXPECT_THROW(decodeAs<Contact>(json(R"({"id":"c1","firstName":"Ana","notifyMode":"weekly"})")), DecodingError);

  Contact individual = contact;
  individual.notifyMode = NotificationPlanner::NotifyMode::individual;
  Contact unset = contact;
  unset.notifyMode.reset();
  EXPECT_NE(individual, unset);
}

TEST(ContactTest, GroupsAndCategoriesDefaultTheirSortOrder) {
  const auto group = decodeAs<ContactGroup>(json(R"({"id":"family"})"));
  EXPECT_EQ(group, (ContactGroup{"family", std::nullopt, 0}));
  EXPECT_EQ(toJSON(group).canonical(), R"({"id":"family","sortOrder":0})");
  EXPECT_THROW(decodeAs<ContactGroup>(json(R"({"id":"g","sortOrder":1.5})")), DecodingError);
  EXPECT_THROW(decodeAs<ContactGroup>(json(R"({"id":"g","sortOrder":"1"})")), DecodingError);

  EXPECT_EQ(decodeAs<Category>(json(R"({"id":"c","color":"paletteTeal"})")),
            (Category{"c", std::nullopt, "paletteTeal", 0}));
  EXPECT_THROW(decodeAs<Category>(json(R"({"id":"c","label":"Santé"})")), DecodingError);
}

TEST(ContactTest, MembershipIdsAndBuiltInGroups) {
  EXPECT_EQ(GroupMember::id("family", "contact-emile"), "family.contact-emile");
  EXPECT_EQ((GroupMember{"group-3f2a", "contact-emile"}.id()), "group-3f2a.contact-emile");
  ASSERT_EQ(ContactGroup::originalIds.size(), 2u);
  EXPECT_EQ(ContactGroup::originalIds[0], "family");
  EXPECT_EQ(ContactGroup::originalIds[1], "work");
}

TEST(NotifyModeTest, JSONTextsAndHash) {
  using NotificationPlanner::NotifyMode;
  for (NotifyMode mode : {NotifyMode::individual, NotifyMode::digest, NotifyMode::off}) {
    const JSONValue text = NotificationPlanner::toJSON(mode);
    EXPECT_EQ(decodeAs<NotifyMode>(text), mode);
    EXPECT_EQ(std::hash<NotifyMode>{}(mode), std::hash<std::string_view>{}(text.asString()));
  }
  EXPECT_EQ(NotificationPlanner::toJSON(NotifyMode::individual).asString(), "individual");
  EXPECT_THROW(decodeAs<NotifyMode>(json(R"("Off")")), DecodingError);
}

}  // namespace records_test
}  // namespace sorrelby
