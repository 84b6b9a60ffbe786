#include "core/layout/CardLines.h"

#include <utility>

#include "core/engine/RawText.h"
#include "core/layout/Overflow.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(CardLines::Target::Key key) noexcept {
  return key == CardLines::Target::Key::since ? "since" : "by";
}

std::optional<CardLines::Target::Key> cardTargetKeyFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {CardLines::Target::Key::by, CardLines::Target::Key::since});
}

std::string_view rawText(CardLines::Call::Key key) noexcept {
  switch (key) {
    case CardLines::Call::Key::by: return "by";
    case CardLines::Call::Key::today: return "today";
    case CardLines::Call::Key::now: return "now";
  }
  return "by";
}

std::optional<CardLines::Call::Key> cardCallKeyFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {CardLines::Call::Key::by, CardLines::Call::Key::today, CardLines::Call::Key::now});
}

std::string_view rawText(CardLines::Folded::Key key) noexcept {
  using K = CardLines::Folded::Key;
  switch (key) {
    case K::callBy: return "callBy";
    case K::callToday: return "callToday";
    case K::callNow: return "callNow";
    case K::doBy: return "doBy";
    case K::doToday: return "doToday";
  }
  return "callBy";
}

std::optional<CardLines::Folded::Key> cardFoldedKeyFromRawText(std::string_view text) {
  using K = CardLines::Folded::Key;
  return detail::caseWithRawText(text, {K::callBy, K::callToday, K::callNow, K::doBy, K::doToday});
}

JSONValue toJSON(CardLines::Target::Key key) { return JSONValue(rawText(key)); }
void fromJSON(const JSONValue& json, CardLines::Target::Key& out) {
  out = detail::decodeRawText(json, &cardTargetKeyFromRawText, "card target key");
}
JSONValue toJSON(CardLines::Call::Key key) { return JSONValue(rawText(key)); }
void fromJSON(const JSONValue& json, CardLines::Call::Key& out) {
  out = detail::decodeRawText(json, &cardCallKeyFromRawText, "card call key");
}
JSONValue toJSON(CardLines::Folded::Key key) { return JSONValue(rawText(key)); }
void fromJSON(const JSONValue& json, CardLines::Folded::Key& out) {
  out = detail::decodeRawText(json, &cardFoldedKeyFromRawText, "card folded key");
}

JSONValue toJSON(const CardLines::Target& target) {
  JSONObject o;
  put(o, "key", target.key);
  put(o, "date", target.date);
  put(o, "daysLeft", target.daysLeft);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, CardLines::Target& out) {
  const JSONObject& o = json.asObject();
  out = CardLines::Target{required<CardLines::Target::Key>(o, "key"), required<CalendarDate>(o, "date"),
                          optional<std::int64_t>(o, "daysLeft")};
}

JSONValue toJSON(const CardLines::Call& call) {
  JSONObject o;
  put(o, "key", call.key);
  put(o, "date", call.date);
  put(o, "daysLeft", call.daysLeft);
  put(o, "waitDays", call.waitDays);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, CardLines::Call& out) {
  const JSONObject& o = json.asObject();
  out = CardLines::Call{required<CardLines::Call::Key>(o, "key"), optional<CalendarDate>(o, "date"),
                        optional<std::int64_t>(o, "daysLeft"), required<std::int64_t>(o, "waitDays")};
}

JSONValue toJSON(const CardLines::Folded& folded) {
  JSONObject o;
  put(o, "key", folded.key);
  put(o, "date", folded.date);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, CardLines::Folded& out) {
  const JSONObject& o = json.asObject();
  out = CardLines::Folded{required<CardLines::Folded::Key>(o, "key"), optional<CalendarDate>(o, "date")};
}

JSONValue toJSON(const CardLines& lines) {
  JSONObject o;
  put(o, "lastDone", lines.lastDone);
  put(o, "target", lines.target);
  put(o, "call", lines.call);
  put(o, "folded", lines.folded);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, CardLines& out) {
  const JSONObject& o = json.asObject();
  out = CardLines{optional<CalendarDate>(o, "lastDone"), optional<CardLines::Target>(o, "target"),
                  optional<CardLines::Call>(o, "call"), optional<CardLines::Folded>(o, "folded")};
}

namespace Engine {

CardLines cardLines(const Cycle& cycle, const Rule& rule, CalendarDate today) {
  using T = CardLines::Target::Key;
  using C = CardLines::Call::Key;
  using F = CardLines::Folded::Key;
  CardLines lines;
  lines.lastDone = cycle.lastDoneOn;
  const bool open = cycle.status == Status::toBook || cycle.status == Status::toDo || cycle.status == Status::overdue;
  if (!open || cycle.snoozed || !cycle.dueDate || !cycle.momentEnd) return lines;

  const CalendarDate due = *cycle.dueDate;
  lines.target = due >= today ? CardLines::Target{T::by, due, layout::unlessOverflowing([&] { return today.daysTo(due); })}
                              : CardLines::Target{T::since, due, std::nullopt};

  if (rule.mode == Mode::task) {
    if (due > today) {
      lines.folded = CardLines::Folded{F::doBy, due};
    } else if (due == today) {
      lines.folded = CardLines::Folded{F::doToday, std::nullopt};
    }
    return lines;
  }

  const CalendarDate end = *cycle.momentEnd;
  const std::int64_t wait = rule.typicalWaitDays;
  CardLines::Call call;
  if (end > today) {
    call = {C::by, end, layout::unlessOverflowing([&] { return today.daysTo(end); }), wait};
    lines.folded = CardLines::Folded{F::callBy, end};
  } else if (end == today) {
    call = {C::today, std::nullopt, std::nullopt, wait};
    lines.folded = CardLines::Folded{F::callToday, std::nullopt};
  } else {
    call = {C::now, layout::computableDayAfter(today, wait), std::nullopt, wait};
    lines.folded = CardLines::Folded{F::callNow, std::nullopt};
  }
  if (wait != 0) lines.call = call;
  return lines;
}

}  // namespace Engine
}  // namespace sorrelby
