#include "core/calendar/CopyPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"
#include "tests/core/calendar/FakeSystemAgenda.h"

namespace sorrelby {
namespace copy_pass_test {

using CopyPass::Agreement;
using CopyPass::Base;
using CopyPass::Follow;
using CopyPass::Link;
using CopyPass::Links;
using CopyPass::Moment;
using CopyPass::Report;
using testing::FakeSystemAgenda;
using Calls = std::vector<std::string>;
using Pending = std::map<std::string, std::string>;

const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 3, 10);
CalendarDate day(int offset) { return today.adding(offset); }

const std::string earlier = "2026-03-01T08:00:00.000Z";
const std::string later = "2026-03-05T08:00:00.000Z";

Event timed(std::string id, CalendarDate date, std::string time, std::optional<std::string> copyUid = std::nullopt) {
  Event event;
  event.id = std::move(id);
  event.title = "Lunch with Bea";
  event.startDate = date;
  event.startTime = time;
  event.endDate = date;
  event.endTime = "23:00";
  event.tz = "Europe/Paris";
  event.copyUid = std::move(copyUid);
  return event;
}

Event wholeDay(std::string id, CalendarDate date, std::optional<std::string> copyUid = std::nullopt) {
  Event event;
  event.id = std::move(id);
  event.title = "Holidays";
  event.allDay = true;
  event.startDate = date;
  event.endDate = date.adding(2);
  event.copyUid = std::move(copyUid);
  return event;
}

Base base(Event event, std::string updatedAt = earlier, std::optional<CalendarDate> bookedOn = std::nullopt) {
  return Base{std::move(event), std::move(updatedAt), bookedOn};
}

Agreement agreed(Moment moment) { return Agreement{moment, moment}; }

FakeSystemAgenda::Stored stored(std::string uid, CalendarDate date, std::optional<std::string> time,
                                std::string modifiedAt = earlier) {
  return FakeSystemAgenda::Stored{std::move(uid), "cal", date, std::move(time), std::move(modifiedAt), "copy"};
}

Report run(FakeSystemAgenda& agenda, const std::vector<Base>& bases, const Links& links = {},
           const Pending& pending = {}, CalendarDate on = today) {
  return CopyPass::run(agenda, bases, links, pending, on);
}

TEST(CopyPass, TouchesNothingItNeedNot) {
  FakeSystemAgenda agenda;
  EXPECT_EQ(run(agenda, {}), Report{});
  // A pending id without a base, and a base that is not pending and has neither a
  // link nor a copy uid.
  const Report report = run(agenda, {base(timed("e2", day(1), "09:30"))}, {}, {{"e1", "cal"}});
  EXPECT_EQ(report, Report{});
  EXPECT_EQ(agenda.calls, Calls{});
}

TEST(CopyPass, WritesFindsOrMovesThePendingCopies) {
  FakeSystemAgenda agenda;
  const std::string there = agenda.addCopy(stored("uid-e2", day(2), "10:00"));
  const std::string elsewhere = agenda.addCopy(stored("uid-e3", day(1), "08:00"));
  const Moment e1{day(1), "09:30"};
  const Moment e2{day(2), "10:00"};
  const Moment e3{day(3), std::nullopt};
  const Report report = run(agenda,
                            {base(timed("e1", e1.date, "09:30")), base(timed("e2", e2.date, "10:00", "uid-e2")),
                             base(wholeDay("e3", e3.date, "uid-e3"))},
                            {}, {{"e1", "cal"}, {"e2", "cal"}, {"e3", "cal"}});

  EXPECT_EQ(agenda.calls, (Calls{"writeCopy(e1, cal)", "findCopy(-, uid-e2, -)", "findCopy(-, uid-e3, -)",
                                 "moveCopy(local-2, 2026-03-13, -)"}));
  EXPECT_EQ(report.links, (Links{{"e1", Link{"local-3", "cal", "uid-3", agreed(e1), std::nullopt}},
                                 {"e2", Link{there, "cal", "uid-e2", agreed(e2), std::nullopt}},
                                 {"e3", Link{elsewhere, "cal", "uid-e3", agreed(e3), std::nullopt}}}));
  // Only the event whose copy uid changes.
  EXPECT_EQ(report.uids, (std::map<std::string, std::string>{{"e1", "uid-3"}}));
  EXPECT_TRUE(report.follows.empty());
  EXPECT_TRUE(report.unwritten.empty());
  EXPECT_EQ(agenda.copies.at(elsewhere).date, e3.date);
  EXPECT_EQ(agenda.copies.at(elsewhere).time, std::nullopt);
}

TEST(CopyPass, ACopyThatCannotBeMovedIsReplacedAndTheOldOneRemoved) {
  const Moment moment{day(2), "09:30"};
  const Event event = timed("e1", moment.date, "09:30", "uid-old");
  const Links before = {{"e1", Link{"local-1", "cal", "uid-old", agreed(Moment{day(1), "09:30"}), std::nullopt}}};
  {
    FakeSystemAgenda agenda;
    agenda.addCopy(stored("uid-old", day(1), "09:30"));
    agenda.failMoves = true;
    const Report report = run(agenda, {base(event)}, before, {{"e1", "cal"}});
    EXPECT_EQ(agenda.calls, (Calls{"findCopy(local-1, uid-old, cal)", "moveCopy(local-1, 2026-03-12, 09:30)",
                                   "writeCopy(e1, cal)", "removeCopy(local-1)"}));
    EXPECT_EQ(report.links, (Links{{"e1", Link{"local-2", "cal", "uid-2", agreed(moment), std::nullopt}}}));
    EXPECT_EQ(report.uids, (std::map<std::string, std::string>{{"e1", "uid-2"}}));
    EXPECT_EQ(agenda.copies.size(), 1u);
    EXPECT_TRUE(agenda.copies.contains("local-2"));
  }
  {
    // Nothing written: the old copy and its link stay, and the event waits to be pending again.
    FakeSystemAgenda agenda;
    agenda.addCopy(stored("uid-old", day(1), "09:30"));
    agenda.failMoves = true;
    agenda.failWrites = true;
    const Report report = run(agenda, {base(event)}, before, {{"e1", "cal"}});
    EXPECT_EQ(agenda.calls,
              (Calls{"findCopy(local-1, uid-old, cal)", "moveCopy(local-1, 2026-03-12, 09:30)", "writeCopy(e1, cal)"}));
    EXPECT_EQ(report.links, before);
    EXPECT_EQ(report.unwritten, Calls{"e1"});
    EXPECT_TRUE(report.uids.empty());
    EXPECT_TRUE(agenda.copies.contains("local-1"));
  }
}

TEST(CopyPass, AnUnwrittenCopyGetsNoLinkAndNoSecondLook) {
  FakeSystemAgenda agenda;
  agenda.failWrites = true;
  const Report report = run(agenda, {base(timed("e1", day(1), "09:30", "uid-gone"))}, {}, {{"e1", "cal"}});
  EXPECT_EQ(agenda.calls, (Calls{"findCopy(-, uid-gone, -)", "writeCopy(e1, cal)"}));
  EXPECT_EQ(report, (Report{{}, {}, {}, {"e1"}}));
}

TEST(CopyPass, LinksTheFoundCopyOfAnEventWithACopyUid) {
  const Moment moment{day(2), "09:30"};
  const Moment moved{day(4), "11:00"};
  struct Case {
    const char* name;
    FakeSystemAgenda::Stored copy;
    Calls calls;
    std::optional<Agreement> last;
    std::vector<Follow> follows;
  };
  const Case cases[] = {
      {"on the event's moment: the agreement", stored("uid-1", moment.date, moment.time), {}, agreed(moment), {}},
      {"elsewhere and changed later than the event: the event follows",
       stored("uid-1", moved.date, moved.time, later),
       {},
       std::nullopt,
       {Follow::of(Follow::Kind::moveBase, "e1", moved)}},
      {"elsewhere and older than the event: the copy follows",
       stored("uid-1", moved.date, moved.time, "2026-02-01T08:00:00.000Z"),
       {"moveCopy(local-1, 2026-03-12, 09:30)"},
       agreed(moment),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystemAgenda agenda;
    agenda.addCopy(c.copy);
    const Report report = run(agenda, {base(timed("e1", moment.date, "09:30", "uid-1"))});
    Calls calls = {"findCopy(-, uid-1, -)"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(agenda.calls, calls);
    EXPECT_EQ(report.links, (Links{{"e1", Link{"local-1", "cal", "uid-1", c.last, std::nullopt}}}));
    EXPECT_EQ(report.follows, c.follows);
    EXPECT_TRUE(report.uids.empty());
  }
}

TEST(CopyPass, AMoveInTheCalendarMovesTheEventAndIsAgreedOnTheNextPass) {
  const Moment moment{day(2), "09:30"};
  const Moment moved{day(5), "14:00"};
  FakeSystemAgenda agenda;
  agenda.addCopy(stored("uid-1", moment.date, moment.time));
  Links links = {{"e1", Link{"local-1", "cal", "uid-1", agreed(moment), std::nullopt}}};
  agenda.userMoves("local-1", moved.date, moved.time, later);

  const Report first = run(agenda, {base(timed("e1", moment.date, "09:30", "uid-1"))}, links);
  EXPECT_EQ(first.follows, std::vector<Follow>{Follow::of(Follow::Kind::moveBase, "e1", moved)});
  EXPECT_EQ(first.links, links) << "the agreement waits until both sides show the move";

  // The caller moves its event, as a stamped edit.
  agenda.calls.clear();
  const Report second =
      run(agenda, {base(timed("e1", moved.date, "14:00", "uid-1"), "2026-03-06T08:00:00.000Z")}, first.links);
  EXPECT_EQ(agenda.calls, Calls{"findCopy(local-1, uid-1, cal)"});
  EXPECT_EQ(second, (Report{{{"e1", Link{"local-1", "cal", "uid-1", agreed(moved), std::nullopt}}}, {}, {}, {}}));
}

TEST(CopyPass, AnEditInTheProgramMovesTheCopyAndAFailedMoveKeepsTheAgreement) {
  const Moment moment{day(2), "09:30"};
  const Moment edited{day(3), std::nullopt};
  const Links links = {{"e1", Link{"local-1", "cal", "uid-1", agreed(moment), std::nullopt}}};
  for (const bool moves : {true, false}) {
    SCOPED_TRACE(moves ? "moved" : "move refused");
    FakeSystemAgenda agenda;
    agenda.addCopy(stored("uid-1", moment.date, moment.time, later));
    agenda.failMoves = !moves;
    const Report report = run(agenda, {base(wholeDay("e1", edited.date, "uid-1"))}, links);
    EXPECT_EQ(agenda.calls, (Calls{"findCopy(local-1, uid-1, cal)", "moveCopy(local-1, 2026-03-13, -)"}));
    EXPECT_EQ(report.links.at("e1").last, moves ? agreed(edited) : agreed(moment));
    EXPECT_TRUE(report.follows.empty());
  }
}

TEST(CopyPass, ADeletionInTheCalendarDeletesTheEventThenWaitsForTheCopy) {
  const Moment moment{day(2), "09:30"};
  const Event event = timed("e1", moment.date, "09:30", "uid-1");
  FakeSystemAgenda agenda;
  agenda.addCopy(stored("uid-1", moment.date, moment.time));
  const Link linked{"local-1", "cal", "uid-1", agreed(moment), std::nullopt};
  agenda.loseCopy("local-1");

  const Report first = run(agenda, {base(event)}, {{"e1", linked}});
  EXPECT_EQ(first.follows, std::vector<Follow>{Follow::of(Follow::Kind::deleteBase, "e1", std::nullopt)});
  EXPECT_EQ(first.links, (Links{{"e1", linked}}));

  // The caller deleted the event: the link waits until the agreed day has passed.
  const Report second = run(agenda, {}, first.links);
  const Link waiting{"local-1", "cal", "uid-1", std::nullopt, moment.date};
  EXPECT_EQ(second, (Report{{{"e1", waiting}}, {}, {}, {}}));

  // The copy comes back (an undo in the calendar application): bring the event back,
  // on every pass until the caller has done so, up to the waiting link's last day.
  agenda.addCopy(stored("uid-1", moment.date, "10:00"));
  for (const CalendarDate on : {today, moment.date}) {
    const Report again = run(agenda, {}, second.links, {}, on);
    EXPECT_EQ(again.follows,
              std::vector<Follow>{Follow::of(Follow::Kind::copyBack, "e1", Moment{moment.date, "10:00"})});
    EXPECT_EQ(again.links, second.links);
  }

  // The day after, the link goes without a look.
  agenda.calls.clear();
  EXPECT_EQ(run(agenda, {}, second.links, {}, moment.date.adding(1)), Report{});
  EXPECT_EQ(agenda.calls, Calls{});
}

TEST(CopyPass, TheLinkOfADeletedEventRemovesOnlyAnUnchangedCopy) {
  const Moment moment{day(2), "09:30"};
  const Link linked{"local-1", "cal", "uid-1", agreed(moment), std::nullopt};
  {
    FakeSystemAgenda agenda;
    agenda.addCopy(stored("uid-1", moment.date, moment.time));
    EXPECT_EQ(run(agenda, {}, {{"e1", linked}}), Report{});
    EXPECT_EQ(agenda.calls, (Calls{"findCopy(local-1, uid-1, cal)", "removeCopy(local-1)"}));
    EXPECT_TRUE(agenda.copies.empty());
  }
  {
    // Moved since: it stays in the calendar as an ordinary event.
    FakeSystemAgenda agenda;
    agenda.addCopy(stored("uid-1", day(3), moment.time));
    EXPECT_EQ(run(agenda, {}, {{"e1", linked}}), Report{});
    EXPECT_EQ(agenda.calls, Calls{"findCopy(local-1, uid-1, cal)"});
    EXPECT_EQ(agenda.copies.size(), 1u);
  }
  {
    // Neither event nor copy, with an agreement in the past or none at all.
    FakeSystemAgenda agenda;
    const Links links = {{"e1", Link{"local-1", "cal", "uid-1", agreed(Moment{day(-1), "09:30"}), std::nullopt}},
                         {"e2", Link{"local-2", "cal", "uid-2", std::nullopt, std::nullopt}}};
    EXPECT_EQ(run(agenda, {}, links), Report{});
  }
}

TEST(CopyPass, ACalendarThatCannotBeReadDeletesNothing) {
  const Moment moment{day(2), "09:30"};
  const Link linked{"local-1", "cal", "uid-1", agreed(moment), std::nullopt};
  FakeSystemAgenda agenda;
  agenda.addCopy(stored("uid-1", moment.date, moment.time));
  agenda.loseCalendar("cal");

  // The event stays.
  const Report withEvent = run(agenda, {base(timed("e1", moment.date, "09:30", "uid-1"))}, {{"e1", linked}});
  EXPECT_EQ(withEvent, (Report{{{"e1", linked}}, {}, {}, {}}));

  // An event deleted in the program keeps its link while the calendar cannot be read, so
  // that its copy is removed once it can, rather than taken for a vanished copy.
  const Report withoutEvent = run(agenda, {}, {{"e1", linked}});
  EXPECT_EQ(withoutEvent, (Report{{{"e1", linked}}, {}, {}, {}}));
  agenda.findCalendar("cal");
  agenda.calls.clear();
  EXPECT_EQ(run(agenda, {}, withoutEvent.links), Report{});
  EXPECT_EQ(agenda.calls, (Calls{"findCopy(local-1, uid-1, cal)", "removeCopy(local-1)"}));
}

TEST(CopyPass, CallsComeInAscendingIdOrder) {
  FakeSystemAgenda agenda;
  agenda.addCopy(stored("uid-a", day(1), "09:00"));
  agenda.addCopy(stored("uid-new", day(1), "09:00"));
  // The event's own copy uid comes first after the pending phase, the link's in it.
  const Links links = {{"b", Link{"local-9", "cal", "uid-old", std::nullopt, std::nullopt}},
                       {"d", Link{"local-9", "cal", "uid-old", std::nullopt, std::nullopt}},
                       {"z", Link{std::nullopt, "cal", "uid-z", std::nullopt, std::nullopt}}};
  const std::vector<Base> bases = {base(timed("d", day(1), "09:00", "uid-new")), base(timed("c", day(1), "09:00")),
                                   base(timed("b", day(1), "09:00", "uid-new")),
                                   base(timed("a", day(1), "09:00", "uid-a")),
                                   // A second base with an id met before: ignored.
                                   base(timed("a", day(6), "09:00", "uid-a"))};
  run(agenda, bases, links, {{"c", "cal"}, {"b", "cal"}});
  EXPECT_EQ(agenda.calls,
            (Calls{"findCopy(local-9, uid-old, cal)", "writeCopy(b, cal)", "writeCopy(c, cal)", "findCopy(-, uid-a, -)",
                   "findCopy(local-9, uid-new, cal)", "findCopy(-, uid-z, cal)"}));
}

TEST(CopyPass, JSONForms) {
  const Moment moment{day(2), "09:30"};
  const Links links = {{"e1", Link{"local-1", "cal", "uid-1", agreed(moment), std::nullopt}},
                       {"e2", Link{}},
                       {"e3", Link{std::nullopt, "cal", std::nullopt, std::nullopt, day(1)}}};
  const JSONValue json = toJSON(links);
  EXPECT_EQ(json.canonical(), R"({"e1":{"calendarId":"cal","last":{"booking":{"date":"2026-03-12","time":"09:30"},)"
                              R"("event":{"date":"2026-03-12","time":"09:30"}},"localId":"local-1","uid":"uid-1"},)"
                              R"("e2":{},"e3":{"calendarId":"cal","gone":"2026-03-11"}})");
  EXPECT_EQ(decodeAs<Links>(json), links);

  const Report report{links,
                      {{"e1", "uid-1"}},
                      {Follow::of(Follow::Kind::copyBack, "e3", Moment{day(1), std::nullopt}),
                       Follow::of(Follow::Kind::deleteBase, "e1", std::nullopt)},
                      {"e4"}};
  EXPECT_EQ(decodeAs<Report>(toJSON(report)), report);
  EXPECT_EQ(toJSON(report.follows[0]).canonical(), R"({"date":"2026-03-11","eventId":"e3","kind":"copyBack"})");
  EXPECT_THROW(decodeAs<Follow>(JSONValue::parse(R"({"kind":"moveCopy","eventId":"e1"})")), DecodingError);

  const CopyPass::Base withEvent = base(timed("e1", day(2), "09:30"), earlier, day(-2));
  EXPECT_EQ(decodeAs<CopyPass::Base>(toJSON(withEvent)), withEvent);
  const CopyPass::Found found{CopyPass::Copy{"local-1", std::nullopt, "cal", day(2), std::nullopt, later}, true};
  EXPECT_EQ(decodeAs<CopyPass::Found>(toJSON(found)), found);
  EXPECT_THROW(decodeAs<CopyPass::Written>(JSONValue::parse(R"({"localId":"local-1"})")), DecodingError);
}

}  // namespace copy_pass_test
}  // namespace sorrelby
