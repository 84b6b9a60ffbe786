#include "Sorrelby/editor/ThingForm.h"

#include "Sorrelby/formatting/Localized.h"

namespace sorrelby::ThingForm {

std::optional<Unit> Unit::fromRaw(std::string_view raw) {
  for (Unit unit : allCases()) {
    if (unit.raw() == raw) return unit;
  }
  return std::nullopt;
}

const std::vector<Unit>& Unit::allCases() {
  static const std::vector<Unit> cases = {days(), weeks(), months(), years()};
  return cases;
}

std::string_view Unit::raw() const noexcept {
  switch (value_) {
    case Value::days: return "days";
    case Value::weeks: return "weeks";
    case Value::months: return "months";
    case Value::years: return "years";
  }
  return "years";
}

std::string Unit::name() const {
  switch (value_) {
    case Value::days: return localizedString("add.unitDays");
    case Value::weeks: return localizedString("add.unitWeeks");
    case Value::months: return localizedString("add.unitMonths");
    case Value::years: return localizedString("add.unitYears");
  }
  return {};
}

const FormRules& rules() { return FormRules::shared(); }

const std::vector<Rhythm>& rhythmChoices() {
  static const std::vector<Rhythm> choices = [] {
    std::vector<Rhythm> list;
    for (const DateDuration& duration : rules().rhythm.choices) list.push_back(Rhythm::usual(duration));
    return list;
  }();
  return choices;
}

namespace {
std::vector<Span> spans(const std::vector<DateDuration>& durations) {
  std::vector<Span> list;
  for (const DateDuration& duration : durations) list.push_back(Span{duration});
  return list;
}
}  // namespace

const std::vector<Span>& withinSpans() {
  static const std::vector<Span> list = spans(rules().within.choices);
  return list;
}

const std::vector<Span>& lastAgoSpans() {
  static const std::vector<Span> list = spans(rules().lastAgo.choices);
  return list;
}

}  // namespace sorrelby::ThingForm
