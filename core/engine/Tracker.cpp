#include "core/engine/Tracker.h"

#include <type_traits>
#include <variant>

#include "core/engine/EngineError.h"
#include "core/engine/RawText.h"
#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(Mode mode) noexcept {
  switch (mode) {
    case Mode::appointment: return "appointment";
    case Mode::task: return "task";
  }
  return "appointment";
}

std::optional<Mode> modeFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Mode::appointment, Mode::task});
}

std::string_view rawText(TrackerState state) noexcept {
  switch (state) {
    case TrackerState::active: return "active";
    case TrackerState::paused: return "paused";
    case TrackerState::dismissed: return "dismissed";
  }
  return "active";
}

std::optional<TrackerState> trackerStateFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {TrackerState::active, TrackerState::paused, TrackerState::dismissed});
}

std::string_view rawText(Schedule::Kind kind) noexcept {
  switch (kind) {
    case Schedule::Kind::interval: return "interval";
    case Schedule::Kind::seasonal: return "seasonal";
    case Schedule::Kind::anchor: return "anchor";
    case Schedule::Kind::once: return "once";
  }
  return "once";
}

JSONValue toJSON(Mode mode) { return JSONValue(rawText(mode)); }
void fromJSON(const JSONValue& json, Mode& out) { out = detail::decodeRawText(json, &modeFromRawText, "mode"); }

JSONValue toJSON(TrackerState state) { return JSONValue(rawText(state)); }
void fromJSON(const JSONValue& json, TrackerState& out) {
  out = detail::decodeRawText(json, &trackerStateFromRawText, "tracker state");
}

JSONValue toJSON(const Schedule& schedule) {
  JSONObject o;
  put(o, "type", std::string(rawText(schedule.kind())));
  std::visit(
      [&o](const auto& fields) {
        using T = std::decay_t<decltype(fields)>;
        if constexpr (std::is_same_v<T, Schedule::Interval>) {
          put(o, "every", fields.every);
        } else if constexpr (std::is_same_v<T, Schedule::Seasonal>) {
          put(o, "start", fields.start);
          put(o, "end", fields.end);
        } else if constexpr (std::is_same_v<T, Schedule::Anchor>) {
          put(o, "anchor", fields.key);
          put(o, "offset", fields.offset);
          put(o, "renew", fields.renew);
        }
      },
      schedule.value);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Schedule& out) {
  const JSONObject& o = json.asObject();
  const auto type = required<std::string>(o, "type");
  if (type == "interval") {
    out = Schedule::interval(required<DateDuration>(o, "every"));
  } else if (type == "seasonal") {
    out = Schedule::seasonal(required<MonthDay>(o, "start"), required<MonthDay>(o, "end"));
  } else if (type == "anchor") {
    out = Schedule::anchor(required<std::string>(o, "anchor"), optional<DateDuration>(o, "offset").value_or(DateDuration()),
                           optional<bool>(o, "renew").value_or(false));
  } else if (type == "once") {
    out = Schedule::once();
  } else {
    throw EngineError::unsupportedSchedule(type);
  }
}

JSONValue toJSON(const Rule& rule) {
  JSONObject o;
  put(o, "schedule", rule.schedule);
  put(o, "mode", rule.mode);
  put(o, "typicalWaitDays", rule.typicalWaitDays);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Rule& out) {
  const JSONObject& o = json.asObject();
  Rule rule;
  rule.schedule = required<Schedule>(o, "schedule");
  rule.mode = required<Mode>(o, "mode");
  rule.typicalWaitDays = optional<std::int64_t>(o, "typicalWaitDays").value_or(0);
  out = std::move(rule);
}

JSONValue toJSON(const Tracker& tracker) {
  JSONObject o;
  put(o, "id", tracker.id);
  put(o, "entryId", tracker.entryId);
  put(o, "title", tracker.title);
  put(o, "category", tracker.category);
  put(o, "contactId", tracker.contactId);
  put(o, "groupId", tracker.groupId);
  put(o, "forWhom", tracker.forWhom);
  put(o, "startDate", tracker.startDate);
  put(o, "state", tracker.state);
  put(o, "rule", tracker.rule);
  put(o, "leadTimeDays", tracker.leadTimeDays);
  put(o, "note", tracker.note);
  return JSONValue(std::move(o));
}

namespace {

// What unknownPart keeps of a member whose name the writer writes as no object:
// nothing of a member read as a plain value.
std::optional<JSONValue> writtenAsPlainValue() { return std::nullopt; }

}  // namespace

std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Schedule& schedule) {
  return stored.unknownPartBy([&schedule](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
    bool written = name == "type";
    std::visit(
        [&](const auto& fields) {
          using T = std::decay_t<decltype(fields)>;
          if constexpr (std::is_same_v<T, Schedule::Interval>) {
            written = written || name == "every";
          } else if constexpr (std::is_same_v<T, Schedule::Seasonal>) {
            written = written || name == "start" || name == "end";
          } else if constexpr (std::is_same_v<T, Schedule::Anchor>) {
            written = written || name == "anchor" || name == "offset" || name == "renew";
          }
        },
        schedule.value);
    return written ? writtenAsPlainValue() : std::optional<JSONValue>(member);
  });
}

std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Rule& rule) {
  return stored.unknownPartBy([&rule](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
    if (name == "schedule") return unknownPartAfterReading(member, rule.schedule);
    if (name == "mode" || name == "typicalWaitDays") return writtenAsPlainValue();
    return member;
  });
}

std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Tracker& tracker) {
  return stored.unknownPartBy([&tracker](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
    if (name == "rule") return unknownPartAfterReading(member, tracker.rule);
    const bool written = name == "id" || name == "title" || name == "category" || name == "startDate" ||
                         name == "state" || (name == "entryId" && tracker.entryId) ||
                         (name == "contactId" && tracker.contactId) || (name == "groupId" && tracker.groupId) ||
                         (name == "forWhom" && tracker.forWhom) || (name == "leadTimeDays" && tracker.leadTimeDays) ||
                         (name == "note" && tracker.note);
    return written ? writtenAsPlainValue() : std::optional<JSONValue>(member);
  });
}

void fromJSON(const JSONValue& json, Tracker& out) {
  const JSONObject& o = json.asObject();
  Tracker t;
  t.id = optional<std::string>(o, "id").value_or("tracker");
  t.entryId = optional<std::string>(o, "entryId");
  t.title = optional<std::string>(o, "title").value_or("");
  t.category = optional<std::string>(o, "category").value_or("other");
  t.contactId = optional<std::string>(o, "contactId");
  t.groupId = optional<std::string>(o, "groupId");
  t.forWhom = optional<std::string>(o, "forWhom");
  t.startDate = required<CalendarDate>(o, "startDate");
  t.state = optional<TrackerState>(o, "state").value_or(TrackerState::active);
  t.rule = required<Rule>(o, "rule");
  t.leadTimeDays = optional<std::int64_t>(o, "leadTimeDays");
  t.note = optional<std::string>(o, "note");
  out = std::move(t);
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::Schedule>::operator()(const sorrelby::Schedule& schedule) const noexcept {
  using sorrelby::Schedule;
  using sorrelby::detail::hashFields;
  const std::size_t kind = static_cast<std::size_t>(schedule.kind());
  if (const auto* s = schedule.ifInterval()) return hashFields(kind, s->every);
  if (const auto* s = schedule.ifSeasonal()) return hashFields(kind, s->start, s->end);
  if (const auto* s = schedule.ifAnchor()) return hashFields(kind, s->key, s->offset, s->renew);
  return hashFields(kind);
}

std::size_t std::hash<sorrelby::Rule>::operator()(const sorrelby::Rule& rule) const noexcept {
  return sorrelby::detail::hashFields(rule.schedule, rule.mode, rule.typicalWaitDays);
}

std::size_t std::hash<sorrelby::Tracker>::operator()(const sorrelby::Tracker& t) const noexcept {
  return sorrelby::detail::hashFields(t.id, t.entryId, t.title, t.category, t.contactId, t.groupId, t.forWhom,
                                      t.startDate, t.state, t.rule, t.leadTimeDays, t.note);
}
