// The span question of a moved repeating event: asked while the move waits, its answer
// moves this event alone (or with the following), its cancel moves nothing.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/agenda/EventMoveQuestion.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace event_move_question_test {

class EventMoveQuestionTest : public ::testing::Test {
 protected:
  EventMoveQuestionTest() {
    world.calendarStore.addSource({"src", "Online", CalendarStore::SourceType::calDAV});
    world.calendarStore.addCalendar({"work", "Work", DisplayColor{}, true, "src"});
    world.start();
    model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
    CalendarStore::Event event;
    event.calendarIdentifier = "work";
    event.title = "Meeting";
    event.hasRecurrenceRules = true;
    event.start = dateOn(WallTime{600}, noonDate(day, Calendar::current()), Calendar::current());
    event.end = event.start.adding(3600);
    world.calendarStore.addEvent(event);
    model().setFocusDay(day);
    model().reloadVisibleEvents();
  }

  AppModel& model() { return world.model(); }
  AgendaEvent shown() { return model().visibleEvents().at(day).front(); }

  const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 1, 7);
  ModelWorld world;
};

TEST_F(EventMoveQuestionTest, AnswersApplyOrDropTheWaitingMove) {
  EventMoveQuestion question(&model());
  QSignalSpy asked(&question, &EventMoveQuestion::isAskingChanged);
  EXPECT_FALSE(question.isAsking());

  model().moveEvent(shown(), day, 720, 780);
  EXPECT_TRUE(question.isAsking());
  question.cancel();
  EXPECT_FALSE(question.isAsking());
  EXPECT_FALSE(model().pendingEventMove());
  EXPECT_EQ(shown().start.minutes, 600);

  model().moveEvent(shown(), day, 720, 780);
  question.apply(false);
  EXPECT_FALSE(question.isAsking());
  model().reloadVisibleEvents();
  EXPECT_EQ(shown().start.minutes, 720);
  EXPECT_EQ(asked.count(), 4);
  // Without a waiting move an answer does nothing.
  question.apply(true);
  EXPECT_EQ(shown().start.minutes, 720);
}

}  // namespace event_move_question_test
}  // namespace sorrelby
