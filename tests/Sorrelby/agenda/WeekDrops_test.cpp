// The week grid's drops: the pointer's minute, the ghost that mirrors the model's drop
// decision, the drop itself with the grab kept from a drag's start, and the
// confirmations over the model's pending values or a form's kept copies (model on
// fakes, today Monday 2026-01-05, 09:00 UTC).

#include <gtest/gtest.h>

#include "Sorrelby/agenda/WeekDrops.h"
#include "Sorrelby/detail/ChooseDayState.h"
#include "Sorrelby/interactions/DropConfirmations.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace week_drops_test {

CalendarDate day(int d) { return CalendarDate::fromYearMonthDay(2026, 1, d); }

TEST(WeekDrops, MinuteAtKeepsThePointerWithinTheShownHours) {
  const WeekHours hours{8, 20};
  const struct {
    double y;
    double minute;
  } cases[] = {{0, 480}, {275, 810}, {600, 1200}, {640, 1200}, {-10, 480}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(WeekDrops::minuteAt(c.y, 50, hours), c.minute) << c.y;
  EXPECT_DOUBLE_EQ(WeekDrops::minuteAt(100, 0, hours), 480);
  EXPECT_DOUBLE_EQ(WeekDrops::minuteAt(std::nan(""), 50, hours), 480);

  EXPECT_EQ(WeekDrops::dayAt(56, 56, 100, 7), 0);
  EXPECT_EQ(WeekDrops::dayAt(755, 56, 100, 7), 6);
  EXPECT_EQ(WeekDrops::dayAt(756, 56, 100, 7), std::nullopt);
  EXPECT_EQ(WeekDrops::dayAt(40, 56, 100, 7), std::nullopt);
}

TEST(WeekDrops, TheGhostMirrorsTheDropDecision) {
  // Wednesday 7 January at noon.
  const LocalDateTime now(day(7), 12 * 60);
  const struct {
    const char* name;
    bool isDone;
    std::optional<WeekDrop> dragged;
    CalendarDate on;
    std::optional<std::int64_t> minute;
    std::optional<WeekDrop> ghost;
  } cases[] = {
      {"book on yesterday: a completion", false, WeekDrop::book, day(6), 600, WeekDrop::complete},
      {"complete later than now: refused", false, WeekDrop::complete, day(7), 14 * 60, std::nullopt},
      {"complete on a later day: refused", false, WeekDrop::complete, day(8), std::nullopt, std::nullopt},
      {"plan on today's whole day", false, WeekDrop::plan, day(7), std::nullopt, WeekDrop::plan},
      {"reschedule at a slot before now: a completion", false, WeekDrop::reschedule, day(7), 9 * 60,
       WeekDrop::complete},
      {"book later today", false, WeekDrop::book, day(7), 13 * 60, WeekDrop::book},
      {"nothing offered: refused", false, std::nullopt, day(8), 600, std::nullopt},
      {"done item on tomorrow: replan", true, std::nullopt, day(8), 600, WeekDrop::replan},
      {"done item later today: replan", true, std::nullopt, day(7), 12 * 60 + 15, WeekDrop::replan},
      {"done item at this minute: moved", true, std::nullopt, day(7), 12 * 60, WeekDrop::done},
      {"done item on an earlier day: moved", true, std::nullopt, day(5), std::nullopt, WeekDrop::done},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WeekDrops::dropGhost(c.isDone, c.dragged, c.on, c.minute, now), c.ghost) << c.name;
  }
}

class DropWorld : public CommitWorld {
 public:
  DropWorld() {
    model.setWeekHours(8, 20);
    // t1 is booked on Tuesday 6 at 10:00; t2 is to be placed.
    model.saveTracker(thing("t1", "Dentist"));
    EXPECT_TRUE(model.applyTrackerChange(Action::book(day(6), "10:00"), "t1", false));
    model.saveTracker(thing("t2", "Haircut"));
  }
  WeekDropTarget target{&model};
};

TEST(WeekDropTarget, ADropLandsWhereItsGhostPromised) {
  DropWorld w;
  // From the pile: the pointer at 10:07 snaps to the step.
  w.model.setDraggingTrackerId(std::string("t2"));
  w.model.setDragsFromPanel(true);
  const WeekDropGhost ghost = w.target.ghost("2026-01-06", 607.0);
  EXPECT_EQ(ghost.kind, WeekDropTarget::GhostKind::Place);
  EXPECT_FALSE(ghost.wholeDay);
  const int start = ghost.start;
  EXPECT_EQ(start, w.target.landingStartAt(607.0));
  EXPECT_EQ(ghost.end - start, w.world.services().calendar().slotRules().durationMinutes);
  w.target.land("t2", "", "2026-01-06", start);
  ASSERT_TRUE(w.model.pendingPlace().has_value());
  EXPECT_EQ(w.model.pendingPlace()->day, day(6));
  EXPECT_EQ(w.model.pendingPlace()->time, WallTime{start});
  w.model.setPendingPlace(std::nullopt);

  // The booked block grabbed 20 minutes below its top and moved to 14:20: it lands at
  // 14:00, and a drop in the whole-day lane has no time.
  w.model.setDragsFromPanel(false);
  w.model.setDraggingTrackerId(std::string("t1"));
  w.target.pressBlock(620, 600);
  EXPECT_DOUBLE_EQ(w.target.grab(), 20);
  EXPECT_EQ(w.target.landingStartAt(860), 840);
  EXPECT_TRUE(w.target.ghost("2026-01-07", QVariant()).wholeDay);
  w.target.land("t1", "", "2026-01-07", 840);
  ASSERT_TRUE(w.model.pendingMove().has_value());
  EXPECT_EQ(w.model.pendingMove()->fromTime, WallTime{600});
  EXPECT_EQ(w.model.pendingMove()->time, WallTime{840});

  // Nothing of ours dragged: no ghost at all.
  w.model.setDraggingTrackerId(std::nullopt);
  EXPECT_EQ(w.target.ghost("2026-01-06", 600.0).kind, WeekDropTarget::GhostKind::NoGhost);
}

TEST(DropConfirmation, ConfirmsOrCancelsTheModelsValueOrAKeepersCopy) {
  DropWorld w;
  DropConfirmation place(&w.model);
  EXPECT_FALSE(place.isAsking());
  ASSERT_EQ(w.model.performDayDrop("t2", day(7), WallTime{15 * 60}), AppModel::DropOutcome::pending);
  EXPECT_TRUE(place.isAsking());
  EXPECT_EQ(place.title().toStdString(), "Book “Haircut”?");
  EXPECT_EQ(place.confirmText().toStdString(), "Book");
  EXPECT_TRUE(place.confirm());
  EXPECT_FALSE(w.model.pendingPlace().has_value());
  EXPECT_EQ(w.model.entry("t2")->cycle.appointmentDate, day(7));

  // A move cancelled assigns none and changes nothing.
  DropConfirmation move(&w.model);
  move.setKind(DropConfirmation::Kind::Move);
  ASSERT_EQ(w.model.performDayDrop("t1", day(8), WallTime{600}), AppModel::DropOutcome::pending);
  EXPECT_TRUE(move.isAsking());
  EXPECT_FALSE(place.isAsking());
  move.cancel();
  EXPECT_FALSE(w.model.pendingMove().has_value());
  EXPECT_EQ(w.model.entry("t1")->cycle.appointmentDate, day(6));

  // Bound to a form's copy: the model's field is left alone.
  auto entry = w.model.entry("t1");
  ChooseDayState form(w.model, nullptr, *entry);
  form.setChosenDay(day(8));
  ASSERT_EQ(form.pick(WallTime{11 * 60}), AppModel::DropOutcome::pending);
  move.setKeeper(&form);
  EXPECT_TRUE(move.isAsking());
  EXPECT_TRUE(move.confirm());
  EXPECT_FALSE(form.move().has_value());
  EXPECT_EQ(w.model.entry("t1")->cycle.appointmentDate, day(8));
}

TEST(DropConfirmation, AReplanTheModelRefusesIsNotReportedApplied) {
  DropWorld w;
  DropConfirmation replan(&w.model);
  replan.setKind(DropConfirmation::Kind::Replan);
  const GlobalState before = w.model.state();
  // The completion to take back is gone: the replan cannot apply.
  w.model.setPendingReplan(AppModel::PendingReplan{
      AppModel::DoneSlot{.trackerId = "t1", .occurrenceId = "missing", .title = "Dentist", .category = "health",
                         .once = false, .day = day(2), .start = {}},
      false, day(8), WallTime{600}});
  ASSERT_TRUE(replan.isAsking());
  EXPECT_FALSE(replan.confirm());
  EXPECT_FALSE(w.model.pendingReplan().has_value());
  EXPECT_EQ(w.model.state(), before);
}

}  // namespace week_drops_test
}  // namespace sorrelby
