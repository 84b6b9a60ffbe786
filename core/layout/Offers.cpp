#include "core/layout/Offers.h"

#include <compare>
#include <utility>

#include "core/engine/ListedThing.h"
#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(WeekDrop drop) noexcept {
  switch (drop) {
    case WeekDrop::book: return "book";
    case WeekDrop::reschedule: return "reschedule";
    case WeekDrop::plan: return "plan";
    case WeekDrop::movePlan: return "movePlan";
    case WeekDrop::done: return "done";
    case WeekDrop::complete: return "complete";
    case WeekDrop::replan: return "replan";
  }
  return "book";
}

std::optional<WeekDrop> weekDropFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {WeekDrop::book, WeekDrop::reschedule, WeekDrop::plan, WeekDrop::movePlan,
                                        WeekDrop::done, WeekDrop::complete, WeekDrop::replan});
}

std::string question(WeekDrop drop) { return "drop.ask." + std::string(rawText(drop)); }

namespace {

// The completing drops: they suit the present and the past.
constexpr WeekDrop completingDrops[] = {WeekDrop::done, WeekDrop::complete};

bool isCompleting(WeekDrop drop) {
  for (WeekDrop d : completingDrops) {
    if (d == drop) return true;
  }
  return false;
}

// order: <0 when the target is before the present, 0 on it, >0 after it.
bool fitsOrder(WeekDrop drop, std::strong_ordering order) { return isCompleting(drop) ? order <= 0 : order >= 0; }

WeekDrop turned(WeekDrop drop) { return isCompleting(drop) ? WeekDrop::replan : WeekDrop::complete; }

}  // namespace

bool fits(WeekDrop drop, CalendarDate day, CalendarDate today) { return fitsOrder(drop, day <=> today); }

bool fits(WeekDrop drop, CalendarDate day, std::int64_t minute, const LocalDateTime& now) {
  return fitsOrder(drop, day == now.date() ? minute <=> now.minutes() : day <=> now.date());
}

std::optional<WeekDrop> landing(WeekDrop drop, CalendarDate day, CalendarDate today) {
  return fits(drop, day, today) ? drop : turned(drop);
}

std::optional<WeekDrop> landing(WeekDrop drop, CalendarDate day, std::int64_t minute, const LocalDateTime& now) {
  return fits(drop, day, minute, now) ? drop : turned(drop);
}

std::string_view rawText(PanelDrop drop) noexcept {
  switch (drop) {
    case PanelDrop::cancelAppointment: return "cancelAppointment";
    case PanelDrop::unplanMoment: return "unplanMoment";
    case PanelDrop::notDone: return "notDone";
  }
  return "cancelAppointment";
}

std::optional<PanelDrop> panelDropFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {PanelDrop::cancelAppointment, PanelDrop::unplanMoment, PanelDrop::notDone});
}

Action action(PanelDrop drop, std::optional<std::string> occurrenceId) {
  return drop == PanelDrop::notDone ? Action::notDone(std::move(occurrenceId)) : Action::cancelAppointment();
}

JSONValue toJSON(WeekDrop drop) { return JSONValue(rawText(drop)); }
void fromJSON(const JSONValue& json, WeekDrop& out) {
  out = detail::decodeRawText(json, &weekDropFromRawText, "week drop");
}
JSONValue toJSON(PanelDrop drop) { return JSONValue(rawText(drop)); }
void fromJSON(const JSONValue& json, PanelDrop& out) {
  out = detail::decodeRawText(json, &panelDropFromRawText, "panel drop");
}

JSONValue toJSON(const Offers& offers) {
  JSONObject o;
  put(o, "call", offers.call);
  put(o, "book", offers.book);
  put(o, "done", offers.done);
  put(o, "notDone", offers.notDone);
  put(o, "skip", offers.skip);
  put(o, "bookmark", offers.bookmark);
  put(o, "weekDrop", offers.weekDrop);
  put(o, "panelDrop", offers.panelDrop);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Offers& out) {
  const JSONObject& o = json.asObject();
  out = Offers{required<bool>(o, "call"),        required<bool>(o, "book"),
               required<bool>(o, "done"),        required<bool>(o, "notDone"),
               required<bool>(o, "skip"),        required<bool>(o, "bookmark"),
               optional<WeekDrop>(o, "weekDrop"), optional<PanelDrop>(o, "panelDrop")};
}

namespace Engine {

Offers offers(const Cycle& cycle, const Rule& rule) {
  const Status status = cycle.status;
  const bool task = rule.mode == Mode::task;
  const Schedule::Kind kind = rule.schedule.kind();
  Offers o;
  o.call = !task && (status == Status::toBook || status == Status::overdue);
  o.book = !task && bookableStatuses.contains(status);
  o.done = status != Status::dismissed && status != Status::ended;
  o.notDone = cycle.presumedDone;
  o.skip = (kind == Schedule::Kind::interval || kind == Schedule::Kind::seasonal) && skippableStatuses.contains(status);
  o.bookmark = bookmarkableStatuses.contains(status);
  if (bookableStatuses.contains(status)) {
    o.weekDrop = task ? WeekDrop::plan : WeekDrop::book;
  } else if (appointmentStatuses.contains(status)) {
    o.weekDrop = task ? WeekDrop::movePlan : WeekDrop::reschedule;
  }
  if (appointmentStatuses.contains(status) && cycle.appointmentDate) {
    o.panelDrop = task ? PanelDrop::unplanMoment : PanelDrop::cancelAppointment;
  }
  return o;
}

}  // namespace Engine
}  // namespace sorrelby
