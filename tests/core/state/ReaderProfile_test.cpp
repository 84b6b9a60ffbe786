// The news profile read from the synced settings.

#include <gtest/gtest.h>

#include "core/state/ReaderProfile.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace reader_profile_test {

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
      {"DE\n", std::nullopt},  // line breaks are not trimmed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(profileOf({{"profile.country", c.text}}).country, c.country) << c.text;
  }
  const ReaderProfile profile = profileOf({{"profile.postalCode", " 75011 "}, {"profile.other", "x"}});
  EXPECT_EQ(profile.postalCode, " 75011 ");
}

TEST(ReaderProfileTest, AgeIsTheDifferenceOfYearsAndNoneWhenItDoesNotFit) {
  const auto day = [](const char* text) { return CalendarDate::parsing(text); };
  ReaderProfile profile;
  EXPECT_EQ(profile.age(day("2025-06-01")), std::nullopt);
  profile.birthYear = 1990;
  EXPECT_EQ(profile.age(day("2025-01-01")), 35);
  EXPECT_EQ(profile.age(day("2025-12-31")), 35);
  profile.birthYear = 2030;
  EXPECT_EQ(profile.age(day("2025-01-01")), -5);
  // Any 64-bit number reads as a birth year; the far ones give no age rather than a wrapped one.
  profile.birthYear = INT64_MIN;
  EXPECT_EQ(profile.age(day("2025-01-01")), std::nullopt);
  profile.birthYear = INT64_MAX;
  EXPECT_EQ(profile.age(day("2025-01-01")), 2025 - INT64_MAX);
  EXPECT_EQ(profile.age(CalendarDate::fromYearMonthDay(-2, 1, 1)), std::nullopt);
}

TEST(ReaderProfileTest, BirthYearsFrom1900ThroughThisYear) {
  const CalendarDate today = CalendarDate::parsing("2026-03-15");
  EXPECT_EQ(ReaderProfile::earliestBirthYear, 1900);
  EXPECT_TRUE(ReaderProfile::isValidBirthYear(1900, today));
  EXPECT_FALSE(ReaderProfile::isValidBirthYear(1899, today));
  EXPECT_TRUE(ReaderProfile::isValidBirthYear(2026, today));
  EXPECT_FALSE(ReaderProfile::isValidBirthYear(2027, today));
}

TEST(ReaderProfileTest, SettingValuesAndReadingThemBack) {
  using Values = std::vector<std::pair<std::string_view, std::optional<std::string>>>;
  ReaderProfile profile;
  EXPECT_EQ(profile.settingValues(), (Values{{"profile.birthYear", std::nullopt},
                                             {"profile.attributes", std::nullopt},
                                             {"profile.postalCode", std::nullopt},
                                             {"profile.country", std::nullopt},
                                             {"profile.sex", std::nullopt}}));
  profile.birthYear = -12;
  // Sorted by scalars after composition: the decomposed "e\u0301" is "\u00E9", after "z".
  profile.attributes = {"pet", "car", "e\xCC\x81te", "zoo"};
  profile.postalCode = "";
  profile.country = "fr";  // written as held
  EXPECT_EQ(profile.settingValues(), (Values{{"profile.birthYear", "-12"},
                                             {"profile.attributes", "car,pet,zoo,e\xCC\x81te"},
                                             {"profile.postalCode", ""},
                                             {"profile.country", "fr"},
                                             {"profile.sex", std::nullopt}}));

  profile.attributes = {"pet", "car"};
  profile.birthYear = 1984;
  profile.postalCode = "75011";
  profile.country = "DE";
  std::map<std::string, std::string> settings = {{"profile.sex", "x"}};
  for (const auto& [key, value] : profile.settingValues()) {
    if (value) {
      settings[std::string(key)] = *value;
    } else {
      settings.erase(std::string(key));
    }
  }
  EXPECT_EQ(settings.at("profile.attributes"), "car,pet");
  EXPECT_FALSE(settings.contains("profile.sex"));
  EXPECT_EQ(ReaderProfile(settings), profile);
}

TEST(ReaderProfileTest, JSONKeepsEveryFieldAndReadsMissingKeysAsEmpty) {
  ReaderProfile full;
  full.birthYear = 1984;
  full.attributes = {"owner", "car"};
  full.postalCode = "75011";
  full.country = "FR";
  EXPECT_EQ(toJSON(full).canonical(),
            R"({"attributes":["car","owner"],"birthYear":1984,"country":"FR","postalCode":"75011"})");
  EXPECT_EQ(decodeAs<ReaderProfile>(toJSON(full)), full);

  EXPECT_EQ(decodeAs<ReaderProfile>(JSONValue::parse("{}")), ReaderProfile());
  EXPECT_EQ(decodeAs<ReaderProfile>(JSONValue::parse(
                R"({"birthYear":null,"attributes":null,"postalCode":null,"country":null})")),
            ReaderProfile());
  EXPECT_EQ(toJSON(ReaderProfile()).canonical(), R"({"attributes":[]})");
  EXPECT_EQ(decodeAs<ReaderProfile>(JSONValue::parse(R"({"attributes":["car","car"]})")).attributes,
            std::set<std::string>{"car"});

  for (const char* text : {R"({"birthYear":"1984"})", R"({"birthYear":1984.5})", R"({"attributes":"car"})",
                           R"({"attributes":[1]})", R"({"country":2})", "[]"}) {
    EXPECT_THROW(decodeAs<ReaderProfile>(JSONValue::parse(text)), DecodingError) << text;
  }
}

}  // namespace reader_profile_test
}  // namespace sorrelby
