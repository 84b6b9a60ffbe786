#include "core/values/DeviceRegion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sorrelby {
namespace device_region_test {

TEST(DeviceRegion, NormalizesOrRefuses) {
  struct Case {
    std::optional<std::string_view> text;
    std::optional<std::string> region;
  };
  const Case cases[] = {
      {"de", "DE"},
      {" DE", "DE"},
      {"De\t", "DE"},
      {"\xC2\xA0" "fr\xE3\x80\x80", "FR"},  // no-break space and ideographic space are spaces
      {"\xC3\x9F", "SS"},                    // the length is counted after upper-casing
      {"DEU", std::nullopt},
      {"D", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"ZZ", std::nullopt},
      {"zz", std::nullopt},
      {"D1", std::nullopt},
      {"\xC3\x89" "A", std::nullopt},        // "ÉA"
      {"E\xCC\x81" "A", std::nullopt},       // two characters, but three scalars
      {"DE\n", std::nullopt},                // line breaks are not trimmed
      {"\u2028DE", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceRegion::normalized(c.text), c.region) << (c.text ? std::string(*c.text) : "(no text)");
  }
}

}  // namespace device_region_test
}  // namespace sorrelby
