// The content of the reader's country over the shipped resources, with the reads of
// the world's catalogue counted: one load per change of country, the country's name,
// catalogue lookups, and the news hand-off.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Sorrelby/resources/CountryData.h"
#include "core/news/NewsRules.h"
#include "core/state/ReaderProfile.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace country_content_test {

// The shipped resources, counting the reads of the world's catalogue: one per load.
class CountingBundle final : public ResourceBundle {
 public:
  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder) const override {
    return inner_->url(name, extension, folder);
  }
  std::optional<std::string> contentsOf(const std::string& url) const override {
    if (url.ends_with("world/catalog.json")) ++loads;
    return inner_->contentsOf(url);
  }
  std::vector<std::string> localizations() const override { return inner_->localizations(); }

  mutable std::atomic<int> loads = 0;

 private:
  std::shared_ptr<const ResourceBundle> inner_ = shippedResources();
};

class CountryContentTest : public ::testing::Test {
 protected:
  CountryContentTest() {
    world.bundle = counting;
  }
  void setCountry(const std::optional<std::string>& code) {
    model().saveSetting(ReaderProfile::SettingKey::country, code);
  }
  AppModel& model() { return world.hasModel() ? world.model() : world.start(); }

  LocaleScope locale{"en_GB"};
  std::shared_ptr<CountingBundle> counting = std::make_shared<CountingBundle>();
  ModelWorld world;
};

TEST_F(CountryContentTest, OneLoadPerChangeOfCountry) {
  setCountry("FR");
  const int before = counting->loads;
  EXPECT_EQ(model().content().country, "FR");
  EXPECT_EQ(model().content().country, "FR");
  EXPECT_EQ(counting->loads, before + 1);
  EXPECT_TRUE(model().content().waitTimes.has_value());

  setCountry("GB");
  EXPECT_EQ(model().content().country, "GB");
  setCountry("FR");
  EXPECT_EQ(model().content().country, "FR");
  EXPECT_EQ(counting->loads, before + 3);

  setCountry(std::nullopt);
  EXPECT_EQ(model().content().country, std::nullopt);
  EXPECT_FALSE(model().content().waitTimes.has_value());
  EXPECT_FALSE(model().content().catalog.empty());
  EXPECT_EQ(counting->loads, before + 4);
}

TEST_F(CountryContentTest, TheCountrysName) {
  EXPECT_EQ(model().readerCountryName(), std::nullopt);
  setCountry("FR");
  EXPECT_EQ(model().readerCountryName(), "France");
  {
    const LocaleScope french("fr_FR");
    setCountry("DE");
    EXPECT_EQ(model().readerCountryName(), "Allemagne");
  }
  // A region code no locale names shows as it is.
  setCountry("QN");
  EXPECT_EQ(model().readerCountryName(), "QN");
}

TEST_F(CountryContentTest, CatalogueEntries) {
  const std::vector<CatalogEntry>& catalog = model().content().catalog;
  ASSERT_FALSE(catalog.empty());
  const CatalogEntry first = catalog.front();
  Tracker made = sampleThing("t1");
  made.entryId = first.id;
  EXPECT_EQ(model().catalogEntryForTracker(made), first);
  EXPECT_EQ(model().catalogEntry(first.id), first);
  EXPECT_EQ(model().catalogEntryForTracker(sampleThing("t2")), std::nullopt);  // made by hand
  made.entryId = "no-such-entry";
  EXPECT_EQ(model().catalogEntryForTracker(made), std::nullopt);
}

TEST_F(CountryContentTest, TheNewsHandOff) {
  AppModel& m = model();
  // The articles of the content published by today, the model's today.
  m.setTodayOverride(CalendarDate::fromYearMonthDay(2000, 1, 1));
  EXPECT_TRUE(m.articles().empty());
  m.setTodayOverride(CalendarDate::fromYearMonthDay(2030, 1, 1));
  const std::vector<Article> chosen = m.articles();
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(chosen, NewsRules::chooseArticles(m.content().news, m.state().readerProfile(), *m.todayOverride()));

  EXPECT_EQ(m.newsReadText(), std::nullopt);
  m.saveNewsRead("a,b");
  EXPECT_EQ(m.newsReadText(), "a,b");

  // Things made from the suggestion: the dismissed one and the one whose cycle fails
  // (two open occurrences) are left out.
  GlobalState state = m.state();
  const auto addThing = [&](std::string id, std::optional<std::string> entryId, TrackerState trackerState) {
    Tracker tracker = sampleThing(id);
    tracker.entryId = std::move(entryId);
    tracker.state = trackerState;
    state.trackers.set(id, Stamped<Tracker>(std::move(tracker), "2026-01-02T10:00:00.000Z", "device-a"));
  };
  addThing("t-b", "suggested", TrackerState::active);
  addThing("t-a", "suggested", TrackerState::active);
  addThing("t-dismissed", "suggested", TrackerState::dismissed);
  addThing("t-broken", "suggested", TrackerState::active);
  addThing("t-other", "another", TrackerState::active);
  for (const char* id : {"o1", "o2"}) {
    Occurrence open;
    open.id = id;
    state.occurrences.set(id, Stamped<OccurrenceRecord>(OccurrenceRecord{"t-broken", open},
                                                        "2026-01-02T10:00:00.000Z", "device-a"));
  }
  m.setState(state);
  Article article = chosen.front();
  article.suggestion = "suggested";
  std::vector<std::string> ids;
  for (const AppModel::Entry& entry : m.entriesForArticle(article)) ids.push_back(entry.tracker.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"t-a", "t-b"}));
  article.suggestion.reset();
  EXPECT_TRUE(m.entriesForArticle(article).empty());
}

}  // namespace country_content_test
}  // namespace sorrelby
