// The news profile read from the synced settings.

#include <gtest/gtest.h>

#include "core/state/ReaderProfile.h"

namespace sorrelby {
namespace {

ReaderProfile profileOf(std::map<std::string, std::string> settings) { return ReaderProfile(settings); }

TEST(ReaderProfileTest, EmptySettingsGiveAnEmptyProfile) {
  const ReaderProfile profile(std::map<std::string, std::string>{});
  EXPECT_EQ(profile.birthYear, std::nullopt);
  EXPECT_TRUE(profile.attributes.empty());
  EXPECT_EQ(profile.postalCode, std::nullopt);
  EXPECT_EQ(profile.country, std::nullopt);
}

TEST(ReaderProfileTest, BirthYearIsAPlainDecimalInteger) {
  const struct {
    const char* text;
    std::optional<std::int64_t> year;
  } cases[] = {
      {"1984", 1984},
      {"+1984", 1984},
      {"-12", -12},
      {"007", 7},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {" 1984", std::nullopt},
      {"1984 ", std::nullopt},
      {"19.5", std::nullopt},
      {"\xD9\xA1\xD9\xA9", std::nullopt},  // Arabic-Indic digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(profileOf({{"profile.birthYear", c.text}}).birthYear, c.year) << c.text;
  }
}

TEST(ReaderProfileTest, AttributesAreTheNonEmptyPiecesBetweenCommas) {
  EXPECT_EQ(profileOf({{"profile.attributes", ",cat,,garden, kids,"}}).attributes,
            (std::set<std::string>{"cat", "garden", " kids"}));
  EXPECT_TRUE(profileOf({{"profile.attributes", ",,"}}).attributes.empty());
}

TEST(ReaderProfileTest, CountryIsTwoLettersAndPostalCodeIsKeptAsItIs) {
  const struct {
    const char* text;
    std::optional<std::string> country;
  } cases[] = {
      {"fr", "FR"}, {" be\t", "BE"}, {"ZZ", std::nullopt}, {"zz", std::nullopt}, {"FRA", std::nullopt},
      {"F1", std::nullopt}, {"", std::nullopt}, {"\xC3\xA9s", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(profileOf({{"profile.country", c.text}}).country, c.country) << c.text;
  }
  const ReaderProfile profile = profileOf({{"profile.postalCode", " 75011 "}, {"profile.other", "x"}});
  EXPECT_EQ(profile.postalCode, " 75011 ");
}

}  // namespace
}  // namespace sorrelby
