#include "core/engine/ThingDraft.h"

#include "core/engine/EngineError.h"
#include "core/engine/EngineInput.h"
#include "core/text/Text.h"
#include "core/values/Checked.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const ThingDraft& draft) {
  JSONObject o;
  put(o, "rule", draft.rule);
  put(o, "dueDate", draft.dueDate);
  put(o, "lastDone", draft.lastDone);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ThingDraft& out) {
  const JSONObject& o = json.asObject();
  ThingDraft d;
  d.rule = required<Rule>(o, "rule");
  d.dueDate = optional<CalendarDate>(o, "dueDate");
  d.lastDone = optional<CalendarDate>(o, "lastDone");
  out = std::move(d);
}

namespace Engine {
namespace {

DateDuration inverted(const DateDuration& span) {
  return DateDuration(span.years(), span.months(), span.weeks(), span.days(), !span.isNegative());
}

// The first due day the engine gives a one-off thing with this mode and wait, starting today.
CalendarDate asapDueDate(const Rule& rule, CalendarDate today) {
  EngineInput probe;
  probe.today = today;
  probe.tracker.id = "draft";
  probe.tracker.startDate = today;
  probe.tracker.state = TrackerState::active;
  probe.tracker.rule = Rule{Schedule::once(), rule.mode, rule.typicalWaitDays};
  try {
    return computeCycle(probe).dueDate.value_or(today);
  } catch (const EngineError&) {
  } catch (const ArithmeticOverflow&) {
  } catch (const CoreError&) {
  }
  return today;
}

// The due day of a `when` question. Spans come from stored or typed answers, so a day
// beyond the calendar's range is possible: it gives no due day rather than an error.
std::optional<CalendarDate> whenDueDate(const ThingAnswers& answers, const Rule& rule, CalendarDate today) {
  if (!answers.date) return std::nullopt;
  try {
    switch (answers.date->kind()) {
      case DateAnswer::Kind::within:
        return today.adding(std::get<DateAnswer::Within>(answers.date->value).span);
      case DateAnswer::Kind::before:
        return std::get<DateAnswer::Before>(answers.date->value).day;
      case DateAnswer::Kind::lastOn:
        return std::get<DateAnswer::LastOn>(answers.date->value).day.adding(answers.every);
      case DateAnswer::Kind::lastAgo: {
        const DateDuration& ago = std::get<DateAnswer::LastAgo>(answers.date->value).span;
        return today.adding(inverted(ago)).adding(answers.every);
      }
      case DateAnswer::Kind::asap:
        return asapDueDate(rule, today);
    }
  } catch (const ArithmeticOverflow&) {
  }
  return std::nullopt;
}

}  // namespace

DateQuestion dateQuestion(const ThingAnswers& answers) {
  if ((answers.isOwn && !answers.hasHistory) || !answers.base) return DateQuestion::when(answers.comesBack);
  const Schedule& schedule = answers.base->schedule;
  switch (schedule.kind()) {
    case Schedule::Kind::interval:
      return answers.hasHistory ? DateQuestion::lastTime() : DateQuestion::when(true);
    case Schedule::Kind::seasonal: {
      const auto& season = *schedule.ifSeasonal();
      return DateQuestion::season(season.start, season.end);
    }
    case Schedule::Kind::anchor: {
      const auto& anchor = *schedule.ifAnchor();
      if (anchor.key == dueAnchorKey && !anchor.renew) {
        return answers.hasHistory ? DateQuestion::none() : DateQuestion::when(false);
      }
      return DateQuestion::validity();
    }
    case Schedule::Kind::once:
      return answers.hasHistory ? DateQuestion::none() : DateQuestion::when(false);
  }
  return DateQuestion::none();
}

ThingDraft draft(const ThingAnswers& answers, CalendarDate today) {
  ThingDraft result;
  const Rule start = answers.base.value_or(Rule{Schedule::once(), answers.mode, 0});
  result.rule = start;
  if (answers.isOwn) result.rule.mode = answers.mode;
  if (result.rule.mode == Mode::appointment) {
    result.rule.typicalWaitDays = answers.waitDays;
  } else if (answers.isOwn) {
    result.rule.typicalWaitDays = 0;
  }

  const DateQuestion question = dateQuestion(answers);
  switch (question.kind()) {
    case DateQuestion::Kind::when:
      result.rule.schedule = question.comesBack() ? Schedule::interval(answers.every) : onceByDate;
      result.dueDate = whenDueDate(answers, result.rule, today);
      break;
    case DateQuestion::Kind::lastTime:
      result.rule.schedule = Schedule::interval(answers.every);
      result.lastDone = answers.lastDone;
      break;
    case DateQuestion::Kind::validity:
      result.dueDate = answers.validUntil;
      break;
    case DateQuestion::Kind::season:
    case DateQuestion::Kind::none:
      break;
  }
  return result;
}

std::string anchorKey(const Rule& rule) {
  if (const auto* anchor = rule.schedule.ifAnchor()) return anchor->key;
  return std::string(dueAnchorKey);
}

std::optional<std::string> thingNote(std::string_view text) {
  std::string unified;
  unified.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      unified.push_back(text[i]);
      continue;
    }
    unified.push_back('\n');
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  std::string note = Text::trimmed(unified);
  if (note.empty()) return std::nullopt;
  return note;
}

}  // namespace Engine
}  // namespace sorrelby
