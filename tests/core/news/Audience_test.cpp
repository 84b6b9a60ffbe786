// Whether an article's audience admits a reader on a day, and the audience's JSON form.

#include <gtest/gtest.h>

#include "core/news/Audience.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace audience_test {

using testing::D;

ReaderProfile reader(std::optional<std::int64_t> birthYear, std::set<std::string> attributes = {}) {
  ReaderProfile profile;
  profile.birthYear = birthYear;
  profile.attributes = std::move(attributes);
  return profile;
}

Audience ages(std::optional<std::int64_t> min, std::optional<std::int64_t> max) {
  Audience audience;
  audience.ageMin = min;
  audience.ageMax = max;
  return audience;
}

Audience requiring(std::vector<std::string> words) {
  Audience audience;
  audience.requirements = std::move(words);
  return audience;
}

Audience season(std::optional<const char*> start, std::optional<const char*> end) {
  Audience audience;
  if (start) audience.seasonStart = MonthDay::parsing(*start);
  if (end) audience.seasonEnd = MonthDay::parsing(*end);
  return audience;
}

TEST(AudienceTest, MatchesByAgeThenRequirementsThenSeason) {
  const std::optional<std::int64_t> none;
  const struct {
    const char* what;
    Audience audience;
    ReaderProfile profile;
    const char* day;
    bool admitted;
  } cases[] = {
      {"no rule, empty profile", Audience(), reader(none), "2025-03-04", true},
      {"min 18, age 17", ages(18, none), reader(2000), "2017-12-31", false},
      {"min 18, age 18 from new year", ages(18, none), reader(2000), "2018-01-01", true},
      {"max 12, age 12 at the end of the year", ages(none, 12), reader(2013), "2025-12-31", true},
      {"max 12, age 13", ages(none, 12), reader(2013), "2026-01-01", false},
      {"age bound, no birth year", ages(none, 99), reader(none, {"car"}), "2025-03-04", false},
      {"min above max", ages(40, 30), reader(1990), "2025-03-04", false},
      {"range, inside", ages(30, 40), reader(1990), "2025-03-04", true},
      {"no age bound, no birth year", requiring({"car"}), reader(none, {"car"}), "2025-03-04", true},
      {"missing one requirement", requiring({"car", "children"}), reader(none, {"car"}), "2025-03-04", false},
      {"every requirement and more", requiring({"car", "children"}), reader(none, {"car", "children", "owner"}),
       "2025-03-04", true},
      {"requirement in other case", requiring({"Car"}), reader(none, {"car"}), "2025-03-04", false},
      {"requirement, no attributes", requiring({"owner"}), reader(1980), "2025-03-04", false},
      {"winter season, last day of the year", season("11-15", "02-15"), reader(none), "2025-12-31", true},
      {"winter season, new year", season("11-15", "02-15"), reader(none), "2026-01-01", true},
      {"winter season, its end", season("11-15", "02-15"), reader(none), "2026-02-15", true},
      {"winter season, after its end", season("11-15", "02-15"), reader(none), "2026-02-16", false},
      {"winter season, before its start", season("11-15", "02-15"), reader(none), "2025-11-14", false},
      {"one-day season", season("03-01", "03-01"), reader(none), "2024-03-01", true},
      {"one-day season, the day before", season("03-01", "03-01"), reader(none), "2024-02-29", false},
      {"summer season, inside", season("06-01", "08-31"), reader(none), "1999-07-14", true},
      {"summer season, outside", season("06-01", "08-31"), reader(none), "1999-09-01", false},
      {"start alone restricts nothing", season("06-01", std::nullopt), reader(none), "2025-01-10", true},
      {"end alone restricts nothing", season(std::nullopt, "06-01"), reader(none), "2025-12-10", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.audience.matches(c.profile, D(c.day)), c.admitted) << c.what;
  }
}

TEST(AudienceTest, EachPartOfTheTestCanRefuseAlone) {
  // A failing age stops the test even when requirements and season would pass, and
  // a failing season stops it even when age and requirements pass.
  Audience audience = season("12-01", "12-31");
  audience.ageMin = 18;
  audience.requirements = {"car"};
  EXPECT_TRUE(audience.matches(reader(1990, {"car"}), D("2025-12-24")));
  EXPECT_FALSE(audience.matches(reader(2010, {"car"}), D("2025-12-24")));
  EXPECT_FALSE(audience.matches(reader(1990, {"car"}), D("2025-11-24")));
}

TEST(AudienceTest, BirthYearsAtTheIntegerLimits) {
  const Audience adults = ages(18, std::nullopt);
  const Audience young = ages(std::nullopt, 12);
  const CalendarDate today = D("2025-01-01");
  // 2025 minus the smallest year does not fit: no age, so no age bound admits it.
  EXPECT_FALSE(adults.matches(reader(INT64_MIN), today));
  EXPECT_FALSE(young.matches(reader(INT64_MIN), today));
  // The largest year gives a (very) negative age, as any birth year after the day does.
  EXPECT_FALSE(adults.matches(reader(INT64_MAX), today));
  EXPECT_TRUE(young.matches(reader(INT64_MAX), today));
  for (const std::int64_t year : {INT64_MIN, INT64_MAX}) {
    EXPECT_TRUE(Audience().matches(reader(year), today)) << year;
  }
}

TEST(AudienceTest, JSONReadsMissingAndNullKeysAsEmptyAndWritesRequiresAlways) {
  EXPECT_EQ(decodeAs<Audience>(JSONValue::parse("{}")), Audience());
  EXPECT_EQ(decodeAs<Audience>(JSONValue::parse(
                R"({"ageMin":null,"ageMax":null,"requires":null,"seasonStart":null,"seasonEnd":null,"x":1})")),
            Audience());
  EXPECT_EQ(toJSON(Audience()).canonical(), R"({"requires":[]})");

  Audience full = season("12-15", "01-05");
  full.ageMin = 65;
  full.ageMax = 99;
  full.requirements = {"owner", "car"};
  const std::string text =
      R"({"ageMax":99,"ageMin":65,"requires":["owner","car"],"seasonEnd":"01-05","seasonStart":"12-15"})";
  EXPECT_EQ(toJSON(full).canonical(), text);
  EXPECT_EQ(decodeAs<Audience>(JSONValue::parse(text)), full);
}

TEST(AudienceTest, JSONFailsOnAWrongTypeOrAMonthDayThatDoesNotRead) {
  for (const char* text : {R"({"ageMin":"18"})", R"({"ageMax":1.5})", R"({"requires":"car"})",
                           R"({"requires":[true]})", R"({"seasonStart":1201})", "[]"}) {
    EXPECT_THROW(decodeAs<Audience>(JSONValue::parse(text)), DecodingError) << text;
  }
  for (const char* text : {R"({"seasonStart":"02-29","seasonEnd":"03-01"})", R"({"seasonEnd":"13-01"})",
                           R"({"seasonStart":"1-5"})"}) {
    EXPECT_THROW(decodeAs<Audience>(JSONValue::parse(text)), CoreError) << text;
  }
}

}  // namespace audience_test
}  // namespace sorrelby
