// The memories of this computer about calendar events: booking and copy links read
// entry by entry at start, the old key's migration, the saves, and the operations
// that keep one booking link on its event.

#include "Sorrelby/model/AppModel.h"
#include "core/values/JSONValue.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace booking_links_test {

using Link = AppModel::BookingLink;

const std::string stamp = "2026-01-02T10:00:00.000Z";

Link linkTo(std::string eventId, std::optional<std::string> calendarId = std::nullopt) {
  return Link{std::move(eventId), std::move(calendarId), std::nullopt, std::nullopt};
}

CopyPass::Link copyLink(std::optional<std::string> localId, std::optional<std::string> calendarId) {
  return CopyPass::Link{std::move(localId), std::move(calendarId), std::nullopt, std::nullopt, std::nullopt};
}

void storeData(MemoryUserDefaults& defaults, const char* key, std::string text) {
  defaults.set(key, DefaultsValue::Data{std::move(text)});
}

std::optional<std::string> storedData(const MemoryUserDefaults& defaults, const char* key) {
  const auto value = defaults.persistentValue(key);
  if (!value) return std::nullopt;
  const auto* data = value->get<DefaultsValue::Data>();
  return data ? std::optional(data->bytes) : std::nullopt;
}

TEST(BookingLinks, StoredLinksReadAndWriteBackWithOnlyTheirOwnMembers) {
  const std::string stored =
      R"({"a":{"eventId":"E1"},"b":{"calendarId":"C","deleted":{"until":"2026-01-09"},"eventId":"E2",)"
      R"("last":{"booking":{"date":"2026-01-08"},"event":{"date":"2026-01-08","time":"09:00"}}}})";
  ModelWorld world;
  storeData(world.defaults(), AppModel::bookingLinksKey, stored);
  AppModel& model = world.start();

  ASSERT_EQ(model.bookingLinks().size(), 2u);
  EXPECT_EQ(model.bookingLinks().at("a"), linkTo("E1"));
  const Link& b = model.bookingLinks().at("b");
  EXPECT_EQ(b.calendarId, "C");
  ASSERT_TRUE(b.last.has_value());
  EXPECT_EQ(b.last->event.time, "09:00");
  EXPECT_EQ(b.last->booking.time, std::nullopt);
  EXPECT_EQ(b.deleted, (Link::Deleted{std::nullopt, CalendarDate::fromYearMonthDay(2026, 1, 9)}));

  const std::int64_t revision = model.linksRevision();
  model.saveBookingLinks();
  EXPECT_EQ(model.linksRevision(), revision + 1);
  EXPECT_EQ(storedData(world.defaults(), AppModel::bookingLinksKey), stored);
}

TEST(BookingLinks, TheOldKeyIsMigratedOnlyWhenTheNewOneHoldsNoObject) {
  struct Case {
    const char* name;
    std::optional<std::string> newData;
    DefaultsValue::Dictionary old;
    std::map<std::string, Link> links;
    bool oldKept;
  };
  const Case cases[] = {
      {"old alone", std::nullopt, {{"a", "E1"}}, {{"a", linkTo("E1")}}, false},
      {"a value that is no text", std::nullopt, {{"a", "E1"}, {"b", 3}}, {}, false},
      {"both keys", R"({"x":{"eventId":"E9"}})", {{"a", "E1"}}, {{"x", linkTo("E9")}}, true},
      {"new data not JSON", "garbage", {{"a", "E1"}}, {{"a", linkTo("E1")}}, false},
      {"new data no object", "[1]", {{"a", "E1"}}, {{"a", linkTo("E1")}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelWorld world;
    if (c.newData) storeData(world.defaults(), AppModel::bookingLinksKey, *c.newData);
    world.defaults().set(AppModel::oldBookingEventIdsKey, c.old);
    AppModel& model = world.start();
    EXPECT_EQ(model.bookingLinks(), c.links);
    EXPECT_EQ(world.defaults().persistentValue(AppModel::oldBookingEventIdsKey).has_value(), c.oldKept);
    // Nothing is written before the next save: bad data stays until then.
    EXPECT_EQ(storedData(world.defaults(), AppModel::bookingLinksKey), c.newData);
  }
}

TEST(BookingLinks, OneEntryThatDoesNotReadIsLeftOutAlone) {
  ModelWorld world;
  storeData(world.defaults(), AppModel::bookingLinksKey,
            R"({"a":{"eventId":"E1"},"b":{"calendarId":"C"},"c":{"eventId":"E3"}})");
  storeData(world.defaults(), AppModel::copyLinksKey, R"({"e1":{"calendarId":"C"},"e2":5,"e3":{}})");
  world.defaults().set(AppModel::oldBookingEventIdsKey, DefaultsValue::Dictionary{{"z", "E26"}});
  // Without calendar access: no copy run at start prunes the links read.
  world.calendarStore.setStatus(CalendarStore::AuthorizationStatus::notDetermined);
  AppModel& model = world.start();

  EXPECT_EQ(model.bookingLinks(),
            (std::map<std::string, Link>{{"a", linkTo("E1")}, {"c", linkTo("E3")}}));
  EXPECT_EQ(model.copyLinks(), (CopyPass::Links{{"e1", copyLink(std::nullopt, "C")}, {"e3", {}}}));
  EXPECT_TRUE(world.defaults().persistentValue(AppModel::oldBookingEventIdsKey).has_value());

  // The next save writes what was kept, over the one bad entry only.
  model.saveBookingLinks();
  EXPECT_EQ(storedData(world.defaults(), AppModel::bookingLinksKey),
            R"({"a":{"eventId":"E1"},"c":{"eventId":"E3"}})");
}

TEST(BookingLinks, AnnouncedIdsAreStoredInAscendingOrder) {
  ModelWorld world;
  world.defaults().set(AppModel::announcedDoneKey, DefaultsValue::List{"b", "a"});
  AppModel& model = world.start();
  model.saveAnnouncedDone();
  EXPECT_EQ(world.defaults().stringArray(AppModel::announcedDoneKey), (std::vector<std::string>{"a", "b"}));
}

// A state with one booked occurrence of thing t1, and the store's calendar "cal".
class BookingLinkWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world.calendarStore.addCalendar({"cal", "Home", {}, true, ""});
    model = &world.start();
    GlobalState state;
    Occurrence occurrence;
    occurrence.id = "o1";
    occurrence.appointmentDate = CalendarDate::fromYearMonthDay(2026, 1, 8);
    occurrence.appointmentTime = "10:30";
    occurrence.calendarEventUid = "U1";
    state.occurrences.set("o1", Stamped<OccurrenceRecord>({"t1", occurrence}, stamp, "device-a"));
    model->setState(state);
  }

  CalendarStore::Event addEvent(std::string uid, std::string calendar, bool allDay = false) {
    CalendarStore::Event event;
    event.externalIdentifier = std::move(uid);
    event.calendarIdentifier = std::move(calendar);
    event.title = "Dentist";
    event.start = Instant::fromSeconds(1'767'866'400);  // 2026-01-08 10:00 UTC
    event.end = event.start.adding(3600);
    event.isAllDay = allDay;
    return world.calendarStore.addEvent(event);
  }

  ModelWorld world;
  AppModel* model = nullptr;
};

TEST_F(BookingLinkWorld, AnEventFoundByUidGainsALinkAndAnUnchangedOneWritesNothing) {
  const auto event = addEvent("U1", "cal");
  const std::int64_t revision = model->linksRevision();

  const auto found = model->refreshBookingLink("o1");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->id, event.eventIdentifier);
  EXPECT_EQ(model->bookingLinks().at("o1"), (linkTo(event.eventIdentifier, "cal")));
  EXPECT_EQ(model->linksRevision(), revision + 1);
  ASSERT_TRUE(storedData(world.defaults(), AppModel::bookingLinksKey).has_value());

  world.defaults().remove(AppModel::bookingLinksKey);
  EXPECT_TRUE(model->refreshBookingLink("o1").has_value());
  EXPECT_EQ(model->linksRevision(), revision + 1);
  EXPECT_FALSE(storedData(world.defaults(), AppModel::bookingLinksKey).has_value());

  // A chosen absence of uid still finds the event by its linked id; another uid
  // finds nothing for an unknown occurrence and leaves the links alone.
  EXPECT_TRUE(model->refreshBookingLink("o1", AppModel::UidChoice::noUid()).has_value());
  EXPECT_FALSE(model->refreshBookingLink("o2", AppModel::UidChoice::uid("U-none")).has_value());
  EXPECT_FALSE(model->refreshBookingLink("o2").has_value());
  EXPECT_EQ(model->bookingLinks().size(), 1u);
}

TEST_F(BookingLinkWorld, AnEventWithoutCalendarKeepsTheLinksCalendar) {
  const auto event = addEvent("U1", "");
  model->editBookingLinks([&](auto& links) { links["o1"] = linkTo("gone", "old-cal"); });
  const auto found = model->refreshBookingLink("o1");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->calendarId, std::nullopt);
  EXPECT_EQ(model->bookingLinks().at("o1"), (linkTo(event.eventIdentifier, "old-cal")));
}

TEST_F(BookingLinkWorld, LinkingAnEventAgreesOnTheAppointmentAndCommitsTheUidOnce) {
  const auto stored = addEvent("U2", "cal");
  const auto event = CalendarService::bookingEventOf(stored);
  ASSERT_TRUE(event.has_value());
  const std::int64_t links = model->linksRevision();

  model->linkBookingEvent("o1", *event);
  const Link expected{stored.eventIdentifier, "cal",
                      BookingFollow::Agreement{{CalendarDate::fromYearMonthDay(2026, 1, 8), "10:30"},
                                               {CalendarDate::fromYearMonthDay(2026, 1, 8), "10:00"}},
                      std::nullopt};
  EXPECT_EQ(model->bookingLinks().at("o1"), expected);
  EXPECT_EQ(model->linksRevision(), links + 1);
  const auto* record = model->state().occurrences.lookup("o1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->value.occurrence.calendarEventUid, "U2");
  EXPECT_EQ(record->updatedBy, world.store().deviceId());
  const std::string updatedAt = record->updatedAt;

  world.clock.advance(5);
  model->linkBookingEvent("o1", *event);
  EXPECT_EQ(model->state().occurrences.lookup("o1")->updatedAt, updatedAt);

  // No appointment, no agreement; an all-day event's moment has no time.
  model->linkBookingEvent("o-unknown", *event);
  EXPECT_EQ(model->bookingLinks().at("o-unknown").last, std::nullopt);
  EXPECT_FALSE(model->state().occurrences.contains("o-unknown"));
  const auto allDay = CalendarService::bookingEventOf(addEvent("U3", "cal", true));
  ASSERT_TRUE(allDay.has_value());
  EXPECT_EQ(AppModel::bookingEventMoment(*allDay).time, std::nullopt);
}

TEST(BookingLinks, LinksAreReadAgainAtTheNextStart) {
  ModelWorld world;
  world.calendarStore.setStatus(CalendarStore::AuthorizationStatus::notDetermined);
  AppModel& model = world.start();
  model.editBookingLinks([](auto& links) { links["o1"] = linkTo("E1", "C"); });
  model.editCopyLinks([](auto& links) { links["event-1"] = copyLink("L1", std::nullopt); });
  AppModel& again = world.restart();
  EXPECT_EQ(again.bookingLinks(), (std::map<std::string, Link>{{"o1", linkTo("E1", "C")}}));
  EXPECT_EQ(again.copyLinks(), (CopyPass::Links{{"event-1", copyLink("L1", std::nullopt)}}));
}

}  // namespace booking_links_test
}  // namespace sorrelby
