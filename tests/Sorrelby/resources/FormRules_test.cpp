#include "Sorrelby/resources/FormRules.h"

#include <gtest/gtest.h>

#include "core/values/CalendarDate.h"
#include "tests/Sorrelby/resources/ResourceFixtures.h"

namespace sorrelby {
namespace form_rules_test {

const std::string form = R"({
  "rhythm": {"choices": ["P1M", "P1Y", "P1Y"], "default": "P1Y"},
  "waitDays": {"choices": [3, 7, 14], "default": 7, "note": "ignored"},
  "within": {"choices": ["P2W"], "default": "P2W"},
  "lastAgo": {"choices": ["P6M", "P1Y"], "default": "P6M"},
  "dates": {"before": "P1M", "lastOn": "-P1Y", "validUntil": "P1Y"},
  "later": true
})";

FormRules load(const std::string& text) { return FormRules::load(*bundleWith("form.json", text)); }

TEST(FormRules, LoadsTheListsAsWritten) {
  const FormRules rules = load(form);
  EXPECT_EQ(rules.rhythm.choices,
            (std::vector<DateDuration>{DateDuration::parsing("P1M"), DateDuration::parsing("P1Y"),
                                       DateDuration::parsing("P1Y")}));
  EXPECT_EQ(rules.rhythm.defaultValue, DateDuration::parsing("P1Y"));
  EXPECT_EQ(rules.waitDays.choices, (std::vector<std::int64_t>{3, 7, 14}));
  EXPECT_EQ(rules.waitDays.defaultValue, 7);
  EXPECT_EQ(rules.within.defaultValue, DateDuration::parsing("P2W"));
  EXPECT_EQ(rules.lastAgo.choices.size(), 2u);

  // Offsets from today, with the day clamped to the month.
  const CalendarDate endOfJanuary = CalendarDate::parsing("2025-01-31");
  EXPECT_EQ(endOfJanuary.adding(rules.dates.before), CalendarDate::parsing("2025-02-28"));
  EXPECT_EQ(endOfJanuary.adding(rules.dates.lastOn), CalendarDate::parsing("2024-01-31"));
  EXPECT_EQ(endOfJanuary.adding(rules.dates.validUntil), CalendarDate::parsing("2026-01-31"));
}

TEST(FormRules, Refusals) {
  const Refusal cases[] = {
      {"waitDays", R"({"choices": [3, 7, 14], "default": 5})", "\"waitDays\" is not among its choices"},
      {"rhythm", R"({"choices": ["P12M"], "default": "P1Y"})", "\"rhythm\" is not among its choices"},
      {"lastAgo", R"({"choices": [], "default": "P6M"})", "\"lastAgo\" is not among its choices"},
      {"within", R"({"choices": ["P2W"]})", "default"},
      {"within", R"({"choices": ["2 weeks"], "default": "2 weeks"})", "2 weeks"},
      {"waitDays", R"({"choices": [3, 7.5], "default": 3})", "choices"},
      {"dates", std::nullopt, "dates"},
      {"dates", R"({"before": "P1M", "lastOn": "-P1Y"})", "validUntil"},
  };
  expectRefusals("form.json", form, cases, [](const ResourceBundle& bundle) { FormRules::load(bundle); });
  EXPECT_THROW(FormRules::load(MemoryBundle({})), ResourceFault);
}

}  // namespace form_rules_test
}  // namespace sorrelby
