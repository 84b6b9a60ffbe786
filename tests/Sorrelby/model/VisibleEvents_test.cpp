// The calendar events the agenda shows, the calendar that receives the program's
// events, the notice after a change of the main agenda and the copies noted for it,
// over the fake calendar store through the real calendar service.

#include <QSignalSpy>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace visible_events_test {

using Choice = AppModel::MainAgendaChoice;
using Change = BookingEvents::AgendaChange;

CalendarDate day(int year, int month, int dayOfMonth) { return CalendarDate::fromYearMonthDay(year, month, dayOfMonth); }

// Two accounts: this computer ("home", the default calendar: the first writable id)
// and an online one with two writable calendars and a read-only one.
void addCalendars(FakeCalendarStore& store, bool writable = true) {
  store.addSource({"src-local", "On this computer", CalendarStore::SourceType::local});
  store.addSource({"src-online", "Online", CalendarStore::SourceType::calDAV});
  store.addCalendar({"home", "Home", DisplayColor{}, writable, "src-local"});
  store.addCalendar({"work", "Work", DisplayColor{}, writable, "src-online"});
  store.addCalendar({"team", "Team.", DisplayColor{}, writable, "src-online"});
  store.addCalendar({"holidays", "Holidays", DisplayColor{}, false, "src-online"});
}

// A one-hour event at 10:00 UTC (the model's calendar).
void addEvent(FakeCalendarStore& store, const std::string& calendar, CalendarDate on, const std::string& title) {
  CalendarStore::Event event;
  event.calendarIdentifier = calendar;
  event.title = title;
  event.start = Instant::fromSeconds(static_cast<double>(on.dayNumber() * 86400 + 10 * 3600));
  event.end = event.start.adding(3600);
  store.addEvent(event);
}

// Day text -> the titles of its events, in order.
std::map<std::string, std::vector<std::string>> titlesByDay(const AppModel::VisibleEvents& events) {
  std::map<std::string, std::vector<std::string>> result;
  for (const auto& [on, list] : events) {
    auto& titles = result[on.description()];
    for (const auto& event : list) titles.push_back(event.title());
  }
  return result;
}

class VisibleEventsTest : public ::testing::Test {
 protected:
  VisibleEventsTest() {
    addCalendars(world.calendarStore);
    addEvent(world.calendarStore, "home", day(2024, 5, 26), "Before the grid");
    addEvent(world.calendarStore, "home", day(2024, 5, 27), "Grid start");
    addEvent(world.calendarStore, "home", day(2024, 6, 2), "Sunday before");
    addEvent(world.calendarStore, "home", day(2024, 6, 3), "Monday");
    addEvent(world.calendarStore, "work", day(2024, 6, 5), "Meeting");
    addEvent(world.calendarStore, "team", day(2024, 6, 5), "Lunch");
    addEvent(world.calendarStore, "holidays", day(2024, 6, 6), "Holiday");
    addEvent(world.calendarStore, "home", day(2024, 6, 9), "Sunday");
    addEvent(world.calendarStore, "home", day(2024, 6, 10), "Monday after");
    addEvent(world.calendarStore, "home", day(2024, 6, 30), "Grid end");
    addEvent(world.calendarStore, "home", day(2024, 7, 1), "After the grid");
  }

  ModelWorld world;
};

TEST_F(VisibleEventsTest, ReloadShowsTheDaysOfTheModeWithoutHiddenCalendars) {
  using Titles = std::map<std::string, std::vector<std::string>>;
  const Titles week = {{"2024-06-03", {"Monday"}},
                       {"2024-06-05", {"Meeting", "Lunch"}},
                       {"2024-06-06", {"Holiday"}},
                       {"2024-06-09", {"Sunday"}}};
  struct Case {
    const char* what;
    std::function<void(AppModel&)> act;
    Titles expected;
  };
  const Case cases[] = {
      {"week of Sunday 2024-06-09: Monday 3 to Sunday 9", [](AppModel&) {}, week},
      {"day mode", [](AppModel& m) { m.setAgendaMode(AppModel::AgendaMode::day); }, {{"2024-06-09", {"Sunday"}}}},
      {"month mode: whole weeks from Monday 27 May to Sunday 30 June",
       [](AppModel& m) { m.setAgendaMode(AppModel::AgendaMode::month); },
       {{"2024-05-27", {"Grid start"}},
        {"2024-06-02", {"Sunday before"}},
        {"2024-06-03", {"Monday"}},
        {"2024-06-05", {"Meeting", "Lunch"}},
        {"2024-06-06", {"Holiday"}},
        {"2024-06-09", {"Sunday"}},
        {"2024-06-10", {"Monday after"}},
        {"2024-06-30", {"Grid end"}}}},
      {"year mode: no day", [](AppModel& m) { m.setAgendaMode(AppModel::AgendaMode::year); }, {}},
      {"a day whose events are all hidden stays, empty",
       [](AppModel& m) { m.setHiddenCalendars({"holidays", "nothing-of-that-id"}); },
       {{"2024-06-03", {"Monday"}},
        {"2024-06-05", {"Meeting", "Lunch"}},
        {"2024-06-06", {}},
        {"2024-06-09", {"Sunday"}}}},
      {"a hidden account keeps the destination calendar",
       [](AppModel& m) {
         m.setMainAgendaChoice(Choice::calendar("work"));
         m.setHiddenSources({"src-online"});
       },
       {{"2024-06-03", {"Monday"}}, {"2024-06-05", {"Meeting"}}, {"2024-06-06", {}}, {"2024-06-09", {"Sunday"}}}},
      {"a hidden destination calendar stays shown",
       [](AppModel& m) { m.setHiddenCalendars({"home", "team"}); },
       {{"2024-06-03", {"Monday"}},
        {"2024-06-05", {"Meeting"}},
        {"2024-06-06", {"Holiday"}},
        {"2024-06-09", {"Sunday"}}}},
      {"without a destination nothing is exempt",
       [](AppModel& m) {
         m.setMainAgendaChoice(Choice::sorrelby());
         m.setHiddenCalendars({"home"});
       },
       {{"2024-06-03", {}}, {"2024-06-05", {"Meeting", "Lunch"}}, {"2024-06-06", {"Holiday"}}, {"2024-06-09", {}}}},
  };
  for (const Case& c : cases) {
    AppModel& model = world.start();
    model.setFocusDay(day(2024, 6, 9));
    c.act(model);
    EXPECT_EQ(titlesByDay(model.visibleEvents()), c.expected) << c.what;
    world.stop();
    world.defaults().remove(AppModel::hiddenCalendarsKey);
    world.defaults().remove(AppModel::hiddenSourcesKey);
    world.defaults().remove(AppModel::mainAgendaKey);
  }
}

TEST(VisibleEventsReload, EachFollowUpReloadsAndAnEqualMapIsNotTold) {
  struct Case {
    const char* what;
    std::function<void(ModelWorld&)> act;
    bool reloads;
  };
  const auto withEvents = [](ModelWorld& w, bool changeEvents) {
    GlobalState state = w.model().state();
    if (changeEvents) {
      Event own;
      own.id = "event-1";
      own.title = "Own";
      own.allDay = true;
      own.startDate = own.endDate = day(2026, 1, 6);
      state.events.set("event-1", Stamped<Event>(own, "2026-01-05T09:00:00.000Z", "device"));
    } else {
      state.settings.set("share.name", Stamped<std::string>("Ann", "2026-01-05T09:00:00.000Z", "device"));
    }
    w.model().setState(std::move(state));
  };
  const Case cases[] = {
      {"hidden sources", [](ModelWorld& w) { w.model().setHiddenSources({}); }, true},
      {"hidden calendars", [](ModelWorld& w) { w.model().setHiddenCalendars({}); }, true},
      {"agenda mode", [](ModelWorld& w) { w.model().setAgendaMode(AppModel::AgendaMode::week); }, true},
      {"focus day", [](ModelWorld& w) { w.model().setFocusDay(std::nullopt); }, true},
      {"today override", [](ModelWorld& w) { w.model().setTodayOverride(std::nullopt); }, true},
      {"state with other events", [&](ModelWorld& w) { withEvents(w, true); }, true},
      {"state with the same events", [&](ModelWorld& w) { withEvents(w, false); }, false},
      {"calendar refresh", [](ModelWorld& w) { w.model().refreshFromCalendars(); }, true},
      {"change of the calendar store",
       [](ModelWorld& w) {
         w.calendarStore.fireChange();
         w.main.runPosted();
       },
       true},
      {"program activated", [](ModelWorld& w) { w.activity.activate(); }, true},
      {"new day", [](ModelWorld& w) { w.clock.advance(15 * 3600); }, true},
      {"main agenda choice", [](ModelWorld& w) { w.model().setMainAgendaChoice(Choice::sorrelby()); }, true},
  };
  for (const Case& c : cases) {
    ModelWorld world;
    addCalendars(world.calendarStore);
    addEvent(world.calendarStore, "home", day(2026, 1, 7), "Before");
    AppModel& model = world.start();
    ASSERT_EQ(titlesByDay(model.visibleEvents()),
              (std::map<std::string, std::vector<std::string>>{{"2026-01-07", {"Before"}}}));
    QSignalSpy told(&model, &AppModel::visibleEventsChanged);
    model.reloadVisibleEvents();
    EXPECT_EQ(told.count(), 0) << "an equal map is stored silently";

    addEvent(world.calendarStore, "work", day(2026, 1, 8), "Later");
    c.act(world);
    EXPECT_EQ(model.visibleEvents().contains(day(2026, 1, 8)), c.reloads) << c.what;
    EXPECT_EQ(told.count(), c.reloads ? 1 : 0) << c.what;
  }
}

TEST(MainAgenda, DestinationAndEffectiveChoice) {
  struct Case {
    const char* what;
    bool access;
    bool writable;
    Choice choice;
    std::optional<std::string> destination;
    Choice effective;
  };
  const Case cases[] = {
      {"no access", false, true, Choice::calendar("work"), std::nullopt, Choice::systemDefault()},
      {"the program's own agenda", true, true, Choice::sorrelby(), std::nullopt, Choice::sorrelby()},
      {"a writable calendar", true, true, Choice::calendar("work"), "work", Choice::calendar("work")},
      {"a read-only calendar", true, true, Choice::calendar("holidays"), "home", Choice::systemDefault()},
      {"a deleted calendar", true, true, Choice::calendar("gone"), "home", Choice::systemDefault()},
      {"the system's default", true, true, Choice::systemDefault(), "home", Choice::systemDefault()},
      {"the system's default, without one", true, false, Choice::systemDefault(), std::nullopt,
       Choice::systemDefault()},
  };
  for (const Case& c : cases) {
    ModelWorld world;
    addCalendars(world.calendarStore, c.writable);
    if (!c.access) world.calendarStore.setStatus(CalendarStore::AuthorizationStatus::denied);
    AppModel& model = world.start();
    model.setMainAgendaChoice(c.choice);
    EXPECT_EQ(model.destinationCalendarId(), c.destination) << c.what;
    EXPECT_EQ(model.effectiveMainAgendaChoice(), c.effective) << c.what;
    // The stored choice is kept as chosen.
    EXPECT_EQ(model.mainAgendaChoice(), c.choice) << c.what;
  }
}

// An open booking on 2026-01-20, linked to a calendar event or not.
GlobalState bookedState(bool linked) {
  Occurrence booked;
  booked.id = "o1";
  booked.appointmentDate = day(2026, 1, 20);
  if (linked) booked.calendarEventUid = "uid-1";
  GlobalState state;
  state.occurrences.set("o1", Stamped<OccurrenceRecord>({"t1", booked}, "2026-01-05T09:00:00.000Z", "device"));
  return state;
}

TEST(MainAgenda, ChangeNotice) {
  const MainBundleScope strings(echoBundle());
  struct Case {
    const char* what;
    bool linked;
    Choice from;
    Choice to;
    std::function<void(ModelWorld&)> between;
    std::optional<AppModel::AgendaChangeNotice> expected;
  };
  const auto nothing = [](ModelWorld&) {};
  const AppModel::AgendaChangeNotice earlier{Change::toSystem, "earlier"};
  const Case cases[] = {
      {"the same choice again keeps the notice", true, Choice::calendar("work"), Choice::calendar("work"), nothing,
       earlier},
      {"to the own agenda with no linked booking", false, Choice::calendar("work"), Choice::sorrelby(), nothing,
       earlier},
      {"to a calendar", false, Choice::sorrelby(), Choice::calendar("work"), nothing,
       AppModel::AgendaChangeNotice{Change::toSystem, "Work"}},
      {"to the own agenda, named by the calendar left", true, Choice::calendar("team"), Choice::sorrelby(), nothing,
       AppModel::AgendaChangeNotice{Change::toSorrelby, "Team."}},
      {"a chosen calendar gone gave way to the default before the change", true, Choice::calendar("team"),
       Choice::sorrelby(), [](ModelWorld& w) { w.calendarStore.loseCalendar("team"); },
       AppModel::AgendaChangeNotice{Change::toSorrelby, "Home"}},
  };
  for (const Case& c : cases) {
    ModelWorld world;
    addCalendars(world.calendarStore);
    AppModel& model = world.start();
    model.setState(bookedState(c.linked));
    model.setMainAgendaChoice(c.from);
    model.setAgendaChangeNotice(earlier);
    c.between(world);
    model.setMainAgendaChoice(c.to);
    EXPECT_EQ(model.agendaChangeNotice(), c.expected) << c.what;
  }
}

// The fake store, except that one calendar can no longer be looked up by its id
// while the store still gives it as the default: a calendar deleted between two reads.
class ForgetfulStore final : public CalendarStore {
 public:
  ForgetfulStore(FakeCalendarStore& store, std::string forgotten) : store_(store), forgotten_(std::move(forgotten)) {}

  AuthorizationStatus authorizationStatus() const override { return store_.authorizationStatus(); }
  void requestFullAccess(std::function<void(bool)> done) override { store_.requestFullAccess(std::move(done)); }
  std::vector<Source> sources() const override { return store_.sources(); }
  std::vector<Calendar> calendars(const std::string& source) const override { return store_.calendars(source); }
  std::optional<Calendar> calendar(const std::string& id) const override {
    return id == forgotten_ ? std::nullopt : store_.calendar(id);
  }
  std::optional<Calendar> defaultCalendarForNewEvents() const override { return store_.defaultCalendarForNewEvents(); }
  std::optional<Event> event(const std::string& id) const override { return store_.event(id); }
  std::vector<Event> eventsWithExternalIdentifier(const std::string& uid) const override {
    return store_.eventsWithExternalIdentifier(uid);
  }
  bool refresh(Event& event) const override { return store_.refresh(event); }
  std::vector<Event> events(Instant start, Instant end) const override { return store_.events(start, end); }
  Event save(const Event& event, Span span) override { return store_.save(event, span); }
  void remove(const Event& event, Span span) override { store_.remove(event, span); }
  Cancellable onChange(std::function<void()> changed) override { return store_.onChange(std::move(changed)); }

 private:
  FakeCalendarStore& store_;
  std::string forgotten_;
};

TEST(MainAgenda, ANoticeWhoseCalendarIsGoneHasAnEmptyTitle) {
  ModelWorld world;
  addCalendars(world.calendarStore);
  ForgetfulStore store(world.calendarStore, "home");
  AppServices::Platform platform = world.platform();
  AppServices services(AppServices::Platform{.calendarStore = store,
                                             .notificationCenter = platform.notificationCenter,
                                             .defaults = platform.defaults,
                                             .clock = platform.clock,
                                             .main = platform.main,
                                             .session = platform.session,
                                             .bundle = platform.bundle,
                                             .activity = platform.activity,
                                             .dataFolder = platform.dataFolder,
                                             .identity = platform.identity});
  AppModel model(services.services(&world.syncStatus));
  model.setState(bookedState(false));
  model.setMainAgendaChoice(Choice::sorrelby());
  model.setMainAgendaChoice(Choice::systemDefault());
  ASSERT_EQ(model.destinationCalendarId(), "home");
  EXPECT_EQ(model.agendaChangeNotice(), (AppModel::AgendaChangeNotice{Change::toSystem, ""}));
}

TEST(MainAgenda, NoticeText) {
  const MainBundleScope strings(echoBundle());
  ModelWorld world;
  AppModel& model = world.start();
  struct Case {
    const char* what;
    Change change;
    std::string title;
    bool masked;
    std::string expected;
  };
  const Case cases[] = {
      {"to a calendar", Change::toSystem, "Work", false, "settings.mainAgendaChangedToSystem(Work)"},
      {"to the own agenda", Change::toSorrelby, "Work", false, "settings.mainAgendaChangedToApp(Work)"},
      {"an unknown calendar", Change::toSorrelby, "", false, "settings.mainAgendaChangedToApp()"},
      {"masked", Change::toSystem, "Work", true, "settings.mainAgendaChangedToSystem([settings.hiddenName])"},
  };
  for (const Case& c : cases) {
    model.setMaskedForCapture(c.masked);
    EXPECT_EQ(model.agendaChangeNoticeText(c.change, c.title), c.expected) << c.what;
  }
}

TEST(MainAgenda, NoticeTextEndsWithOnePeriod) {
  const MainBundleScope strings(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/xx.json", R"({"settings.mainAgendaChangedToSystem": "Now in {1}."})"}}));
  ModelWorld world;
  AppModel& model = world.start();
  EXPECT_EQ(model.agendaChangeNoticeText(Change::toSystem, "Cal."), "Now in Cal.");
}

TEST(PendingCopies, NotedForTheDestinationCalendarOnly) {
  ModelWorld world;
  addCalendars(world.calendarStore);
  AppModel& model = world.start();
  model.setMainAgendaChoice(Choice::sorrelby());
  model.notePendingCopies({"event-1"});
  EXPECT_TRUE(model.pendingCopies().empty());

  model.setMainAgendaChoice(Choice::calendar("work"));
  model.notePendingCopies({"event-1", "event-2"});
  model.setMainAgendaChoice(Choice::calendar("team"));
  model.notePendingCopies({"event-2"});
  EXPECT_EQ(model.pendingCopies(),
            (std::map<std::string, std::string>{{"event-1", "work"}, {"event-2", "team"}}));
}

}  // namespace visible_events_test
}  // namespace sorrelby
