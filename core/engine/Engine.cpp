#include "core/engine/Engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>

#include "core/engine/EngineConfig.h"
#include "core/engine/Guarded.h"
#include "core/engine/ListOrderKeys.h"
#include "core/text/Text.h"
#include "core/values/Checked.h"
#include "core/values/CoreError.h"

namespace sorrelby::Engine {
namespace {

// A thing's occurrences as the computation sees them: its own list as it came; its
// briefs, read in place; or, when some are dropped (closed by a completion) or one is
// replaced (an appointment presumed done), a list of pointers into the records or of
// briefs. Nothing copies the occurrences themselves. forEach hands each one either as
// an Occurrence or as an OccurrenceBrief: the walks read both alike (see the `...Of`
// readers below).
class History {
 public:
  explicit History(std::span<const Occurrence> list) : list_(list) {}
  explicit History(std::vector<const Occurrence*> pointers) : pointers_(std::move(pointers)), kind_(Kind::pointers) {}
  explicit History(std::span<const OccurrenceBrief> briefs) : briefs_(briefs), kind_(Kind::briefs) {}
  explicit History(std::vector<OccurrenceBrief> briefs) : ownBriefs_(std::move(briefs)), kind_(Kind::ownBriefs) {}

  template <class F>
  void forEach(F&& f) const {
    switch (kind_) {
      case Kind::pointers:
        for (const Occurrence* o : pointers_) f(*o);
        return;
      case Kind::briefs:
        for (const OccurrenceBrief& b : briefs_) f(b);
        return;
      case Kind::ownBriefs:
        for (const OccurrenceBrief& b : ownBriefs_) f(b);
        return;
      case Kind::list: break;
    }
    // A listing computes every thing in turn, and a long history is read from
    // memory rather than from the caches: an occurrence is some 500 bytes, of
    // which a walk reads the outcome (with the completion day beside it) and
    // `closes`, two lines far apart. Asking for them a few occurrences ahead lets
    // the reads overlap instead of waiting one after another.
    constexpr std::size_t ahead = 8;
    const std::size_t n = list_.size();
    const auto prefetch = [this](std::size_t i) {
      __builtin_prefetch(&list_[i].outcome);
      __builtin_prefetch(&list_[i].closes);
    };
    for (std::size_t i = 0; i < std::min(n, ahead); ++i) prefetch(i);
    for (std::size_t i = 0; i < n; ++i) {
      if (i + ahead < n) prefetch(i + ahead);
      f(list_[i]);
    }
  }

  bool readsBriefs() const noexcept { return kind_ == Kind::briefs || kind_ == Kind::ownBriefs; }

  // The records, for a history of records.
  std::vector<const Occurrence*> pointers() const {
    if (kind_ == Kind::pointers) return pointers_;
    std::vector<const Occurrence*> all;
    all.reserve(list_.size());
    for (const Occurrence& o : list_) all.push_back(&o);
    return all;
  }

  // The briefs side by side, for a history of briefs.
  std::optional<std::span<const OccurrenceBrief>> briefSpan() const noexcept {
    if (kind_ == Kind::briefs) return briefs_;
    if (kind_ == Kind::ownBriefs) return std::span<const OccurrenceBrief>(ownBriefs_);
    return std::nullopt;
  }

  // The briefs, for a history of briefs.
  std::vector<OccurrenceBrief> briefs() const {
    if (kind_ == Kind::ownBriefs) return ownBriefs_;
    return std::vector<OccurrenceBrief>(briefs_.begin(), briefs_.end());
  }

 private:
  enum class Kind { list, pointers, briefs, ownBriefs };
  std::span<const Occurrence> list_;
  std::vector<const Occurrence*> pointers_;
  std::span<const OccurrenceBrief> briefs_;
  std::vector<OccurrenceBrief> ownBriefs_;
  Kind kind_ = Kind::list;
};

// The fields the walks read, alike from a record and from a brief.
const std::optional<Outcome>& outcomeOf(const Occurrence& o) { return o.outcome; }
std::optional<Outcome> outcomeOf(const OccurrenceBrief& b) { return b.outcome(); }
OptionalDate completedOnOf(const Occurrence& o) { return o.completedOn; }
std::optional<CalendarDate> completedOnOf(const OccurrenceBrief& b) { return b.completedOn(); }
OptionalDate dueDateOf(const Occurrence& o) { return o.dueDate; }
std::optional<CalendarDate> dueDateOf(const OccurrenceBrief& b) { return b.dueDate(); }
OptionalDate anchorValueOf(const Occurrence& o) { return o.anchorValue; }
std::optional<CalendarDate> anchorValueOf(const OccurrenceBrief& b) { return b.anchorValue(); }
bool closesAnotherOf(const Occurrence& o) { return o.closes.has_value(); }
bool closesAnotherOf(const OccurrenceBrief& b) { return b.closesAnother(); }
const Occurrence& recordOf(const Occurrence& o) { return o; }
const Occurrence& recordOf(const OccurrenceBrief& b) { return b.record(); }

// The days the computation works with: years 1 to 9999, the days of four-digit years. A
// stored lead time, wait or span that puts a day of the plan beyond them is refused rather
// than handed to the lists, the agenda and the reminders, which count with and print these days.
CalendarDate computable(CalendarDate day) {
  if (!isComputable(day)) {
    throw EngineError::invalidState("a day of the plan lies beyond the years 1 to 9999");
  }
  return day;
}

CalendarDate minusDays(CalendarDate day, std::int64_t days) {
  return computable(CalendarDate(checkedSub(day.dayNumber(), days)));
}

void keepLatest(OptionalDate& latest, OptionalDate day) {
  if (day && (!latest || *day > *latest)) latest = day;
}

// What the computation needs to know of a thing's occurrences, gathered in one pass: the
// lists are long and recomputed on every change, so each occurrence is read once. Besides
// the tally, whether some done occurrence belongs to the anchor day asked about.
struct Summary : BriefTally {
  bool servedAnchor = false;
};

// Adds one occurrence, record or brief, to the summary.
struct Summing {
  Summary& s;
  const std::optional<CalendarDate>& anchorDay;

  template <class Item>
  void operator()(const Item& o) const {
    const std::optional<Outcome> outcome = outcomeOf(o);
    if (!outcome) {
      if (s.openCount++ == 0) {
        const Occurrence& record = recordOf(o);
        s.open = &record;
        s.openBookmarked = record.bookmarkedOn.has_value();
        s.openAppointmentDate = record.appointmentDate;
        s.openSnoozedUntil = record.snoozedUntil;
      }
      return;
    }
    switch (*outcome) {
      case Outcome::done: {
        s.anyDone = true;
        s.closesAnother |= closesAnotherOf(o);
        s.servedAnchor |= anchorDay && anchorValueOf(o) == anchorDay;
        const std::optional<CalendarDate> completedOn = completedOnOf(o);
        keepLatest(s.lastDoneOn, completedOn);
        keepLatest(s.lastClosing, completedOn);
        break;
      }
      case Outcome::skipped: keepLatest(s.lastClosing, dueDateOf(o)); break;
      case Outcome::missed: break;
    }
  }
};

// The summary from the briefs' day numbers, without building a date for each: a
// listing sums every occurrence of every thing. A wide brief is summed as a record.
Summary summarizeBriefs(std::span<const OccurrenceBrief> briefs, const std::optional<CalendarDate>& anchorDay) {
  Summary s;
  const Summing sum{s, anchorDay};
  constexpr std::int64_t none = std::numeric_limits<std::int64_t>::min();
  std::int64_t lastDone = none, lastClosing = none;
  const std::int64_t anchor = anchorDay ? anchorDay->dayNumber() : 0;
  bool wide = false;
  // A closing day into the latest ones kept, most recent first.
  const auto keepClosing = [&s](std::int32_t day) {
    std::size_t kept = std::min<std::size_t>(s.closingCount, BriefTally::keptClosings);
    if (s.closingCount < std::numeric_limits<std::uint8_t>::max()) ++s.closingCount;
    if (kept == BriefTally::keptClosings) {
      if (day <= s.latestClosings[kept - 1]) return;
      --kept;
    }
    std::size_t at = kept;
    for (; at > 0 && s.latestClosings[at - 1] < day; --at) s.latestClosings[at] = s.latestClosings[at - 1];
    s.latestClosings[at] = day;
  };
  for (const OccurrenceBrief& b : briefs) {
    if (b.isOpen() || b.isWide()) {
      wide = wide || b.isWide();
      sum(b);
      continue;
    }
    if (b.isDone()) {
      s.anyDone = true;
      s.closesAnother |= b.closesAnother();
      if (b.hasAnchorValue()) {
        const std::int32_t day = static_cast<std::int32_t>(b.anchorDay());
        s.servedAnchor |= anchorDay && day == anchor;
        s.firstDoneAnchor = s.anyDoneAnchor ? std::min(s.firstDoneAnchor, day) : day;
        s.lastDoneAnchor = s.anyDoneAnchor ? std::max(s.lastDoneAnchor, day) : day;
        s.anyDoneAnchor = true;
      }
      if (b.hasCompletedOn()) {
        lastDone = std::max(lastDone, b.completedDay());
        lastClosing = std::max(lastClosing, b.completedDay());
        keepClosing(static_cast<std::int32_t>(b.completedDay()));
      }
    } else if (b.isSkipped() && b.hasDueDate()) {
      lastClosing = std::max(lastClosing, b.dueDay());
      keepClosing(static_cast<std::int32_t>(b.dueDay()));
    }
  }
  if (lastDone != none) keepLatest(s.lastDoneOn, CalendarDate(lastDone));
  if (lastClosing != none) keepLatest(s.lastClosing, CalendarDate(lastClosing));
  if (wide) {
    // The days of a wide brief are read from its record: what is kept is left unsaid.
    s.closingCount = 0;
    std::fill(std::begin(s.latestClosings), std::end(s.latestClosings), 0);
    s.anyDoneAnchor = false;
    s.firstDoneAnchor = s.lastDoneAnchor = 0;
  } else {
    s.daysKept = true;
  }
  return s;
}

// Whether some done occurrence belongs to the anchor day `day`, when the kept days answer
// without the briefs: no done occurrence has an anchor day that far.
bool anchorUnservedByKeptDays(const BriefTally& tally, CalendarDate day) {
  if (!tally.daysKept) return false;
  if (!tally.anyDoneAnchor) return true;
  return day.dayNumber() < tally.firstDoneAnchor || day.dayNumber() > tally.lastDoneAnchor;
}

// The closing days on or after `first`, in ascending order, into `into` (room for
// BriefTally::keptClosings), when the kept days hold all of them; else none.
std::optional<std::size_t> keptClosingsFrom(const BriefTally& tally, std::int64_t first, std::int64_t* into) {
  if (!tally.daysKept) return std::nullopt;
  const std::size_t kept = std::min<std::size_t>(tally.closingCount, BriefTally::keptClosings);
  // Closings beyond the kept ones lie on or before the earliest kept: they count only from `first` on.
  if (tally.closingCount > kept && tally.latestClosings[kept - 1] >= first) return std::nullopt;
  std::size_t count = 0;
  for (std::size_t i = kept; i > 0; --i) {
    if (tally.latestClosings[i - 1] >= first) into[count++] = tally.latestClosings[i - 1];
  }
  return count;
}

// The summary of the briefs whose tally is `tally`: only whether a completion served the
// anchor day is read from the briefs.
Summary summaryOf(const BriefTally& tally, std::span<const OccurrenceBrief> briefs,
                  const std::optional<CalendarDate>& anchorDay) {
  Summary s;
  static_cast<BriefTally&>(s) = tally;
  if (anchorDay && tally.anyDone && !anchorUnservedByKeptDays(tally, *anchorDay)) {
    s.servedAnchor = std::any_of(briefs.begin(), briefs.end(),
                                 [&](const OccurrenceBrief& b) { return b.isDone() && b.anchorValue() == anchorDay; });
  }
  return s;
}

Summary summarize(const History& history, const std::optional<CalendarDate>& anchorDay) {
  if (const auto briefs = history.briefSpan()) return summarizeBriefs(*briefs, anchorDay);
  Summary s;
  history.forEach(Summing{s, anchorDay});
  return s;
}

// The occurrences that count: without the open ones that a done occurrence closes.
History counted(const History& history) {
  std::vector<std::string_view> closed;
  history.forEach([&](const auto& o) {
    if (outcomeOf(o) == Outcome::done && closesAnotherOf(o)) closed.push_back(*recordOf(o).closes);
  });
  std::sort(closed.begin(), closed.end());
  const auto kept = [&closed](const auto& o) {
    return !(!outcomeOf(o) && std::binary_search(closed.begin(), closed.end(), std::string_view(recordOf(o).id)));
  };
  if (history.readsBriefs()) {
    std::vector<OccurrenceBrief> briefs;
    history.forEach([&](const auto& o) {
      if (kept(o)) briefs.push_back(OccurrenceBrief(recordOf(o)));
    });
    return History(std::move(briefs));
  }
  std::vector<const Occurrence*> pointers;
  history.forEach([&](const auto& o) {
    if (kept(o)) pointers.push_back(&recordOf(o));
  });
  return History(std::move(pointers));
}

// The seasons of one season rule on one day, from last year's on: their first and last
// days, each made once. Every seasonal thing of a listing with that rule asks for the same
// few, and turning a year, month and day into a day is most of a season's window.
class SeasonYears {
 public:
  SeasonYears() = default;
  SeasonYears(MonthDay start, MonthDay end, CalendarDate today)
      : start_(start), end_(end), today_(today), firstYear_(checkedSub(today.year(), 1)),
        overNewYear_(end.month() < start.month() || (end.month() == start.month() && end.day() < start.day())) {}

  // Those of a listing's day, kept on this thread for the next thing of the same rule;
  // `today` is a computable day, so that no year of theirs overflows.
  static SeasonYears& of(MonthDay start, MonthDay end, CalendarDate today) {
    thread_local SeasonYears last;
    if (!last.made_ || last.start_ != start || last.end_ != end || last.today_ != today) {
      last = SeasonYears(start, end, today);
      last.made_ = true;
    }
    return last;
  }

  // The season that starts k years after last year.
  std::pair<CalendarDate, CalendarDate> season(std::int64_t k) {
    if (k < static_cast<std::int64_t>(kept)) {
      for (; filled_ <= static_cast<std::size_t>(k); ++filled_) {
        seasons_[filled_] = make(checkedAdd(firstYear_, static_cast<std::int64_t>(filled_)));
      }
      return seasons_[k];
    }
    return make(checkedAdd(firstYear_, k));
  }

 private:
  std::pair<CalendarDate, CalendarDate> make(std::int64_t year) const {
    return {start_.dateIn(year), end_.dateIn(overNewYear_ ? checkedAdd(year, 1) : year)};
  }

  static constexpr std::size_t kept = 4;
  MonthDay start_, end_;
  CalendarDate today_;
  std::int64_t firstYear_ = 0;
  bool overNewYear_ = false;
  bool made_ = false;
  std::size_t filled_ = 0;
  std::pair<CalendarDate, CalendarDate> seasons_[kept];
};

std::pair<CalendarDate, CalendarDate> seasonWindowOf(MonthDay start, MonthDay end, const History& history,
                                                     CalendarDate today, const BriefTally* tally = nullptr) {
  // The seasons of a computable day are shared with the other things of the rule; those
  // of another day are made here alone.
  SeasonYears own;
  SeasonYears& seasons =
      isComputable(today) ? SeasonYears::of(start, end, today) : (own = SeasonYears(start, end, today));
  // The seasons are looked at from last year's on: a closing day before its start
  // answers for none of them, and is left out.
  const CalendarDate firstStart = seasons.season(0).first;
  // The closing days' numbers, on the stack (left unset until used) for a history of usual length.
  std::int64_t few[16];
  std::size_t count = 0;
  std::vector<std::int64_t> many;
  const std::int64_t first = firstStart.dayNumber();
  const auto keep = [&](std::int64_t day) {
    if (day < first) return;
    if (count < std::size(few)) {
      few[count++] = day;
      return;
    }
    if (many.empty()) many.assign(std::begin(few), std::end(few));
    many.push_back(day);
  };
  const auto keepClosing = [&](const auto& o) {
    const std::optional<Outcome> outcome = outcomeOf(o);
    const std::optional<CalendarDate> day = outcome == Outcome::done      ? completedOnOf(o)
                                            : outcome == Outcome::skipped ? dueDateOf(o)
                                                                          : std::nullopt;
    if (day) keep(day->dayNumber());
  };
  static_assert(BriefTally::keptClosings <= std::size(few));
  if (const auto kept = tally != nullptr ? keptClosingsFrom(*tally, first, few) : std::nullopt) {
    // The closing days kept with the tally, when they are all since the first season.
    count = *kept;
  } else if (const auto briefs = history.briefSpan()) {
    // Read as day numbers, as summarizeBriefs reads them; a wide brief as a record.
    for (const OccurrenceBrief& b : *briefs) {
      if (b.isWide()) {
        keepClosing(b);
      } else if (b.isDone()) {
        if (b.hasCompletedOn()) keep(b.completedDay());
      } else if (b.isSkipped() && b.hasDueDate()) {
        keep(b.dueDay());
      }
    }
  } else {
    history.forEach(keepClosing);
  }
  const std::span<std::int64_t> closingDays = many.empty() ? std::span<std::int64_t>(few, count)
                                                           : std::span<std::int64_t>(many);
  // Seasons of successive years follow one another without overlapping, so one walk
  // over the sorted closing days answers "was this season done?" for every season.
  std::sort(closingDays.begin(), closingDays.end());
  auto nextClosing = closingDays.begin();
  for (std::int64_t k = 0;; k = checkedAdd(k, 1)) {
    const auto [s, e] = seasons.season(k);
    nextClosing = std::lower_bound(nextClosing, closingDays.end(), s.dayNumber());
    const bool done = nextClosing != closingDays.end() && *nextClosing <= e.dayNumber();
    if (!done && !(e < today)) return {computable(s), computable(e)};
  }
}

void closeOnAppointmentDay(Occurrence& closed, const Occurrence& occurrence, const Tracker& tracker,
                           const AnchorDays& anchors) {
  closed.outcome = Outcome::done;
  closed.completedOn = occurrence.appointmentDate;
  closed.snoozedUntil.reset();
  if (const auto* anchor = tracker.rule.schedule.ifAnchor()) {
    const auto found = anchors.find(anchor->key);
    closed.anchorValue = found != anchors.end() ? std::optional(found->second) : std::nullopt;
  }
}

Occurrence closingPassed(const Occurrence& occurrence, const Tracker& tracker, const AnchorDays& anchors) {
  Occurrence closed = occurrence;
  closeOnAppointmentDay(closed, occurrence, tracker, anchors);
  return closed;
}

// The same closing as the computation reads a closed occurrence (its outcome, its days and
// `closes`), without copying the texts it never reads: a passed appointment is presumed
// done on every listing, and a full copy of the occurrence was a good part of its cost.
Occurrence closingPassedForComputation(const Occurrence& occurrence, const Tracker& tracker,
                                       const AnchorDays& anchors) {
  Occurrence closed{.dueDate = occurrence.dueDate,
                    .bookedOn = occurrence.bookedOn,
                    .appointmentDate = occurrence.appointmentDate,
                    .anchorValue = occurrence.anchorValue,
                    .closes = occurrence.closes};
  closeOnAppointmentDay(closed, occurrence, tracker, anchors);
  return closed;
}

struct CyclePlan {
  std::optional<CalendarDate> dueDate;
  std::optional<CalendarDate> bookFrom;
  std::optional<CalendarDate> momentEnd;
  std::optional<CalendarDate> seasonStart;
  std::optional<CalendarDate> anchorValue;
  bool needsInput = false;
  bool ended = false;
  bool bookNow = false;
};

// What the computation reads besides the occurrences.
struct Context {
  const Tracker& tracker;
  const AnchorDays& anchors;
  // For an anchor thing, its anchor day when the user gave one.
  std::optional<CalendarDate> anchorDay;
  CalendarDate today;
  const std::optional<LocalDateTime>& now;
};

std::optional<CalendarDate> anchorDayOf(const Tracker& tracker, const AnchorDays& anchors) {
  if (const auto* anchor = tracker.rule.schedule.ifAnchor()) {
    if (const auto found = anchors.find(anchor->key); found != anchors.end()) return found->second;
  }
  return std::nullopt;
}

// The window of an interval, single or anchor cycle due on `due`.
void planWindow(CyclePlan& plan, CalendarDate due, std::optional<CalendarDate> last, std::int64_t lead,
                std::int64_t wait, bool task) {
  const CalendarDate natural = minusDays(due, lead);
  plan.dueDate = due;
  plan.bookNow = last && natural < *last;
  plan.bookFrom = plan.bookNow ? *last : natural;
  plan.momentEnd = task ? due : std::max(*plan.bookFrom, minusDays(due, wait));
}

CyclePlan cyclePlan(const Context& ctx, const History& history, const Summary& summary, std::int64_t lead) {
  const Tracker& tracker = ctx.tracker;
  const std::optional<CalendarDate> last = summary.lastClosing;
  const std::int64_t wait = tracker.rule.typicalWaitDays;
  const bool task = tracker.rule.mode == Mode::task;
  CyclePlan plan;
  const auto& schedule = tracker.rule.schedule.value;
  if (const auto* interval = std::get_if<Schedule::Interval>(&schedule)) {
    CalendarDate due;
    if (last) {
      due = computable(last->adding(interval->every));
    } else if (const auto given = ctx.anchors.find(dueAnchorKey); given != ctx.anchors.end()) {
      due = given->second;
    } else {
      due = computable(tracker.startDate.adding(lead));
    }
    planWindow(plan, due, last, lead, wait, task);
  } else if (std::holds_alternative<Schedule::Once>(schedule)) {
    if (summary.anyDone) {
      plan.ended = true;
    } else {
      planWindow(plan, computable(tracker.startDate.adding(lead)), last, lead, wait, task);
    }
  } else if (const auto* anchor = std::get_if<Schedule::Anchor>(&schedule)) {
    if (!ctx.anchorDay) {
      plan.needsInput = true;
    } else if (summary.servedAnchor) {
      // The current anchor day has been served.
      (anchor->renew ? plan.needsInput : plan.ended) = true;
    } else {
      plan.anchorValue = ctx.anchorDay;
      planWindow(plan, computable(ctx.anchorDay->adding(anchor->offset)), last, lead, wait, task);
    }
  } else if (const auto* seasonal = std::get_if<Schedule::Seasonal>(&schedule)) {
    // The summary of a history of briefs keeps its latest closing days.
    const auto [s, e] = seasonWindowOf(seasonal->start, seasonal->end, history, ctx.today,
                                       history.readsBriefs() ? &summary : nullptr);
    plan.dueDate = e;
    plan.seasonStart = s;
    CalendarDate bookFrom = minusDays(s, wait);
    if (last && *last > bookFrom) bookFrom = *last;
    plan.bookFrom = bookFrom;
    plan.momentEnd = task ? e : std::max(bookFrom, minusDays(e, wait));
  }
  return plan;
}

Status cycleStatus(const Tracker& tracker, const Summary& summary, const CyclePlan& plan, CalendarDate today) {
  if (plan.ended && summary.open == nullptr) return Status::ended;
  if (tracker.state == TrackerState::paused) return Status::paused;
  if (summary.open != nullptr && summary.openAppointmentDate) return Status::booked;
  if (plan.bookFrom && today < *plan.bookFrom) return Status::scheduled;
  if (!plan.momentEnd || *plan.momentEnd < today) return Status::overdue;
  return tracker.rule.mode == Mode::task ? Status::toDo : Status::toBook;
}

bool asksForAction(Status status) {
  return status == Status::toBook || status == Status::toDo || status == Status::overdue;
}

Urgency urgencyIn(std::int64_t days) {
  if (days <= 0) return Urgency::now;
  if (days <= EngineConfig::homeMonthDays) return Urgency::month;
  if (days <= EngineConfig::homeQuarterDays) return Urgency::quarter;
  return Urgency::later;
}

// The history with `closed` in the place of `open`.
History replacing(const History& history, const Occurrence& open, const Occurrence& closed) {
  if (history.readsBriefs()) {
    std::vector<OccurrenceBrief> briefs = history.briefs();
    for (OccurrenceBrief& b : briefs) {
      if (&b.record() == &open) b = OccurrenceBrief(closed);
    }
    return History(std::move(briefs));
  }
  std::vector<const Occurrence*> pointers = history.pointers();
  std::replace(pointers.begin(), pointers.end(), &open, &closed);
  return History(std::move(pointers));
}

Cycle cycleOf(const Context& ctx, const History& history, const Summary& summary);

// The cycle of the history with its open occurrence `open` closed on its appointment day.
Cycle cycleAfterClosing(const Context& ctx, const History& history, const Occurrence& open) {
  if (history.readsBriefs()) {
    // The closed occurrence's brief, made from the fields it keeps and the two it changes.
    const std::optional<CalendarDate> anchorValue =
        ctx.tracker.rule.schedule.ifAnchor() != nullptr ? ctx.anchorDay : std::optional<CalendarDate>(open.anchorValue);
    if (const auto closed = OccurrenceBrief::closedAsDone(open, open.appointmentDate, anchorValue)) {
      std::vector<OccurrenceBrief> briefs = history.briefs();
      for (OccurrenceBrief& b : briefs) {
        if (&b.record() == &open) b = *closed;
      }
      const History presumed(std::move(briefs));
      return cycleOf(ctx, presumed, summarize(presumed, ctx.anchorDay));
    }
  }
  const Occurrence closed = closingPassedForComputation(open, ctx.tracker, ctx.anchors);
  const History presumed = replacing(history, open, closed);
  return cycleOf(ctx, presumed, summarize(presumed, ctx.anchorDay));
}

// The cycle of a dismissed thing.
Cycle dismissedCycle(const Tracker& tracker, const Summary& summary) {
  Cycle dismissed(tracker.id, Status::dismissed);
  dismissed.lastDoneOn = summary.lastDoneOn;
  return dismissed;
}

// The cycle that follows the open appointment `open`, presumed done on its day.
Cycle presumedCycle(const Context& ctx, const History& history, const Occurrence& open, OptionalDate day) {
  Cycle r = cycleAfterClosing(ctx, history, open);
  r.presumedDone = true;
  r.presumedDoneOn = day;
  return r;
}

Cycle plannedCycle(const Context& ctx, const History& history, const Summary& summary, bool booked);

// The cycle of the occurrences that count, summarized. Each way out builds its cycle in
// the caller's place (one object per function), rather than moving a cycle of its own.
Cycle cycleOf(const Context& ctx, const History& history, const Summary& summary) {
  if (ctx.tracker.state == TrackerState::dismissed) return dismissedCycle(ctx.tracker, summary);
  if (summary.openCount > 1) throw EngineError::openOccurrenceExists();
  // The open occurrence's days come with the summary: its record is read when it is booked.
  const Occurrence* open = summary.open;
  const bool booked = open != nullptr && summary.openAppointmentDate;
  if (booked) {
    // The appointment's time and place are texts of their own, read below: asked for
    // together, their waits on memory overlap.
    if (open->appointmentTime) __builtin_prefetch(open->appointmentTime.operator->());
    if (open->appointmentPlace) __builtin_prefetch(open->appointmentPlace.operator->());
  }

  // A passed appointment is presumed done: the cycle is the one that follows it. With a
  // single open occurrence, the first open one whose appointment has passed is that one.
  // The new list needs no counting again: counting drops open occurrences only, and it has none.
  if (booked && isPast(*open, ctx.today, ctx.now)) {
    return presumedCycle(ctx, history, *open, summary.openAppointmentDate);
  }
  return plannedCycle(ctx, history, summary, booked);
}

// The cycle planned from the schedule, with the open occurrence (not a passed appointment) as it is.
Cycle plannedCycle(const Context& ctx, const History& history, const Summary& summary, bool booked) {
  const Tracker& tracker = ctx.tracker;
  const CalendarDate today = ctx.today;
  const Occurrence* open = summary.open;
  Cycle c(tracker.id, Status::scheduled);
  c.lastDoneOn = summary.lastDoneOn;
  const std::int64_t lead = leadTimeDays(tracker);
  c.leadTimeDays = lead;
  const CyclePlan plan = cyclePlan(ctx, history, summary, lead);
  if (plan.needsInput) {
    c.status = Status::needsInput;
    c.actionDate = today;
    c.urgency = Urgency::now;
    return c;
  }
  if (plan.ended && open == nullptr) {
    c.status = Status::ended;
    return c;
  }
  c.dueDate = plan.dueDate;
  c.bookFrom = plan.bookFrom;
  c.momentEnd = plan.momentEnd;
  c.seasonStart = plan.seasonStart;
  c.bookNow = plan.bookNow;
  if (open != nullptr) {
    if (booked) {
      c.appointmentDate = summary.openAppointmentDate;
      c.appointmentTime = open->appointmentTime;
      c.appointmentPlace = open->appointmentPlace;
    }
    c.snoozedUntil = summary.openSnoozedUntil;
    c.bookmarked = summary.openBookmarked;
  }
  c.status = cycleStatus(tracker, summary, plan, today);
  c.snoozed = asksForAction(c.status) && open != nullptr && summary.openSnoozedUntil &&
              today < *summary.openSnoozedUntil;

  switch (c.status) {
    case Status::dismissed:
    case Status::ended:
    case Status::paused: break;
    case Status::needsInput: c.actionDate = today; break;
    case Status::booked: c.actionDate = c.appointmentDate; break;
    case Status::scheduled: c.actionDate = c.bookFrom; break;
    case Status::toBook:
    case Status::toDo:
    case Status::overdue: c.actionDate = c.snoozed ? summary.openSnoozedUntil : today; break;
  }
  if (c.status == Status::overdue && !c.snoozed) {
    c.urgency = Urgency::late;
  } else if (c.actionDate) {
    c.urgency = urgencyIn(today.daysTo(*c.actionDate));
  }
  return c;
}

// The cycle of a thing's whole list: counted first when a completion closes another
// occurrence. `tally`, when given, is that of the list's briefs.
Cycle cycleOfList(const Context& ctx, const History& list, const BriefTally* tally = nullptr) {
  const auto briefs = list.briefSpan();
  const Summary summary =
      tally != nullptr && briefs ? summaryOf(*tally, *briefs, ctx.anchorDay) : summarize(list, ctx.anchorDay);
  if (!summary.closesAnother) return cycleOf(ctx, list, summary);
  const History counting = counted(list);
  return cycleOf(ctx, counting, summarize(counting, ctx.anchorDay));
}

// A text in the form the lists compare: canonically composed, so that byte order (UTF-8)
// is the order of Unicode scalar values. Most texts are composed already and not copied.
std::string_view comparable(std::string_view text, std::string& storage) { return Text::nfcView(text, storage); }

// The keys of the list order that are numbers, in one small value ordered as the lists
// are: bookmarked first, then by urgency (absent as later), then by due day (absent last).
struct ListRank {
  std::uint8_t group;  // bookmarked 0...4 by urgency, the others 5...9
  bool noDueDate;
  std::int64_t dueDay;  // 0 without a due day
  friend bool operator==(const ListRank&, const ListRank&) = default;
  friend auto operator<=>(const ListRank&, const ListRank&) = default;
};

ListRank listRank(const Cycle& cycle) {
  const auto urgency = static_cast<std::uint8_t>(cycle.urgency.value_or(Urgency::later));
  return {static_cast<std::uint8_t>((cycle.bookmarked ? 0 : 5) + urgency), !cycle.dueDate,
          cycle.dueDate ? cycle.dueDate->dayNumber() : 0};
}

// The texts of the list order: the person (contactId, else groupId, else empty), then the title.
struct ListTexts {
  std::string_view person;
  std::string_view title;
};

ListTexts listTexts(const Tracker& tracker, std::string& personStorage, std::string& titleStorage) {
  return {comparable(personKey(tracker), personStorage), comparable(tracker.title, titleStorage)};
}

bool textsBefore(const ListTexts& a, const ListTexts& b) {
  if (const int person = a.person.compare(b.person); person != 0) return person < 0;
  return a.title < b.title;
}

}  // namespace

namespace {

Cycle cycleOfThing(const Tracker& tracker, const AnchorDays& anchors, CalendarDate today,
                   const std::optional<LocalDateTime>& now, const History& occurrences,
                   const BriefTally* tally = nullptr) {
  // The tracker's lines and its id (an allocation of its own) are read after the
  // occurrences are walked: asked for first, they arrive during the walk.
  const auto* lines = reinterpret_cast<const char*>(&tracker);
  for (std::size_t line = 0; line < sizeof(Tracker); line += 64) __builtin_prefetch(lines + line);
  __builtin_prefetch(tracker.id.data());
  return guarded([&] {
    const Context ctx{tracker, anchors, anchorDayOf(tracker, anchors), today, now};
    return cycleOfList(ctx, occurrences, tally);
  });
}

}  // namespace

Cycle computeCycle(const EngineInput& input) {
  return cycleOfThing(input.tracker, input.anchors, input.today, input.now, History(input.occurrences));
}

Cycle computeCycle(const InPlaceInput& input) {
  return cycleOfThing(input.tracker, input.anchors, input.today, input.now, History(input.occurrences), input.tally);
}

BriefTally tally(std::span<const OccurrenceBrief> briefs) {
  return summarizeBriefs(briefs, std::nullopt);
}

namespace {

void prefetchBriefs(std::span<const OccurrenceBrief> briefs) noexcept {
  const auto* bytes = reinterpret_cast<const char*>(briefs.data());
  const std::size_t size = briefs.size_bytes();
  for (std::size_t line = 0; line < size; line += 64) __builtin_prefetch(bytes + line);
  if (size != 0) __builtin_prefetch(bytes + size - 1);
}

}  // namespace

void prefetch(const InPlaceInput& input, bool far) noexcept {
  const Tracker& tracker = input.tracker;
  if (far) {
    if (input.tally != nullptr) __builtin_prefetch(input.tally);
    // The lines of the id, the start day, the state, the rule and the lead time; not the texts.
    __builtin_prefetch(&tracker.id);
    __builtin_prefetch(&tracker.startDate);
    __builtin_prefetch(&tracker.rule.typicalWaitDays);
    __builtin_prefetch(&tracker.leadTimeDays);
    if (input.tally == nullptr) prefetchBriefs(input.occurrences);
    return;
  }
  __builtin_prefetch(tracker.id.data());
  if (input.tally == nullptr) {
    // The open occurrence is most often the last one: the walk reads its days.
    const auto found = std::find_if(input.occurrences.rbegin(), input.occurrences.rend(),
                                    [](const OccurrenceBrief& b) { return b.isOpen(); });
    if (found == input.occurrences.rend()) return;
    const Occurrence& open = found->record();
    __builtin_prefetch(&open.appointmentDate);
    __builtin_prefetch(&open.snoozedUntil);
    __builtin_prefetch(&open.bookmarkedOn);
    __builtin_prefetch(&open.closes);
    return;
  }
  const BriefTally& tally = *input.tally;
  // With a tally, the briefs are read for a count, a season or an anchor day that some
  // completion may have served, where the days the tally keeps do not tell.
  const Schedule& schedule = tracker.rule.schedule;
  const bool seasonal = schedule.ifSeasonal() != nullptr, anchor = schedule.ifAnchor() != nullptr;
  // Every first season starts at most two years before today: kept days all before that tell it.
  constexpr std::int64_t seasonsBack = 2 * 366;
  const bool seasonTold = tally.daysKept && (tally.closingCount <= BriefTally::keptClosings ||
                                             tally.latestClosings[BriefTally::keptClosings - 1] <
                                                 input.today.dayNumber() - seasonsBack);
  if (tally.closesAnother || (seasonal && !seasonTold) || (anchor && tally.anyDone && !tally.daysKept)) {
    prefetchBriefs(input.occurrences);
  }
  // Of the open occurrence, the tally holds the days: its record is read for a booking's time and place.
  if (tally.open == nullptr || !tally.openAppointmentDate) return;
  __builtin_prefetch(&tally.open->appointmentTime);
  __builtin_prefetch(&tally.open->appointmentPlace);
}

std::optional<Cycle> next(const EngineInput& input) {
  return guarded([&]() -> std::optional<Cycle> {
    std::vector<const Occurrence*> list = counted(History(input.occurrences)).pointers();
    const auto booked = std::find_if(list.begin(), list.end(),
                                     [](const Occurrence* o) { return o->isOpen() && o->appointmentDate; });
    if (booked == list.end()) return std::nullopt;
    const Occurrence closed = closingPassedForComputation(**booked, input.tracker, input.anchors);
    *booked = &closed;
    const Context ctx{input.tracker, input.anchors, anchorDayOf(input.tracker, input.anchors), input.today, input.now};
    Cycle r = cycleOfList(ctx, History(std::move(list)));
    if (r.status == Status::ended) return std::nullopt;
    return r;
  });
}

std::vector<Occurrence> counting(std::span<const Occurrence> occurrences) {
  std::vector<Occurrence> result;
  result.reserve(occurrences.size());
  counted(History(occurrences)).forEach([&](const auto& o) { result.push_back(recordOf(o)); });
  return result;
}

std::vector<const Occurrence*> counting(std::span<const Occurrence* const> occurrences) {
  return counted(History(std::vector<const Occurrence*>(occurrences.begin(), occurrences.end()))).pointers();
}

bool isPast(const Occurrence& occurrence, CalendarDate today, const std::optional<LocalDateTime>& now) {
  if (!occurrence.appointmentDate) return false;
  const CalendarDate day = *occurrence.appointmentDate;
  if (now && occurrence.appointmentTime) {
    // On another day than now's, a readable time answers as the day alone does: when
    // that is also the answer without a time, the time is not read.
    if (day != now->date() && (day < now->date()) == (day < today)) return day < today;
    if (const auto minutes = LocalDateTime::minutesOf(*occurrence.appointmentTime)) {
      return day == now->date() ? *minutes < now->minutes() : day < now->date();
    }
  }
  return day < today;
}

std::optional<std::size_t> passedAppointmentIndex(const EngineInput& input) {
  for (std::size_t i = 0; i < input.occurrences.size(); ++i) {
    const Occurrence& o = input.occurrences[i];
    if (o.isOpen() && o.appointmentDate && isPast(o, input.today, input.now)) return i;
  }
  return std::nullopt;
}

Occurrence closingPassedAppointment(const Occurrence& occurrence, const EngineInput& input) {
  return closingPassed(occurrence, input.tracker, input.anchors);
}

std::int64_t leadTimeDays(const Tracker& tracker) {
  if (tracker.leadTimeDays) return *tracker.leadTimeDays;
  return guarded([&] {
    std::int64_t margin = EngineConfig::bookingMarginDays;
    if (const auto* interval = tracker.rule.schedule.ifInterval()) {
      margin = std::min(interval->every.approxDays() / 2, EngineConfig::bookingMarginDays);
    }
    const std::int64_t lead = checkedAdd(tracker.rule.typicalWaitDays, margin);
    return std::clamp<std::int64_t>(lead, 0, EngineConfig::leadTimeMaxDays);
  });
}

std::optional<CalendarDate> lastClosingDay(std::span<const Occurrence> occurrences) {
  return summarize(History(occurrences), std::nullopt).lastClosing;
}

std::pair<CalendarDate, CalendarDate> seasonWindow(MonthDay start, MonthDay end,
                                                   std::span<const Occurrence> occurrences, CalendarDate today) {
  return guarded([&] { return seasonWindowOf(start, end, History(occurrences), today); });
}

bool thingOrder(const Tracker& aTracker, const Cycle& aCycle, const Tracker& bTracker, const Cycle& bCycle) {
  const ListRank a = listRank(aCycle), b = listRank(bCycle);
  if (a != b) return a < b;
  std::string storage[4];
  return textsBefore(listTexts(aTracker, storage[0], storage[1]), listTexts(bTracker, storage[2], storage[3]));
}

namespace {

// Dense ranks of the texts of many things, of which few are distinct (persons, titles):
// each distinct text is made comparable (composed) once, and equal comparable texts share
// a rank, so that the list order compares numbers. An open-addressing table of the
// distinct texts, grown with them: few texts keep it small, in the caches.
class TextRanks {
 public:
  // The text's place among the distinct texts as given; `text` must outlive this. `hash`,
  // its quickTextHash, only finds the place: a text given with another hash than an equal
  // one before takes a place of its own, and ranks() gives both places one rank.
  std::uint32_t place(std::string_view text, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    for (; slots_[slot] != none; slot = (slot + 1) & mask) {
      const std::uint32_t at = slots_[slot];
      if (hashes_[at] == hash && sameText(texts_[at], text)) return at;
    }
    const auto at = static_cast<std::uint32_t>(texts_.size());
    slots_[slot] = at;
    texts_.push_back(text);
    hashes_.push_back(hash);
    if (texts_.size() * 2 > slots_.size()) grow();
    return at;
  }

  // The rank of each place: comparable texts in byte order, equal ones with one rank.
  std::vector<std::uint32_t> ranks() const {
    std::vector<std::string> storage(texts_.size());
    std::vector<std::string_view> comparables;
    comparables.reserve(texts_.size());
    for (std::size_t i = 0; i < texts_.size(); ++i) comparables.push_back(comparable(texts_[i], storage[i]));
    std::vector<std::uint32_t> order(texts_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&comparables](std::uint32_t a, std::uint32_t b) { return comparables[a] < comparables[b]; });
    std::vector<std::uint32_t> ranks(texts_.size());
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (k > 0 && comparables[order[k]] != comparables[order[k - 1]]) ++rank;
      ranks[order[k]] = rank;
    }
    return ranks;
  }

 private:
  static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

  // Twice the slots, the texts placed again by their hashes.
  void grow() {
    slots_.assign(slots_.size() * 2, none);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = 0; at < hashes_.size(); ++at) {
      std::size_t slot = hashes_[at] & mask;
      while (slots_[slot] != none) slot = (slot + 1) & mask;
      slots_[slot] = static_cast<std::uint32_t>(at);
    }
  }

  std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(16, none);
  // The distinct texts by place, and their hashes.
  std::vector<std::string_view> texts_;
  std::vector<std::size_t> hashes_;
};

// A thing's keys of the list order as it is keyed: its place among the distinct persons
// and among the distinct titles, and its position.
struct Keyed {
  std::uint64_t key;
  std::uint32_t title;
  std::size_t position;
};

// The list order by a stable radix sort, when every key of a thing fits in one number of
// 64 bits, each key given just the bits its values span: group, no due day, due day (from
// the earliest), person's rank, title's rank. Equal numbers keep the things' order, as the
// comparison by position would. Nothing when they do not fit.
std::optional<std::vector<std::size_t>> radixListOrder(const std::vector<ListRank>& ranks,
                                                       const std::vector<Keyed>& keyed,
                                                       const std::vector<std::uint32_t>& personRanks,
                                                       const std::vector<std::uint32_t>& titleRanks) {
  const std::size_t count = keyed.size();
  if (count > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  std::int64_t firstDue = std::numeric_limits<std::int64_t>::max(), lastDue = std::numeric_limits<std::int64_t>::min();
  std::uint8_t lastGroup = 0;
  for (const ListRank& r : ranks) {
    lastGroup = std::max(lastGroup, r.group);
    if (r.noDueDate) continue;
    firstDue = std::min(firstDue, r.dueDay);
    lastDue = std::max(lastDue, r.dueDay);
  }
  if (firstDue > lastDue) firstDue = lastDue = 0;
  const auto widthOf = [](std::uint64_t largest) { return static_cast<unsigned>(std::bit_width(largest)); };
  const unsigned titleBits = widthOf(titleRanks.empty() ? 0 : titleRanks.size() - 1);
  const unsigned personBits = widthOf(personRanks.empty() ? 0 : personRanks.size() - 1);
  const unsigned dueBits = widthOf(static_cast<std::uint64_t>(lastDue - firstDue));
  const unsigned groupBits = widthOf(lastGroup);
  const unsigned bits = titleBits + personBits + dueBits + 1 + groupBits;
  if (bits > 64) return std::nullopt;
  struct Item {
    std::uint64_t key;
    std::uint32_t position;
  };
  std::vector<Item> items(count), spare(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Keyed& k = keyed[i];
    const ListRank& r = ranks[k.position];
    const std::uint64_t due = r.noDueDate ? 0 : static_cast<std::uint64_t>(r.dueDay - firstDue);
    std::uint64_t key = r.group;
    key = key << 1 | std::uint64_t{r.noDueDate};
    key = (key << dueBits) | due;
    key = (key << personBits) | personRanks[k.key];
    key = (key << titleBits) | titleRanks[k.title];
    items[i] = {key, static_cast<std::uint32_t>(k.position)};
  }
  // Least significant digit first, each pass a stable counting sort.
  constexpr unsigned widest = 11;
  const unsigned passes = (bits + widest - 1) / widest;
  const unsigned digitBits = passes == 0 ? 0 : (bits + passes - 1) / passes;
  std::vector<std::uint32_t> starts((std::size_t{1} << digitBits) + 1);
  for (unsigned pass = 0; pass < passes; ++pass) {
    const unsigned shift = pass * digitBits;
    const std::uint64_t mask = (std::uint64_t{1} << digitBits) - 1;
    std::fill(starts.begin(), starts.end(), 0u);
    for (const Item& item : items) ++starts[((item.key >> shift) & mask) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    for (const Item& item : items) spare[starts[(item.key >> shift) & mask]++] = item;
    items.swap(spare);
  }
  std::vector<std::size_t> order;
  order.reserve(count);
  for (const Item& item : items) order.push_back(item.position);
  return order;
}

}  // namespace

// The keys gathered, of a type private to this file.
struct ListOrderKeys::Keys {
  virtual ~Keys() = default;
};

namespace {

// The rank and the person's rank among the distinct persons in one number where the due
// days allow (they always do for days of the years 1 to 9999), then the title's rank
// among the distinct titles: every comparison is of numbers.
struct GatheredKeys final : ListOrderKeys::Keys {
  explicit GatheredKeys(std::size_t count) {
    ranks.reserve(count);
    keyed.reserve(count);
  }

  TextRanks persons, titles;
  std::vector<ListRank> ranks;
  std::vector<Keyed> keyed;
  bool packable = true;
};

constexpr std::int64_t dueDayBound = std::int64_t{1} << 26;

}  // namespace

ListOrderKeys::ListOrderKeys(std::size_t count) : keys_(std::make_unique<GatheredKeys>(count)) {}

ListOrderKeys::~ListOrderKeys() = default;

void ListOrderKeys::add(const Tracker& tracker, const Cycle& cycle) {
  add(tracker, cycle, quickTextHash(personKey(tracker)), quickTextHash(tracker.title));
}

void ListOrderKeys::add(const Tracker& tracker, const Cycle& cycle, std::size_t personHash, std::size_t titleHash) {
  GatheredKeys& k = static_cast<GatheredKeys&>(*keys_);
  const ListRank& rank = k.ranks.emplace_back(listRank(cycle));
  k.packable = k.packable && rank.dueDay > -dueDayBound && rank.dueDay < dueDayBound;
  k.keyed.push_back(
      {k.persons.place(personKey(tracker), personHash), k.titles.place(tracker.title, titleHash), k.keyed.size()});
}

std::vector<std::size_t> ListOrderKeys::order() {
  GatheredKeys& k = static_cast<GatheredKeys&>(*keys_);
  const std::size_t count = k.keyed.size();
  const std::vector<ListRank>& ranks = k.ranks;
  std::vector<Keyed>& keyed = k.keyed;
  const std::vector<std::uint32_t> personRanks = k.persons.ranks(), titleRanks = k.titles.ranks();
  if (k.packable) {
    if (auto order = radixListOrder(ranks, keyed, personRanks, titleRanks)) return std::move(*order);
    for (Keyed& key : keyed) {
      const ListRank& r = ranks[key.position];
      key.key = std::uint64_t{r.group} << 60 | std::uint64_t{r.noDueDate} << 59 |
                static_cast<std::uint64_t>(r.dueDay + dueDayBound) << 32 | personRanks[key.key];
    }
  } else {
    // Days too far apart for one number: the key holds the place in the order of the ranks.
    std::vector<std::size_t> byRank(count);
    std::iota(byRank.begin(), byRank.end(), std::size_t{0});
    std::stable_sort(byRank.begin(), byRank.end(), [&ranks](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    std::vector<std::uint64_t> rankPlace(count);
    for (std::size_t i = 0; i < count; ++i) {
      rankPlace[byRank[i]] = i > 0 && ranks[byRank[i]] == ranks[byRank[i - 1]] ? rankPlace[byRank[i - 1]] : i;
    }
    for (Keyed& key : keyed) key.key = rankPlace[key.position] << 32 | personRanks[key.key];
  }
  for (Keyed& key : keyed) key.title = titleRanks[key.title];
  // Equal keys keep the things' order, as a stable sort would.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.title != b.title) return a.title < b.title;
    return a.position < b.position;
  });
  std::vector<std::size_t> order;
  order.reserve(count);
  for (const Keyed& key : keyed) order.push_back(key.position);
  return order;
}

namespace {

// The positions 0..<count in list order, each thing keyed once: addAt(keys, i) keys the
// thing at i, thingAt(i) gives its tracker and cycle.
template <class ThingAt, class AddAt>
std::vector<std::size_t> keyedListOrder(std::size_t count, ThingAt thingAt, AddAt addAt) {
  ListOrderKeys keys(count);
  // The things lie all over memory, their titles elsewhere again: the lines read of each
  // are asked for some things ahead, the title's text (read through them) half as far.
  constexpr std::size_t ahead = 8;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 2 * ahead < count) {
      const auto& [later, laterCycle] = thingAt(i + 2 * ahead);
      __builtin_prefetch(&later.title);
      __builtin_prefetch(&later.contactId);
      __builtin_prefetch(&laterCycle.dueDate);
      __builtin_prefetch(&laterCycle.urgency);
    }
    if (i + ahead < count) __builtin_prefetch(thingAt(i + ahead).first.title.data());
    addAt(keys, i);
  }
  return keys.order();
}

}  // namespace

std::vector<std::size_t> listOrder(std::span<const ListedThing> things) {
  return keyedListOrder(
      things.size(),
      [things](std::size_t i) { return std::pair<const Tracker&, const Cycle&>(things[i].tracker, things[i].cycle); },
      [things](ListOrderKeys& keys, std::size_t i) {
        const ListedThing& thing = things[i];
        keys.add(thing.tracker, thing.cycle, thing.personHash, thing.titleHash);
      });
}

std::vector<TrackerAndCycle> sortedForList(std::vector<TrackerAndCycle> pairs) {
  // The positions are sorted, then the pairs moved into their places.
  const auto pairAt = [&pairs](std::size_t i) {
    return std::pair<const Tracker&, const Cycle&>(pairs[i].first, pairs[i].second);
  };
  const std::vector<std::size_t> order = keyedListOrder(pairs.size(), pairAt, [&pairs](ListOrderKeys& keys, std::size_t i) {
    keys.add(pairs[i].first, pairs[i].second);
  });
  std::vector<TrackerAndCycle> sorted;
  sorted.reserve(pairs.size());
  for (std::size_t i : order) sorted.push_back(std::move(pairs[i]));
  return sorted;
}

}  // namespace sorrelby::Engine
