#include "core/cloud/Presence.h"

#include <gtest/gtest.h>

namespace sorrelby {
namespace presence_test {

CalendarDate day(int y, int m, int d) { return CalendarDate::fromYearMonthDay(y, m, d); }

TEST(Presence, Decision) {
  using Presence::Decision;
  using Presence::State;
  const Decision none{};
  const Decision send{.send = true};
  const Decision renew{.send = true, .renew = true};
  const Decision fresh{.send = true, .renew = true, .fresh = true};
  const Decision forget{.forget = true};
  struct Case {
    const char* name;
    State state;
    CalendarDate today;
    Decision expected;
  };
  const Case cases[] = {
      {"disabled with a counter", {"c", day(2025, 3, 15), day(2026, 4, 14), false}, day(2026, 4, 14), forget},
      {"disabled without a counter", {std::nullopt, std::nullopt, std::nullopt, false}, day(2026, 4, 14), none},
      {"already sent today, counter older than 13 months",
       {"c", day(2020, 1, 1), day(2026, 4, 14), true}, day(2026, 4, 14), none},
      {"sent yesterday, one day before the renewal",
       {"c", day(2025, 3, 15), day(2026, 4, 13), true}, day(2026, 4, 14), send},
      {"sent yesterday, on the renewal day", {"c", day(2025, 3, 15), day(2026, 4, 14), true}, day(2026, 4, 15), renew},
      {"after the renewal day", {"c", day(2025, 3, 15), std::nullopt, true}, day(2027, 1, 1), renew},
      {"31 January, the day before the clamped renewal",
       {"c", day(2025, 1, 31), std::nullopt, true}, day(2026, 2, 27), send},
      {"31 January, renewed on the last day of February",
       {"c", day(2025, 1, 31), std::nullopt, true}, day(2026, 2, 28), renew},
      {"no stored state at all", {std::nullopt, std::nullopt, std::nullopt, true}, day(2026, 4, 14), fresh},
      {"a counter without since", {"c", std::nullopt, day(2026, 4, 13), true}, day(2026, 4, 14), renew},
  };
  for (const auto& c : cases) {
    const Decision got = Presence::decision(c.state, c.today);
    EXPECT_EQ(got, c.expected) << c.name << ": send " << got.send << " renew " << got.renew << " fresh "
                               << got.fresh << " forget " << got.forget;
  }
}

}  // namespace presence_test
}  // namespace sorrelby
