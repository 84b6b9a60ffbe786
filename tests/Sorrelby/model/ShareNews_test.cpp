// News of completions on shared cards, told in a toast through a string table that
// echoes key and arguments: only the last completion, with the user's own appointment
// when it is still ahead and open.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace share_news_test {

constexpr const char* stamp = "2026-01-02T10:00:00.000Z";

void addBookedOccurrence(GlobalState& state, std::string id, CalendarDate appointment, bool open = true) {
  Occurrence occurrence;
  occurrence.id = id;
  occurrence.appointmentDate = appointment;
  occurrence.appointmentTime = "10:00";
  occurrence.eventId = "e-" + id;
  if (!open) occurrence.outcome = Outcome::done;
  state.occurrences.set(id, Stamped<OccurrenceRecord>(OccurrenceRecord{"t1", occurrence}, stamp, "device-a"));
  Event event;
  event.id = "e-" + id;
  event.title = "Dentist";
  event.startDate = event.endDate = appointment;
  event.allDay = true;
  const std::string eventId = event.id;
  state.events.set(eventId, Stamped<Event>(std::move(event), stamp, "device-a"));
}

ShareCompletion completion(std::string thingId, std::string doneBy, std::optional<std::string> closes = std::nullopt) {
  ShareCompletion news;
  news.id = "n-" + doneBy;
  news.thingId = std::move(thingId);
  news.day = CalendarDate::fromYearMonthDay(2026, 1, 5);
  news.doneBy = std::move(doneBy);
  news.closes = std::move(closes);
  news.recordedAt = "2026-01-05T09:00:00Z";
  return news;
}

TEST(ShareNewsTest, TheLastCompletionIsTold) {
  const MainBundleScope strings(echoBundle());
  const LocaleScope locale("en_GB");
  ModelWorld world;
  // A booking of tomorrow held by a calendar event, found by its uid.
  world.calendarStore.addCalendar({"cal", "Home", {}, true, ""});
  CalendarStore::Event booking;
  booking.externalIdentifier = "U1";
  booking.calendarIdentifier = "cal";
  booking.title = "Dentist";
  booking.start = Instant::fromSeconds(1'767'693'600);  // 2026-01-06 10:00 UTC
  booking.end = booking.start.adding(3600);
  world.calendarStore.addEvent(booking);
  AppModel& model = world.start();
  GlobalState state = stateWith(sampleThing("t1"));
  const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 1, 5);
  addBookedOccurrence(state, "o-tomorrow", today.adding(1));
  addBookedOccurrence(state, "o-yesterday", today.adding(-1));
  addBookedOccurrence(state, "o-closed", today.adding(1), false);
  for (const auto& [id, uid] : {std::pair{"o-calendar", "U1"}, std::pair{"o-nowhere", "U9"}}) {
    Occurrence occurrence;
    occurrence.id = id;
    occurrence.appointmentDate = today.adding(1);
    occurrence.calendarEventUid = uid;
    state.occurrences.set(id, Stamped<OccurrenceRecord>(OccurrenceRecord{"t1", occurrence}, stamp, "device-a"));
  }
  model.setState(state);
  const std::string day = dayMonthLongText(today);
  const std::string tomorrow = dayMonthLongText(today.adding(1));

  struct Case {
    const char* label;
    std::vector<ShareCompletion> news;
    std::optional<std::string> toast;
  };
  const std::vector<Case> cases = {
      {"only the last of three",
       {completion("t1", "Ann", "o-tomorrow"), completion("gone", "Bob"), completion("t1", "Carl")},
       "share.toastDone(Carl|Dentist|" + day + ")"},
      {"an open appointment tomorrow", {completion("t1", "Ann", "o-tomorrow")},
       "share.toastDoneAppointment(Ann|Dentist|" + day + "|" + tomorrow + ")"},
      {"an open appointment tomorrow in a calendar", {completion("t1", "Ann", "o-calendar")},
       "share.toastDoneAppointment(Ann|Dentist|" + day + "|" + tomorrow + ")"},
      {"a booking whose event is nowhere", {completion("t1", "Ann", "o-nowhere")},
       "share.toastDone(Ann|Dentist|" + day + ")"},
      {"an appointment yesterday", {completion("t1", "Ann", "o-yesterday")}, "share.toastDone(Ann|Dentist|" + day + ")"},
      {"a closed occurrence", {completion("t1", "Ann", "o-closed")}, "share.toastDone(Ann|Dentist|" + day + ")"},
      {"an unknown occurrence", {completion("t1", "Ann", "o-unknown")}, "share.toastDone(Ann|Dentist|" + day + ")"},
      {"a thing no longer there", {completion("gone", "Ann")}, std::nullopt},
      {"no news", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    model.closeToast();
    // Through the driver's callback, as the news arrive.
    world.services().cloud().callbacks().onShareNews(c.news);
    ASSERT_EQ(model.toast().has_value(), c.toast.has_value());
    if (c.toast) {
      EXPECT_EQ(model.toast()->message, *c.toast);
      EXPECT_EQ(model.toast()->button, AppModel::Toast::Button::none);
    }
  }
}

}  // namespace share_news_test
}  // namespace sorrelby
