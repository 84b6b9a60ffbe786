// Choosing the articles to show, their reasons, read marks and the things made from a suggestion.

#include <gtest/gtest.h>

#include "core/news/NewsReason.h"
#include "core/news/NewsRules.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace news_rules_test {

struct TestArticle {
  std::string id;
  CalendarDate publishedOn;
  Audience audience;
  friend bool operator==(const TestArticle&, const TestArticle&) = default;
};
static_assert(NewsArticle<TestArticle>);
static_assert(!NewsArticle<std::string>);

using testing::D;

TestArticle article(std::string id, const char* published, Audience audience = {}) {
  return {std::move(id), D(published), std::move(audience)};
}

std::vector<std::string> idsOf(const std::vector<TestArticle>& articles) {
  std::vector<std::string> ids;
  for (const auto& a : articles) ids.push_back(a.id);
  return ids;
}

TEST(NewsRulesTest, ChoosesPublishedAdmittedArticlesLatestFirstKeepingTheOrderOfOneDay) {
  Audience adults;
  adults.ageMin = 18;
  const std::vector<TestArticle> articles = {
      article("b-early", "2025-03-01"),  article("a-same", "2025-03-05"), article("tomorrow", "2025-03-11"),
      article("c-same", "2025-03-05"),   article("adults", "2025-03-09", adults),
      article("today", "2025-03-10"),    article("0-same", "2025-03-05"),
  };
  const ReaderProfile noBirthYear;
  EXPECT_EQ(idsOf(NewsRules::chooseArticles(articles, noBirthYear, D("2025-03-10"))),
            (std::vector<std::string>{"today", "a-same", "c-same", "0-same", "b-early"}));

  ReaderProfile adult;
  adult.birthYear = 1980;
  EXPECT_EQ(idsOf(NewsRules::chooseArticles(articles, adult, D("2025-03-09"))),
            (std::vector<std::string>{"adults", "a-same", "c-same", "0-same", "b-early"}));
  EXPECT_TRUE(NewsRules::chooseArticles(std::vector<TestArticle>{}, adult, D("2025-03-09")).empty());
}

TEST(NewsRulesTest, ReasonsFollowAgeThenRequirementsThenSeason) {
  Audience young;
  young.ageMax = 12;
  young.requirements = {"car", "garden"};
  EXPECT_EQ(NewsReason::reasons(young), std::vector<NewsReason>{NewsReason::car()});

  Audience seniors;
  seniors.ageMin = 65;
  seniors.ageMax = 99;
  seniors.seasonStart = MonthDay::fromMonthDay(12, 1);
  seniors.seasonEnd = MonthDay::fromMonthDay(1, 31);
  EXPECT_EQ(NewsReason::reasons(seniors), (std::vector<NewsReason>{NewsReason::ageRange(65, 99), NewsReason::season()}));

  Audience families;
  families.ageMin = 25;
  families.requirements = {"children", "owner", "children"};
  families.seasonStart = MonthDay::fromMonthDay(6, 1);  // no end: shown all year, still a season reason
  EXPECT_EQ(NewsReason::reasons(families),
            (std::vector<NewsReason>{NewsReason::ageMin(25), NewsReason::children(), NewsReason::owner(),
                                     NewsReason::children(), NewsReason::season()}));

  EXPECT_TRUE(NewsReason::reasons(Audience()).empty());
  EXPECT_NE(NewsReason::ageRange(65, 99), NewsReason::ageRange(65, 98));
  EXPECT_NE(NewsReason::ageMin(65), NewsReason::ageRange(65, 0));
}

TEST(NewsRulesTest, ReadIdsAreTheNonEmptyPiecesExactlyAsWritten) {
  EXPECT_EQ(NewsRules::readKey, "news.read");
  const struct {
    std::optional<std::string_view> text;
    std::set<std::string> ids;
  } cases[] = {
      {std::nullopt, {}}, {"", {}}, {",,,", {}}, {"a", {"a"}}, {"a, b", {"a", " b"}}, {",x,,", {"x"}},
      {"c,a,c", {"a", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewsRules::readIds(c.text), c.ids) << c.text.value_or("(none)");
  }
}

TEST(NewsRulesTest, MarkingReadRewritesTheValueSortedOrGivesNothingWhenAlreadyRead) {
  const struct {
    const char* id;
    std::optional<std::string_view> text;
    std::optional<std::string> marked;
  } cases[] = {
      {"b", "c,a", "a,b,c"},
      {"a", "c,a", std::nullopt},
      {"x", std::nullopt, "x"},
      {"x", "", "x"},
      {"x", ",x,,", std::nullopt},
      {"b", "a, b", " b,a,b"},
      {"B", "a,c,,a", "B,a,c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewsRules::markingRead(c.id, c.text), c.marked) << c.id << " in " << c.text.value_or("(none)");
  }
}

TEST(NewsRulesTest, UnreadCountCountsTheArticlesTheValueDoesNotHold) {
  const std::vector<TestArticle> articles = {article("a", "2025-01-01"), article("b", "2025-01-01"),
                                             article("c", "2025-01-01")};
  EXPECT_EQ(NewsRules::unreadCount(articles, "b,z"), 2);
  EXPECT_EQ(NewsRules::unreadCount(articles, "a, b"), 2);
  EXPECT_EQ(NewsRules::unreadCount(articles, std::nullopt), 3);
  EXPECT_EQ(NewsRules::unreadCount(articles, "a,b,c"), 0);
}

TEST(NewsRulesTest, TrackersForSuggestionKeepLiveThingsOfThatEntryByStartThenId) {
  const auto tracker = [](std::string id, std::optional<std::string> entry, const char* start,
                          TrackerState state = TrackerState::active) {
    return Tracker{.id = std::move(id), .entryId = std::move(entry), .startDate = D(start), .state = state};
  };
  const std::vector<Tracker> trackers = {
      tracker("t-late", "dentist", "2025-05-01"),
      tracker("t-b", "dentist", "2025-02-01", TrackerState::paused),
      tracker("t-gone", "dentist", "2025-01-01", TrackerState::dismissed),
      tracker("t-other", "eyes", "2025-01-01"),
      tracker("t-own", std::nullopt, "2025-01-01"),
      tracker("t-a", "dentist", "2025-02-01"),
      tracker("t-case", "Dentist", "2025-01-01"),
  };
  std::vector<std::string> ids;
  for (const auto& t : NewsRules::trackersForSuggestion("dentist", trackers)) ids.push_back(t.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"t-a", "t-b", "t-late"}));
  EXPECT_TRUE(NewsRules::trackersForSuggestion(std::nullopt, trackers).empty());
}

}  // namespace news_rules_test
}  // namespace sorrelby
