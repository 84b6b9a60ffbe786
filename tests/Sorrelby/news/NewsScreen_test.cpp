// The news screen's decisions over the model on fakes and the shipped files: the
// shown list and its search, the cards' values, the body shown, the chosen article,
// the grid's columns and the two strips about the reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Sorrelby/news/NewsArticlesModel.h"
#include "Sorrelby/news/NewsReader.h"
#include "Sorrelby/news/NewsScreen.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/state/ReaderProfile.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace news_screen_test {

Article sampleArticle(std::string id, std::string category = "health") {
  Article article;
  article.id = std::move(id);
  article.publishedOn = CalendarDate::fromYearMonthDay(2026, 3, 4);
  article.category = std::move(category);
  article.title = "Spring check";
  article.summary = "What to look at before the warm days.";
  return article;
}

class NewsScreenTest : public ::testing::Test {
 protected:
  NewsScreenTest() {
    ResourceBundle::setMain(shippedResources(), "en");
    world.start().attachUndoStack(&undo);
    reader.emplace(model());
    screen.setSystemRegion({});
    screen.setModel(&model());
    screen.setNewsReader(&*reader);
  }
  ~NewsScreenTest() override {
    screen.setModel(nullptr);
    reader.reset();
    world.stop();
    ResourceBundle::setMain(nullptr);
  }

  AppModel& model() { return world.model(); }
  void setProfile(std::optional<std::int64_t> birthYear, std::optional<std::string> country) {
    model().saveSetting(ReaderProfile::SettingKey::birthYear,
                        birthYear ? std::optional<std::string>(std::to_string(*birthYear)) : std::nullopt);
    model().saveSetting(ReaderProfile::SettingKey::country, country);
  }
  const NewsArticlesModel& shown() { return *screen.articles(); }
  bool chosenShown(const std::string& id) {
    const QModelIndex at = shown().index(static_cast<int>(shown().ids().indexOf(QString::fromStdString(id))));
    return at.isValid() && shown().data(at, NewsArticlesModel::ChosenRole).toBool();
  }

  LocaleScope locale{"en_GB"};
  ModelWorld world;
  UndoStack undo;
  std::optional<NewsReader> reader;
  NewsScreen screen;
};

TEST(NewsColumns, FromTheGridWidth) {
  const std::vector<std::pair<double, int>> cases = {{0, 1}, {615, 1}, {616, 2}, {932, 3}, {1052, 3}, {-40, 1}};
  for (const auto& [width, columns] : cases) EXPECT_EQ(NewsScreen::columnCount(width), columns) << width;
}

TEST_F(NewsScreenTest, TheSearchReadsTitleSummaryCategoryAndKeywords) {
  const CategoryStyles& styles = CategoryStyles::shared();
  Article tagged = sampleArticle("tagged", "other");
  tagged.keywords = {"chimney", "sweep"};
  const Article health = sampleArticle("health", "health");
  const std::vector<Article> articles = {tagged, health};
  const auto ids = [&](std::string_view search) {
    std::vector<std::string> kept;
    for (const Article& article : NewsArticlesModel::shown(articles, search, styles)) kept.push_back(article.id);
    return kept;
  };
  EXPECT_EQ(ids(""), (std::vector<std::string>{"tagged", "health"}));
  EXPECT_EQ(ids("spring"), (std::vector<std::string>{"tagged", "health"}));  // the title
  EXPECT_EQ(ids("chim"), std::vector<std::string>{"tagged"});                 // a keyword alone
  EXPECT_EQ(ids("heal"), std::vector<std::string>{"health"});                 // the category's name alone
  EXPECT_TRUE(ids("bicycle").empty());
}

TEST_F(NewsScreenTest, CardValues) {
  const CategoryStyles& styles = CategoryStyles::shared();
  const NewsArticlesModel::CatalogImage catalog = [](std::string_view id) -> std::optional<std::string> {
    if (id == "pictured") return "dentist";
    return std::nullopt;  // no entry, or an entry without image
  };
  Article article = sampleArticle("a1");
  const NewsArticlesModel::Card plain = NewsArticlesModel::card(article, {}, styles, catalog);
  EXPECT_TRUE(plain.unread);
  EXPECT_EQ(plain.day, "4 Mar");
  EXPECT_EQ(plain.accentKey, "paletteTeal");
  EXPECT_EQ(plain.source, "");  // no publisher, no source line
  EXPECT_EQ(plain.badgeImage, "");
  EXPECT_FALSE(NewsArticlesModel::card(article, {"a1"}, styles, catalog).unread);

  article.category = "no-such-category";
  article.publisher = "Health Ltd.";
  const NewsArticlesModel::Card other = NewsArticlesModel::card(article, {"zz"}, styles, catalog);
  EXPECT_EQ(other.accentKey, "paletteSlate");
  EXPECT_EQ(other.source, "Source: Health Ltd.");

  const std::vector<std::pair<std::optional<std::string>, std::string>> badges = {
      {std::nullopt, ""}, {"unknown", ""}, {"pictured", "dentist"}};
  for (const auto& [suggestion, image] : badges) {
    article.suggestion = suggestion;
    EXPECT_EQ(NewsArticlesModel::card(article, {}, styles, catalog).badgeImage, image) << suggestion.value_or("none");
  }
}

TEST_F(NewsScreenTest, TheBodyShown) {
  model().setTodayOverride(CalendarDate::fromYearMonthDay(2000, 1, 1));
  EXPECT_EQ(screen.body(), NewsScreen::Empty);

  model().setTodayOverride(CalendarDate::fromYearMonthDay(2030, 1, 1));
  ASSERT_GT(shown().count(), 1);
  EXPECT_EQ(screen.body(), NewsScreen::Articles);
  model().setSearch("zzqqxx");
  EXPECT_EQ(screen.body(), NewsScreen::NoResult);
  EXPECT_EQ(shown().count(), 0);
  model().setSearch("");

  // The first day that has one article: the hero alone, an empty grid.
  std::vector<CalendarDate> days;
  for (const Article& article : model().content().news) days.push_back(article.publishedOn);
  std::ranges::sort(days);
  std::optional<CalendarDate> single;
  for (const CalendarDate day : days) {
    model().setTodayOverride(day);
    if (shown().count() == 1) {
      single = day;
      break;
    }
  }
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(screen.body(), NewsScreen::Articles);
}

TEST_F(NewsScreenTest, ChoosingAndOpening) {
  model().setTodayOverride(CalendarDate::fromYearMonthDay(2030, 1, 1));
  ASSERT_GT(shown().count(), 1);
  const std::string second = shown().cards()[1].id;

  screen.choose(QString::fromStdString(second));
  EXPECT_TRUE(chosenShown(second));
  EXPECT_FALSE(chosenShown(shown().cards()[0].id));
  EXPECT_EQ(reader->openedArticleId(), std::nullopt);

  // Hidden by the search, kept, and shown chosen again once the search is cleared.
  model().setSearch("zzqqxx");
  EXPECT_EQ(screen.chosen().toStdString(), second);
  model().setSearch("");
  EXPECT_TRUE(chosenShown(second));

  const std::string first = shown().cards()[0].id;
  screen.open(QString::fromStdString(first));
  EXPECT_EQ(screen.chosen().toStdString(), first);
  EXPECT_EQ(reader->openedArticleId(), first);
}

TEST_F(NewsScreenTest, TheCountryStrip) {
  struct Case {
    std::optional<std::string> country;
    QString region;
    NewsScreen::CountryNotice notice;
    QString text;
    QString suggested;
  };
  const std::vector<Case> cases = {
      {"FR", "DE", NewsScreen::NoNotice, "", ""},
      {std::nullopt, "FR", NewsScreen::ChooseCountry, "Choose your country so the news and suggested things fit where you live.",
       "France"},
      {std::nullopt, "", NewsScreen::ChooseCountry, "Choose your country so the news and suggested things fit where you live.", ""},
      {std::nullopt, "ZZ", NewsScreen::ChooseCountry, "Choose your country so the news and suggested things fit where you live.",
       ""},
      {std::nullopt, "F1", NewsScreen::ChooseCountry, "Choose your country so the news and suggested things fit where you live.",
       ""},
      {"DE", "FR", NewsScreen::NoData, "There is no news of its own for Germany yet: you are reading the general selection.", ""},
      {"QN", "FR", NewsScreen::NoData, "There is no news of its own for QN yet: you are reading the general selection.", ""},
  };
  for (const Case& c : cases) {
    setProfile(std::nullopt, c.country);
    screen.setSystemRegion(c.region);
    EXPECT_EQ(screen.countryNotice(), c.notice) << c.country.value_or("-") << " " << c.region.toStdString();
    EXPECT_EQ(screen.countryText(), c.text) << c.country.value_or("-");
    if (c.notice == NewsScreen::ChooseCountry) {
      EXPECT_EQ(screen.suggestedCountryName(), c.suggested) << c.region.toStdString();
    }
  }
}

TEST_F(NewsScreenTest, ChoosingTheSuggestedCountryAndUndoingIt) {
  setProfile(1990, std::nullopt);
  screen.setSystemRegion("fr");
  ASSERT_EQ(screen.suggestedCountry(), "FR");
  screen.chooseCountry(screen.suggestedCountry());
  EXPECT_EQ(model().state().readerProfile().country, "FR");
  EXPECT_EQ(model().state().readerProfile().birthYear, 1990);  // the rest kept
  EXPECT_EQ(screen.countryNotice(), NewsScreen::NoNotice);
  ASSERT_TRUE(model().undo());
  EXPECT_EQ(model().state().readerProfile().country, std::nullopt);
  EXPECT_EQ(screen.countryNotice(), NewsScreen::ChooseCountry);

  SettingsNavigation navigation(model());
  screen.openProfileSettings();
  EXPECT_EQ(navigation.tab(), AppModel::SettingsTab::profile);
}

TEST_F(NewsScreenTest, TheProfileSummary) {
  model().setTodayOverride(CalendarDate::fromYearMonthDay(2025, 6, 1));
  struct Case {
    std::optional<std::int64_t> birthYear;
    std::optional<std::string> country;
    std::optional<std::string> summary;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "FR", std::nullopt},
      {1990, std::nullopt, "35 years old"},
      {1990, "FR", "35 years old \u00B7 France"},
  };
  for (const Case& c : cases) {
    setProfile(c.birthYear, c.country);
    EXPECT_EQ(screen.summary(), c.summary) << c.country.value_or("-");
    EXPECT_EQ(screen.profileSymbol(),
              c.summary ? "person.crop.circle.fill" : "person.crop.circle.badge.questionmark");
    EXPECT_EQ(screen.profileText().toStdString(),
              c.summary ? "Chosen for: " + *c.summary : "Add your year of birth to get news that fits your age.");
  }
}

}  // namespace news_screen_test
}  // namespace sorrelby
