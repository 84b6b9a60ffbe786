#include "Sorrelby/resources/SlotRules.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include "tests/Sorrelby/resources/ResourceFixtures.h"

namespace sorrelby {
namespace slot_rules_test {

const std::string slotsText = R"({
  "weekHours": {"start": 0, "end": 23},
  "durationMinutes": 45,
  "defaultStart": "9:00",
  "stepMinutes": 15,
  "floatingLane": {"heightShare": 0.25, "rowHeight": 22},
  "pile": {"width": 320, "heightShare": 0.4}
})";

SlotRules load(const std::string& text) { return SlotRules::load(*bundleWith("slots.json", text)); }

TEST(SlotRules, LoadsEveryField) {
  const SlotRules rules = load(changed(slotsText, "later", R"({"x": 1})"));
  EXPECT_EQ(rules.weekHours, (WeekHours{0, 23}));
  EXPECT_EQ(rules.durationMinutes, 45);
  EXPECT_EQ(rules.defaultStart, WallTime{540});
  EXPECT_EQ(rules.stepMinutes, 15);
  EXPECT_EQ(rules.floatingLane.heightShare, 0.25);
  EXPECT_EQ(rules.floatingLane.rowHeight, 22.0);
  EXPECT_EQ(rules.pile.width, 320.0);
  EXPECT_EQ(rules.pile.heightShare, 0.4);
  EXPECT_EQ(load(changed(slotsText, "pile", R"({"width": 320.0, "heightShare": 0.4})")).pile.width, 320.0);
}

TEST(SlotRules, Refusals) {
  const Refusal cases[] = {
      {"weekHours", R"({"start": 0, "end": 24})", "week hours 0 to 24"},
      {"weekHours", R"({"start": 8, "end": 8})", "week hours 8 to 8"},
      {"weekHours", R"({"start": -1, "end": 20})", "week hours -1 to 20"},
      {"weekHours", R"({"start": 8})", "end"},
      {"defaultStart", R"("24:00")", "24:00"},
      {"defaultStart", R"("9")", "\"defaultStart\" 9 "},
      {"defaultStart", R"("9:60")", "9:60"},
      {"defaultStart", "540", "defaultStart"},
      {"pile", std::nullopt, "pile"},
      {"floatingLane", R"({"heightShare": "0.25", "rowHeight": 22})", "heightShare"},
      {"stepMinutes", "0", "stepMinutes"},
      {"durationMinutes", "-30", "durationMinutes"},
  };
  expectRefusals("slots.json", slotsText, cases, [](const ResourceBundle& bundle) { SlotRules::load(bundle); });
  EXPECT_THROW(SlotRules::load(MemoryBundle({})), ResourceFault);
  EXPECT_THROW(load("{\"weekHours\":"), ResourceFault);
}

// A fault at the first use of the shared rules is one line and a stop, never made-up rules.
TEST(SlotRulesDeathTest, SharedStopsOnAFaultOfTheBuild) {
  EXPECT_EXIT(
      {
        // The diagnostic line goes to standard output; the death test reads standard error.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const MainBundleScope main(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{}));
        SlotRules::shared();
      },
      ::testing::KilledBySignal(SIGABRT), "SlotRules: slots.json: missing, the program cannot run without it");
}

}  // namespace slot_rules_test
}  // namespace sorrelby
