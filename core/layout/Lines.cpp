#include "core/layout/Lines.h"

#include <utility>

#include "core/engine/Action.h"
#include "core/engine/RawText.h"
#include "core/layout/Overflow.h"
#include "core/values/Checked.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(StatusLine::Key key) noexcept {
  using K = StatusLine::Key;
  switch (key) {
    case K::planned: return "planned";
    case K::snoozed: return "snoozed";
    case K::scheduledDay: return "scheduledDay";
    case K::scheduled: return "scheduled";
    case K::toBook: return "toBook";
    case K::toDo: return "toDo";
    case K::overdue: return "overdue";
    case K::booked: return "booked";
    case K::needsInput: return "needsInput";
    case K::ended: return "ended";
    case K::paused: return "paused";
    case K::dismissed: return "dismissed";
  }
  return "scheduled";
}

std::optional<StatusLine::Key> statusLineKeyFromRawText(std::string_view text) {
  using K = StatusLine::Key;
  return detail::caseWithRawText(text, {K::planned, K::snoozed, K::scheduledDay, K::scheduled, K::toBook, K::toDo,
                                        K::overdue, K::booked, K::needsInput, K::ended, K::paused, K::dismissed});
}

std::string_view rawText(RhythmLine::Key key) noexcept {
  using K = RhythmLine::Key;
  switch (key) {
    case K::years: return "years";
    case K::months: return "months";
    case K::weeks: return "weeks";
    case K::days: return "days";
    case K::renew: return "renew";
    case K::once: return "once";
    case K::dueOn: return "dueOn";
    case K::missing: return "missing";
  }
  return "once";
}

std::optional<RhythmLine::Key> rhythmLineKeyFromRawText(std::string_view text) {
  using K = RhythmLine::Key;
  return detail::caseWithRawText(text, {K::years, K::months, K::weeks, K::days, K::renew, K::once, K::dueOn, K::missing});
}

JSONValue toJSON(StatusLine::Key key) { return JSONValue(rawText(key)); }
void fromJSON(const JSONValue& json, StatusLine::Key& out) {
  out = detail::decodeRawText(json, &statusLineKeyFromRawText, "status line key");
}

JSONValue toJSON(const StatusLine& line) {
  JSONObject o;
  put(o, "key", line.key);
  put(o, "date", line.date);
  put(o, "time", line.time);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, StatusLine& out) {
  const JSONObject& o = json.asObject();
  out = StatusLine{required<StatusLine::Key>(o, "key"), optional<CalendarDate>(o, "date"),
                   optional<std::string>(o, "time")};
}

JSONValue toJSON(RhythmLine::Key key) { return JSONValue(rawText(key)); }
void fromJSON(const JSONValue& json, RhythmLine::Key& out) {
  out = detail::decodeRawText(json, &rhythmLineKeyFromRawText, "rhythm line key");
}

JSONValue toJSON(const RhythmLine& line) {
  JSONObject o;
  put(o, "key", line.key);
  put(o, "count", line.count);
  put(o, "date", line.date);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, RhythmLine& out) {
  const JSONObject& o = json.asObject();
  out = RhythmLine{required<RhythmLine::Key>(o, "key"), optional<std::int64_t>(o, "count"),
                   optional<CalendarDate>(o, "date")};
}

JSONValue toJSON(const ComingBack& comingBack) {
  JSONObject o;
  put(o, "date", comingBack.date);
  put(o, "toTheDay", comingBack.toTheDay);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ComingBack& out) {
  const JSONObject& o = json.asObject();
  out = ComingBack{required<CalendarDate>(o, "date"), required<bool>(o, "toTheDay")};
}

namespace Engine {
namespace {

// Urgency now or month: the thing is near enough to name its day.
bool isNear(const Cycle& cycle) { return cycle.urgency == Urgency::now || cycle.urgency == Urgency::month; }

}  // namespace

StatusLine statusLine(const Cycle& cycle, const Rule& rule) {
  using K = StatusLine::Key;
  if (rule.mode == Mode::task && appointmentStatuses.contains(cycle.status) && cycle.appointmentDate) {
    return {K::planned, cycle.appointmentDate, cycle.appointmentTime};
  }
  if (cycle.snoozed && cycle.snoozedUntil) return {K::snoozed, cycle.snoozedUntil, std::nullopt};
  switch (cycle.status) {
    case Status::dismissed: return {K::dismissed, std::nullopt, std::nullopt};
    case Status::needsInput: return {K::needsInput, std::nullopt, std::nullopt};
    case Status::ended: return {K::ended, std::nullopt, std::nullopt};
    case Status::paused: return {K::paused, std::nullopt, std::nullopt};
    case Status::booked: return {K::booked, cycle.appointmentDate, cycle.appointmentTime};
    case Status::scheduled: {
      const std::optional<CalendarDate> date = cycle.seasonStart ? cycle.seasonStart : cycle.dueDate;
      return {date && isNear(cycle) ? K::scheduledDay : K::scheduled, date, std::nullopt};
    }
    case Status::toBook: return {K::toBook, std::nullopt, std::nullopt};
    case Status::toDo: return {K::toDo, std::nullopt, std::nullopt};
    case Status::overdue: return {K::overdue, cycle.momentEnd, std::nullopt};
  }
  return {K::scheduled, std::nullopt, std::nullopt};
}

std::optional<ComingBack> comingBack(const Cycle& cycle) {
  const std::optional<CalendarDate> date = cycle.seasonStart ? cycle.seasonStart : cycle.dueDate;
  if (!date) return std::nullopt;
  return ComingBack{*date, isNear(cycle)};
}

RhythmLine rhythm(const Rule& rule) {
  using K = RhythmLine::Key;
  switch (rule.schedule.kind()) {
    case Schedule::Kind::interval: return rhythm(rule.schedule.ifInterval()->every);
    case Schedule::Kind::seasonal: return {K::years, 1, std::nullopt};
    case Schedule::Kind::anchor: return {rule.schedule.ifAnchor()->renew ? K::renew : K::once, std::nullopt, std::nullopt};
    case Schedule::Kind::once: return {K::once, std::nullopt, std::nullopt};
  }
  return {K::once, std::nullopt, std::nullopt};
}

RhythmLine rhythm(const DateDuration& every) {
  using K = RhythmLine::Key;
  const std::int64_t years = every.years(), months = every.months(), weeks = every.weeks(), days = every.days();
  if (years > 0 && months == 0) return {K::years, years, std::nullopt};
  if (years > 0 || months > 0) {
    return {K::months, layout::unlessOverflowing([&] {
              const std::int64_t total = checkedAdd(checkedMul(years, 12), months);
              return every.isNegative() ? checkedNeg(total) : total;
            }),
            std::nullopt};
  }
  // weeks × 7 + days is a multiple of 7 exactly when days is, so the key is told even
  // where the total overflows.
  if (floorMod(days, 7) == 0) {
    return {K::weeks, layout::unlessOverflowing([&] { return checkedAdd(weeks, days / 7); }), std::nullopt};
  }
  return {K::days, layout::unlessOverflowing([&] { return checkedAdd(checkedMul(weeks, 7), days); }), std::nullopt};
}

}  // namespace Engine
}  // namespace sorrelby
