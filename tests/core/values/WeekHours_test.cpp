#include "core/values/WeekHours.h"

#include <gtest/gtest.h>

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace week_hours_test {

TEST(WeekHours, Validity) {
  const struct {
    WeekHours hours;
    bool valid;
  } cases[] = {
      {{0, 23}, true}, {{8, 20}, true}, {{22, 23}, true}, {{0, 24}, false},
      {{5, 5}, false}, {{-1, 20}, false}, {{9, 8}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.hours.isValid(), c.valid) << c.hours.start << "-" << c.hours.end;
  }
}

TEST(WeekHours, JSON) {
  EXPECT_EQ(toJSON(WeekHours{8, 20}).canonical(), R"({"end":20,"start":8})");
  // Read whatever the numbers; validity is the reader's to check.
  const auto backwards = decodeAs<WeekHours>(JSONValue::parse(R"({"end":8,"start":9,"note":"x"})"));
  EXPECT_EQ(backwards, (WeekHours{9, 8}));
  EXPECT_FALSE(backwards.isValid());
  for (const char* text : {R"({"start":8})", R"({"start":8,"end":null})", R"({"start":8,"end":"20"})",
                           R"({"start":8,"end":20.5})", "[8,20]"}) {
    EXPECT_THROW(decodeAs<WeekHours>(JSONValue::parse(text)), DecodingError) << text;
  }
}

}  // namespace week_hours_test
}  // namespace sorrelby
