// The agenda's periods around the focus day: the week and the month grid, whether
// today is shown, stepping and opening a day, the week grid's hours, the
// demonstration week, and the projected windows of things with their cache.
//
// Weeks run from Monday to Sunday whatever the locale: the Monday of the week that
// holds day number d is d - ((d + 3) mod 7), day 0 (1970-01-01) being a Thursday.

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/KeptWork.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/values/WeekHours.h"
#include "core/values/Checked.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"
#include "platform/time/Clock.h"

namespace sorrelby {
namespace {

// Things that come back sooner than this are never projected.
constexpr std::int64_t shortestProjectedRhythmDays = 60;
constexpr std::int64_t projectionReachDays = 92;

CalendarDate mondayOf(CalendarDate day) { return day.adding(-floorMod(day.dayNumber() + 3, 7)); }

CalendarDate firstOfMonth(CalendarDate day) { return day.adding(1 - day.day()); }

bool sameMonth(CalendarDate a, CalendarDate b) {
  const CivilDay x = a.civil(), y = b.civil();
  return x.year == y.year && x.month == y.month;
}

// Whether the period of `mode` around `day` holds `today`.
bool periodHolds(AppModel::AgendaMode mode, CalendarDate day, CalendarDate today) {
  switch (mode) {
    case AppModel::AgendaMode::day:
      return day == today;
    case AppModel::AgendaMode::week:
      return mondayOf(day) == mondayOf(today);
    case AppModel::AgendaMode::month:
    case AppModel::AgendaMode::year:
      return sameMonth(day, today);
  }
  return false;
}

}  // namespace

void AppModel::observeToday() {
  connect(this, &AppModel::todayOverrideChanged, this, [this] {
    projectionDay_.reset();
    emit currentDayChanged();
  });
  const QPointer<AppModel> self(this);
  clockObservers_.push_back(clock_.observe(Clock::Event::dayChanged, [self] {
    if (AppModel* model = self.data()) {
      model->projectionDay_.reset();
      emit model->currentDayChanged();
    }
  }));
  for (const Clock::Event event : {Clock::Event::timeZoneChanged, Clock::Event::clockChanged, Clock::Event::woke}) {
    clockObservers_.push_back(clock_.observe(event, [self] {
      if (AppModel* model = self.data()) model->projectionDay_.reset();
    }));
  }
}

QString AppModel::todayText() const { return QString::fromStdString(today().description()); }

CalendarDate AppModel::dayInFocus() const { return focusDay_.value_or(today()); }

std::vector<CalendarDate> AppModel::weekDays() const {
  const CalendarDate monday = mondayOf(dayInFocus());
  std::vector<CalendarDate> days;
  days.reserve(7);
  for (int i = 0; i < 7; ++i) days.push_back(monday.adding(i));
  return days;
}

std::vector<CalendarDate> AppModel::monthGridDays() const {
  const CalendarDate first = firstOfMonth(dayInFocus());
  const std::int64_t offset = floorMod(first.dayNumber() + 3, 7);
  const CalendarDate gridStart = first.adding(-offset);
  const std::int64_t count = 7 * ((offset + CalendarDate::daysInMonth(first.year(), first.month()) + 6) / 7);
  std::vector<CalendarDate> days;
  days.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) days.push_back(gridStart.adding(i));
  return days;
}

std::string AppModel::title(AgendaMode mode) {
  switch (mode) {
    case AgendaMode::day:
      return localizedString("agenda.modeDay");
    case AgendaMode::week:
      return localizedString("agenda.modeWeek");
    case AgendaMode::month:
      return localizedString("agenda.modeMonth");
    case AgendaMode::year:
      return localizedString("agenda.modeYear");
  }
  return {};
}

bool AppModel::showsToday() const { return periodHolds(agendaMode_, dayInFocus(), today()); }

void AppModel::stepFocus(qint64 count) {
  const CalendarDate focus = dayInFocus();
  const CalendarDate first = firstOfMonth(focus);
  CalendarDate target = focus;
  try {
    switch (agendaMode_) {
      case AgendaMode::day:
        target = focus.adding(count);
        break;
      case AgendaMode::week:
        target = focus.adding(checkedMul(std::int64_t{7}, count));
        break;
      case AgendaMode::month:
        target = first.addingMonths(count);
        break;
      case AgendaMode::year:
        target = first.addingMonths(checkedMul(std::int64_t{12}, count));
        break;
    }
  } catch (const ArithmeticOverflow&) {
    return;  // no day is that far: the focus stays
  }
  // A year view keeps its month: following today would move it to today's month.
  if (agendaMode_ != AgendaMode::year && periodHolds(agendaMode_, target, today())) {
    setFocusDay(std::nullopt);
  } else {
    setFocusDay(target);
  }
}

void AppModel::openDay(CalendarDate day) {
  setFocusDay(day == today() ? std::nullopt : std::optional(day));
  setAgendaMode(AgendaMode::day);
}

const SlotRules& AppModel::slotRules() const noexcept { return calendar_.slotRules(); }

WeekHours AppModel::weekHours() const {
  if (const auto* stored = state_.settings.lookup(weekHoursSettingKey)) {
    try {
      WeekHours hours;
      fromJSON(JSONValue::parse(stored->value), hours);
      if (hours.isValid()) return hours;
    } catch (const std::exception&) {
      // A text that does not read falls back like a missing one.
    }
  }
  return slotRules().weekHours;
}

bool AppModel::showsDemoAgenda() const {
  if (agendaAccess_ == CalendarService::Access::granted) return false;
  // Every stored event must stand for an occurrence: by the occurrence's id, or as
  // its event. The grids ask once per day: the answer is kept for the state revision.
  // The occurrences are walked only for the few events not found by id, and the walk
  // stops once all are found.
  if (kept_->demoAgenda && kept_->demoAgenda->first == stateRevision_) return kept_->demoAgenda->second;
  std::set<std::string_view> unowned;
  for (const auto& [id, event] : state_.events) {
    if (!state_.occurrences.contains(id)) unowned.insert(id);
  }
  for (auto record = state_.occurrences.begin(); !unowned.empty() && record != state_.occurrences.end(); ++record) {
    if (const auto& eventId = record->second.value.occurrence.eventId) unowned.erase(*eventId);
  }
  kept_->demoAgenda.emplace(stateRevision_, unowned.empty());
  return unowned.empty();
}

namespace {

// The windows kept for a last day, or none where they are to be projected. A
// projection stops at its first window that opens after its last day: the windows up
// to an earlier day are the first of those up to a later one. A failed projection is
// made again for a nearer last day, which it may not reach.
std::optional<std::span<const ProjectedWindow>> keptWindows(const AppModelTypes::ProjectionCache::Windows& kept,
                                                            CalendarDate lastDay) {
  if (!kept.until || lastDay > *kept.until) return std::nullopt;
  if (kept.failed) return lastDay == *kept.until ? std::optional(std::span<const ProjectedWindow>()) : std::nullopt;
  const auto after = std::ranges::find_if(kept.list, [lastDay](const ProjectedWindow& w) { return w.from > lastDay; });
  return std::span<const ProjectedWindow>(kept.list.data(), static_cast<std::size_t>(after - kept.list.begin()));
}

}  // namespace

std::span<const ProjectedWindow> AppModel::projectedDays(const Tracker& tracker, CalendarDate lastDay) {
  if (isShortRhythm(tracker)) return {};
  // Windows kept for this revision and day need no cycle.
  ProjectionCache::Windows& kept = projectionOf(tracker.id);
  if (const auto windows = keptWindows(kept, lastDay)) return *windows;
  // The cycle read off the state in place: the thing's occurrences by their briefs,
  // none copied.
  const LocalDateTime moment = projectionMoment();
  const OccurrenceIndex::Range occurrences = state_.occurrenceRangeOf(tracker.id);
  const AnchorDays anchors = state_.anchorsOf(tracker.id);
  std::optional<Cycle> cycle;
  try {
    cycle = Engine::computeCycle(Engine::InPlaceInput{.today = moment.date(),
                                                      .tracker = tracker,
                                                      .occurrences = occurrences.briefs(),
                                                      .anchors = anchors,
                                                      .now = moment,
                                                      .tally = occurrences.tally()});
  } catch (const std::exception&) {
    return {};  // a thing the engine cannot count with projects nothing
  }
  return project(kept, tracker, *cycle, lastDay);
}

std::span<const ProjectedWindow> AppModel::projectedDays(const Tracker& tracker, const Cycle& cycle,
                                                         CalendarDate lastDay) {
  if (isShortRhythm(tracker)) return {};
  ProjectionCache::Windows& kept = projectionOf(tracker.id);
  if (const auto windows = keptWindows(kept, lastDay)) return *windows;
  return project(kept, tracker, cycle, lastDay);
}

AppModel::ProjectionCache::Windows& AppModel::projectionOf(const std::string& trackerId) {
  const CalendarDate day = projectionMoment().date();
  ProjectionCache& cache = projectionCache_;
  if (cache.revision != stateRevision_ || cache.today != day) {
    cache.revision = stateRevision_;
    cache.today = day;
    ++cache.generation;
    // Things deleted or no longer asked for: past twice the state's things, start over.
    if (cache.windows.size() > 2 * state_.trackers.size() + 64) cache.windows.clear();
  }
  ProjectionCache::Windows& kept = cache.windows[trackerId];
  if (kept.generation != cache.generation) {
    kept.generation = cache.generation;
    kept.until.reset();
    kept.failed = false;
  }
  return kept;
}

std::span<const ProjectedWindow> AppModel::project(ProjectionCache::Windows& kept, const Tracker& tracker,
                                                   const Cycle& cycle, CalendarDate lastDay) {
  // The windows of a cycle already worked out read the thing's rule alone, not its
  // records.
  const auto projectUntil = [&](CalendarDate until) {
    kept.until = until;
    kept.failed = false;
    try {
      kept.list = Engine::projectedWindows(tracker, cycle, until);
    } catch (const std::exception&) {
      kept.list.clear();  // a thing the engine cannot count with projects nothing
      kept.failed = true;
    }
  };
  // Projected a quarter further than asked: the weeks of a month grid, asked one after
  // the other, take the first windows of one projection.
  const CalendarDate reach =
      lastDay < Engine::lastComputableDay.adding(-projectionReachDays) ? lastDay.adding(projectionReachDays) : lastDay;
  projectUntil(reach);
  if (kept.failed && reach != lastDay) projectUntil(lastDay);
  return keptWindows(kept, lastDay).value_or(std::span<const ProjectedWindow>());
}

bool AppModel::isShortRhythm(const Tracker& tracker) {
  if (const auto* interval = tracker.rule.schedule.ifInterval()) {
    try {
      return interval->every.approxDays() < shortestProjectedRhythmDays;
    } catch (const ArithmeticOverflow&) {
      // Too long to count in days: far from short; the engine decides.
    }
  }
  return false;
}

LocalDateTime AppModel::projectionMoment() {
  // The agenda asks for every listed thing at each layout: today is read once per day,
  // and a cache holds one moment's windows: the moment of its first miss.
  if (!projectionDay_) projectionDay_ = today();
  if (!projectionInputs_ || projectionInputs_->now.date() != *projectionDay_ ||
      projectionCache_.revision != stateRevision_) {
    projectionInputs_ = ProjectionInputs{LocalDateTime(*projectionDay_, now().minutes())};
  }
  return projectionInputs_->now;
}

EngineInput AppModel::engineInput(const Tracker& tracker, LocalDateTime moment) const {
  EngineInput input;
  input.now = moment;
  input.today = input.now->date();
  input.tracker = tracker;
  input.occurrences = state_.occurrencesOf(tracker.id);
  input.anchors = state_.anchorsOf(tracker.id);
  return input;
}

void AppModel::openSettings(std::optional<SettingsTab> tab) { emit settingsOpened(tab); }

}  // namespace sorrelby
