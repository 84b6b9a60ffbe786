#include "core/engine/Action.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

// ---------------------------------------------------------------------------
// SnoozePeriod

std::string_view rawText(SnoozePeriod period) noexcept {
  switch (period) {
    case SnoozePeriod::week: return "week";
    case SnoozePeriod::month: return "month";
  }
  return "week";
}

std::optional<SnoozePeriod> snoozePeriodFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {SnoozePeriod::week, SnoozePeriod::month});
}

CalendarDate until(SnoozePeriod period, CalendarDate from) {
  switch (period) {
    case SnoozePeriod::week: return from.adding(7);
    case SnoozePeriod::month: return from.addingMonths(1);
  }
  return from.adding(7);
}

JSONValue toJSON(SnoozePeriod period) { return JSONValue(rawText(period)); }

void fromJSON(const JSONValue& json, SnoozePeriod& out) {
  out = detail::decodeRawText(json, &snoozePeriodFromRawText, "snooze period");
}

// ---------------------------------------------------------------------------
// Action JSON

std::string_view rawText(Action::Kind kind) noexcept {
  switch (kind) {
    case Action::Kind::book: return "book";
    case Action::Kind::reschedule: return "reschedule";
    case Action::Kind::complete: return "complete";
    case Action::Kind::snooze: return "snooze";
    case Action::Kind::bookmark: return "bookmark";
    case Action::Kind::notDone: return "notDone";
    case Action::Kind::editCompletion: return "editCompletion";
    case Action::Kind::addPastCompletion: return "addPastCompletion";
    case Action::Kind::setLastTime: return "setLastTime";
    case Action::Kind::cancelAppointment: return "cancelAppointment";
    case Action::Kind::skipCycle: return "skipCycle";
  }
  return "book";
}

namespace {

constexpr Action::Kind allActionKinds[] = {
    Action::Kind::book,           Action::Kind::reschedule,        Action::Kind::complete,
    Action::Kind::snooze,         Action::Kind::bookmark,          Action::Kind::notDone,
    Action::Kind::editCompletion, Action::Kind::addPastCompletion, Action::Kind::setLastTime,
    Action::Kind::cancelAppointment, Action::Kind::skipCycle,
};

void putFields(JSONObject& o, const Action::Book& a) {
  put(o, "appointmentDate", a.appointmentDate);
  put(o, "appointmentTime", a.appointmentTime);
  put(o, "place", a.place);
  put(o, "bookedOn", a.bookedOn);
  if (a.atExit) put(o, "atExit", true);
}
void putFields(JSONObject& o, const Action::Reschedule& a) {
  put(o, "appointmentDate", a.appointmentDate);
  put(o, "appointmentTime", a.appointmentTime);
}
void putFields(JSONObject& o, const Action::Complete& a) {
  put(o, "completedOn", a.completedOn);
  put(o, "time", a.time);
}
void putFields(JSONObject& o, const Action::Snooze& a) { put(o, "period", a.period); }
void putFields(JSONObject& o, const Action::Bookmark& a) { put(o, "on", a.on); }
void putFields(JSONObject& o, const Action::NotDone& a) { put(o, "occurrenceId", a.occurrenceId); }
void putFields(JSONObject& o, const Action::EditCompletion& a) {
  put(o, "occurrenceId", a.occurrenceId);
  put(o, "completedOn", a.completedOn);
  put(o, "time", a.time);
}
void putFields(JSONObject& o, const Action::AddPastCompletion& a) { put(o, "completedOn", a.completedOn); }
void putFields(JSONObject& o, const Action::SetLastTime& a) { put(o, "completedOn", a.completedOn); }
void putFields(JSONObject&, const Action::CancelAppointment&) {}
void putFields(JSONObject&, const Action::SkipCycle&) {}

Action::Value readFields(Action::Kind kind, const JSONObject& o) {
  using K = Action::Kind;
  switch (kind) {
    case K::book:
      return Action::Book{required<CalendarDate>(o, "appointmentDate"), optional<std::string>(o, "appointmentTime"),
                          optional<std::string>(o, "place"), optional<CalendarDate>(o, "bookedOn"),
                          optional<bool>(o, "atExit").value_or(false)};
    case K::reschedule:
      return Action::Reschedule{required<CalendarDate>(o, "appointmentDate"),
                                optional<std::string>(o, "appointmentTime")};
    case K::complete:
      return Action::Complete{optional<CalendarDate>(o, "completedOn"), optional<std::string>(o, "time")};
    case K::snooze: return Action::Snooze{required<SnoozePeriod>(o, "period")};
    case K::bookmark: return Action::Bookmark{required<bool>(o, "on")};
    case K::notDone: return Action::NotDone{optional<std::string>(o, "occurrenceId")};
    case K::editCompletion:
      return Action::EditCompletion{required<std::string>(o, "occurrenceId"), required<CalendarDate>(o, "completedOn"),
                                    optional<std::string>(o, "time")};
    case K::addPastCompletion: return Action::AddPastCompletion{required<CalendarDate>(o, "completedOn")};
    case K::setLastTime: return Action::SetLastTime{required<CalendarDate>(o, "completedOn")};
    case K::cancelAppointment: return Action::CancelAppointment{};
    case K::skipCycle: return Action::SkipCycle{};
  }
  return Action::CancelAppointment{};
}

}  // namespace

JSONValue toJSON(const Action& action) {
  JSONObject o;
  put(o, "type", std::string(rawText(action.kind())));
  std::visit([&o](const auto& fields) { putFields(o, fields); }, action.value);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Action& out) {
  const JSONObject& o = json.asObject();
  const auto type = required<std::string>(o, "type");
  // Compared byte for byte: "Book" is not "book".
  const auto* kind = std::find_if(std::begin(allActionKinds), std::end(allActionKinds),
                                  [&type](Action::Kind k) { return rawText(k) == type; });
  if (kind == std::end(allActionKinds)) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown action " + type);
  }
  out.value = readFields(*kind, o);
}

// ---------------------------------------------------------------------------
// Applying actions

namespace Engine {
namespace {

constexpr StatusSet snoozableStatuses{Status::toBook, Status::toDo, Status::overdue};
constexpr StatusSet unfinishableStatuses{Status::dismissed, Status::ended};

// Whether the action first closes an open appointment that has passed. The others
// (reschedule, complete, notDone, cancelAppointment) act on that occurrence itself.
bool closesPassedAppointmentFirst(Action::Kind kind) noexcept {
  switch (kind) {
    case Action::Kind::book:
    case Action::Kind::snooze:
    case Action::Kind::bookmark:
    case Action::Kind::editCompletion:
    case Action::Kind::addPastCompletion:
    case Action::Kind::skipCycle: return true;
    default: return false;
  }
}

// The anchor day a completion records: for an anchor thing, the current value of its
// anchor (absent when not set). Empty outer optional for other schedules.
std::optional<std::optional<CalendarDate>> completionAnchorValue(const EngineInput& input) {
  const auto* anchor = input.tracker.rule.schedule.ifAnchor();
  if (anchor == nullptr) return std::nullopt;
  const auto it = input.anchors.find(anchor->key);
  return it == input.anchors.end() ? std::optional<CalendarDate>() : std::optional<CalendarDate>(it->second);
}

std::optional<std::size_t> firstOpenIndex(const std::vector<Occurrence>& occurrences) {
  const auto it = std::find_if(occurrences.begin(), occurrences.end(), [](const Occurrence& o) { return o.isOpen(); });
  if (it == occurrences.end()) return std::nullopt;
  return static_cast<std::size_t>(it - occurrences.begin());
}

std::optional<std::size_t> firstIndexWithId(const std::vector<Occurrence>& occurrences, std::string_view id) {
  const auto it =
      std::find_if(occurrences.begin(), occurrences.end(), [id](const Occurrence& o) { return o.id == id; });
  if (it == occurrences.end()) return std::nullopt;
  return static_cast<std::size_t>(it - occurrences.begin());
}

// The default completion day of a list whose occurrences already count.
CalendarDate defaultCompletionDayOfCounted(const std::vector<Occurrence>& occurrences, CalendarDate today) {
  if (const auto open = firstOpenIndex(occurrences)) {
    const auto& appointment = occurrences[*open].appointmentDate;
    if (appointment && *appointment <= today) return *appointment;
  }
  return today;
}

// One application in progress: the working list, the thing's cycle and its open occurrence.
class Application {
 public:
  Application(EngineInput input, const NewOccurrenceId& newId) : input_(std::move(input)), newId_(newId) {}

  std::vector<Occurrence> run(const Action& action) {
    if (closesPassedAppointmentFirst(action.kind())) {
      if (const auto i = passedAppointmentIndex(input_)) {
        list()[*i] = closingPassedAppointment(list()[*i], input_);
      }
    }
    cycle_ = computeCycle(input_);
    open_ = firstOpenIndex(list());
    std::visit([this](const auto& fields) { act(fields); }, action.value);
    return std::move(list());
  }

 private:
  std::vector<Occurrence>& list() { return input_.occurrences; }
  CalendarDate today() const { return input_.today; }

  void requireStatus(StatusSet allowed) const {
    if (!allowed.contains(cycle_.status)) {
      throw EngineError::invalidState("the thing's status does not allow this action");
    }
  }

  // The open occurrence that receives the action's changes, appended for the current
  // cycle when there is none.
  Occurrence& ensureOpenOccurrence() {
    if (!open_) {
      Occurrence made;
      made.id = newId_();
      made.dueDate = cycle_.dueDate;
      list().push_back(std::move(made));
      open_ = list().size() - 1;
    }
    return list()[*open_];
  }

  // The open occurrence of a booked appointment, or of one presumed done.
  Occurrence& requireAppointment() {
    if (!open_ || !(appointmentStatuses.contains(cycle_.status) || cycle_.presumedDone)) {
      throw EngineError::invalidState("the thing has no appointment");
    }
    return list()[*open_];
  }

  void act(const Action::Book& a) {
    requireStatus(bookableStatuses);
    const CalendarDate bookedOn = a.bookedOn.value_or(today());
    if (bookedOn > today()) throw EngineError::bookingInFuture();
    if (a.appointmentDate < bookedOn) throw EngineError::appointmentBeforeBooking();
    Occurrence& o = ensureOpenOccurrence();
    o.bookedOn = bookedOn;
    o.appointmentDate = a.appointmentDate;
    o.appointmentTime = a.appointmentTime;
    o.appointmentPlace = a.place;
    o.bookedAtExit = a.atExit;
    o.snoozedUntil.reset();
    o.plannedDate.reset();
    o.plannedTime.reset();
    o.calendarEventUid.reset();
  }

  void act(const Action::Reschedule& a) {
    Occurrence& o = requireAppointment();
    if (o.bookedOn && a.appointmentDate < *o.bookedOn) throw EngineError::appointmentBeforeBooking();
    o.appointmentDate = a.appointmentDate;
    o.appointmentTime = a.appointmentTime;
  }

  void act(const Action::CancelAppointment&) {
    Occurrence& o = requireAppointment();
    o.bookedOn.reset();
    o.appointmentDate.reset();
    o.appointmentTime.reset();
    o.appointmentPlace.reset();
    o.calendarEventUid.reset();
  }

  void act(const Action::Snooze& a) {
    requireStatus(snoozableStatuses);
    const CalendarDate snoozedUntil = until(a.period, today());
    Occurrence& o = ensureOpenOccurrence();
    o.snoozedUntil = snoozedUntil;
    o.plannedDate.reset();
    o.plannedTime.reset();
  }

  void act(const Action::Bookmark& a) {
    requireStatus(bookmarkableStatuses);
    if (a.on) {
      ensureOpenOccurrence().bookmarkedOn = today();
    } else if (open_) {
      list()[*open_].bookmarkedOn.reset();
    }
  }

  void act(const Action::SkipCycle&) {
    const auto kind = input_.tracker.rule.schedule.kind();
    if (kind == Schedule::Kind::anchor || kind == Schedule::Kind::once) {
      throw EngineError::invalidState("an anchor or single thing has no cycle to skip");
    }
    requireStatus(skippableStatuses);
    Occurrence& o = ensureOpenOccurrence();
    o.outcome = Outcome::skipped;
    o.dueDate = cycle_.dueDate;
  }

  void act(const Action::Complete& a) {
    if (!cycle_.presumedDone && unfinishableStatuses.contains(cycle_.status)) {
      throw EngineError::invalidState("the thing is dismissed or has ended");
    }
    const CalendarDate day = a.completedOn ? *a.completedOn : defaultCompletionDayOfCounted(list(), today());
    if (day > today()) throw EngineError::completionInFuture();
    const auto anchorValue = completionAnchorValue(input_);
    Occurrence& o = ensureOpenOccurrence();
    o.outcome = Outcome::done;
    o.completedOn = day;
    o.snoozedUntil.reset();
    if (anchorValue) o.anchorValue = *anchorValue;
    // The appointment fields record when it was done; a time already set on that day stays.
    if (a.time) {
      o.appointmentDate = day;
      o.appointmentTime = a.time;
    } else if (o.appointmentDate != day) {
      o.appointmentDate = day;
      o.appointmentTime.reset();
    }
  }

  void act(const Action::NotDone& a) {
    if (a.occurrenceId) {
      if (const auto i = firstIndexWithId(list(), *a.occurrenceId); i && list()[*i].isDone()) {
        Occurrence& done = list()[*i];
        done.outcome = Outcome::missed;
        done.completedOn.reset();
        return;
      }
    }
    if (!open_ || !cycle_.presumedDone) throw EngineError::invalidState("no appointment is presumed done");
    Occurrence& o = list()[*open_];
    if (a.occurrenceId && *a.occurrenceId != o.id) {
      throw EngineError::invalidState("the occurrence named is not the one presumed done");
    }
    o.outcome = Outcome::missed;
  }

  void act(const Action::EditCompletion& a) {
    const auto i = firstIndexWithId(list(), a.occurrenceId);
    if (!i) throw EngineError::invalidState("no occurrence has this id");
    Occurrence& o = list()[*i];
    if (!o.isDone()) throw EngineError::invalidState("the occurrence named is not done");
    if (a.completedOn > today()) throw EngineError::completionInFuture();
    o.completedOn = a.completedOn;
    o.appointmentDate = a.completedOn;
    o.appointmentTime = a.time;
  }

  void act(const Action::AddPastCompletion& a) {
    if (a.completedOn > today()) throw EngineError::completionInFuture();
    Occurrence made;
    made.id = newId_();
    made.outcome = Outcome::done;
    made.completedOn = a.completedOn;
    if (auto anchorValue = completionAnchorValue(input_)) made.anchorValue = *anchorValue;
    list().push_back(std::move(made));
  }

  // Handled before any application starts.
  void act(const Action::SetLastTime&) {}

  EngineInput input_;
  const NewOccurrenceId& newId_;
  Cycle cycle_;
  std::optional<std::size_t> open_;
};

std::vector<Occurrence> applyToCounted(const Action& action, EngineInput counted, const NewOccurrenceId& newId);

// Sets the day the thing was last done, choosing the action that records it; the
// input's occurrences already count. Its plain returns compute no cycle.
std::vector<Occurrence> setLastTime(CalendarDate day, EngineInput input, const NewOccurrenceId& newId) {
  if (day > input.today) throw EngineError::completionInFuture();

  if (const auto i = passedAppointmentIndex(input)) {
    if (input.occurrences[*i].appointmentDate == day) return std::move(input.occurrences);
    return applyToCounted(Action::complete(day), std::move(input), newId);
  }

  // The latest completion: the largest day (none counting as the earliest day), the first on a tie.
  const Occurrence* latest = nullptr;
  for (const Occurrence& o : input.occurrences) {
    if (!o.isDone()) continue;
    if (latest == nullptr ||
        o.completedOn.value_or(CalendarDate::earliest) > latest->completedOn.value_or(CalendarDate::earliest)) {
      latest = &o;
    }
  }
  if (latest == nullptr) return applyToCounted(Action::addPastCompletion(day), std::move(input), newId);
  if (latest->completedOn == day) return std::move(input.occurrences);
  if (!latest->appointmentDate) {
    const auto index = static_cast<std::size_t>(latest - input.occurrences.data());
    input.occurrences[index].completedOn = day;
    return std::move(input.occurrences);
  }
  const Action edit = Action::editCompletion(latest->id, day);
  return applyToCounted(edit, std::move(input), newId);
}

std::vector<Occurrence> applyToCounted(const Action& action, EngineInput counted, const NewOccurrenceId& newId) {
  if (const auto* s = std::get_if<Action::SetLastTime>(&action.value)) {
    return setLastTime(s->completedOn, std::move(counted), newId);
  }
  return Application(std::move(counted), newId).run(action);
}

}  // namespace

std::vector<Occurrence> apply(const Action& action, const EngineInput& input, const NewOccurrenceId& newId) {
  return applyToCounted(action, input.counted(), newId);
}

CalendarDate defaultCompletionDay(const EngineInput& input) {
  return defaultCompletionDayOfCounted(counting(input.occurrences), input.today);
}

}  // namespace Engine
}  // namespace sorrelby
