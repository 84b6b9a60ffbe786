// The article sheet's model over the model on fakes: the read marks written once, the
// sheet's parts, and the two actions that close it and then, 0.35 s later on the
// clock, ask for the add sheet or the thing's detail.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/editor/AddSheetRequests.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/news/ArticleSheetModel.h"
#include "core/news/NewsRules.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace article_sheet_test {

Article article(std::string id, std::optional<std::string> suggestion = std::nullopt) {
  Article made;
  made.id = std::move(id);
  made.publishedOn = CalendarDate::fromYearMonthDay(2026, 3, 3);
  made.category = "health";
  made.title = "Spring check";
  made.body = {"First paragraph.", "Second paragraph."};
  made.suggestion = std::move(suggestion);
  return made;
}

class ArticleSheetTest : public ::testing::Test {
 protected:
  ArticleSheetTest() {
    ResourceBundle::setMain(shippedResources(), "en");
    world.start().attachUndoStack(&undo);
  }
  ~ArticleSheetTest() override {
    world.stop();
    ResourceBundle::setMain(nullptr);
  }

  AppModel& model() { return world.model(); }
  void addThing(const std::string& id, const std::string& entryId, TrackerState trackerState) {
    GlobalState state = model().state();
    Tracker tracker = sampleThing(id);
    tracker.entryId = entryId;
    tracker.state = trackerState;
    state.trackers.set(id, Stamped<Tracker>(std::move(tracker), "2026-01-02T10:00:00.000Z", "device-a"));
    model().setState(state);
  }

  LocaleScope locale{"en_GB"};
  ModelWorld world;
  UndoStack undo;
};

TEST_F(ArticleSheetTest, ShowingMarksTheArticleReadOnce) {
  model().saveNewsRead("b");
  ArticleSheetModel unread(model(), world.clock, article("a"));
  unread.markRead();
  EXPECT_EQ(model().newsReadText(), NewsRules::markingRead("a", "b"));
  const std::optional<std::string> after = model().newsReadText();
  int writes = 0;
  QObject::connect(&model(), &AppModel::stateChanged, [&] { ++writes; });
  ArticleSheetModel again(model(), world.clock, article("a"));
  again.markRead();
  EXPECT_EQ(model().newsReadText(), after);
  EXPECT_EQ(writes, 0) << "an article already read writes nothing";
}

TEST_F(ArticleSheetTest, ThePartsFollowTheArticleAndItsThings) {
  struct Case {
    const char* name;
    std::optional<std::string> suggestion;
    std::vector<std::pair<std::string, TrackerState>> things;
    bool showsAdd;
    std::vector<std::string> tracked;
    const char* addKey;
  };
  const std::vector<Case> cases = {
      {"no suggestion", std::nullopt, {}, false, {}, "news.add"},
      {"nothing made", "s-none", {}, true, {}, "news.add"},
      {"only dismissed", "s-dismissed", {{"t-gone", TrackerState::dismissed}}, true, {}, "news.add"},
      {"active and paused, in order", "s-made", {{"t-b", TrackerState::active}, {"t-a", TrackerState::paused}},
       true, {"t-a", "t-b"}, "news.addAnother"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [id, trackerState] : c.things) addThing(id, *c.suggestion, trackerState);
    ArticleSheetModel sheet(model(), world.clock, article(std::string("a-") + c.name, c.suggestion));
    EXPECT_EQ(sheet.showsAdd(), c.showsAdd);
    EXPECT_EQ(sheet.trackedIds(), c.tracked);
    EXPECT_EQ(sheet.tracked().size(), static_cast<qsizetype>(c.tracked.size()));
    EXPECT_EQ(sheet.addText().toStdString(), localizedString(c.addKey));
    EXPECT_EQ(sheet.addIsProminent(), c.tracked.empty());
    EXPECT_EQ(sheet.paragraphs().size(), 2);
  }
}

TEST_F(ArticleSheetTest, TheSourceRowAndItsLink) {
  Article plain = article("a");
  EXPECT_EQ(ArticleSheetModel(model(), world.clock, plain).sourceText(), QString()) << "no publisher, no row";
  plain.publisher = "Health Weekly";
  EXPECT_EQ(ArticleSheetModel(model(), world.clock, plain).sourceText().toStdString(), "Source: Health Weekly.");
  EXPECT_FALSE(ArticleSheetModel(model(), world.clock, plain).showsLink()) << "a publisher without an address";
  plain.url = QUrl("https://example.org/spring");
  EXPECT_TRUE(ArticleSheetModel(model(), world.clock, plain).showsLink());
  EXPECT_EQ(ArticleSheetModel::sourceTextFor("Health Co."), "Source: Health Co.") << "one period, not two";
}

TEST_F(ArticleSheetTest, TheActionsCloseThenAskAfterTheDelay) {
  addThing("t-made", "s-made", TrackerState::active);
  ArticleSheetModel sheet(model(), world.clock, article("a", "s-made"));
  // The add sheet's requests follow the model's: the suggestion reaches them through it.
  AddSheetRequests requests(model());
  int dismissed = 0;
  QObject::connect(&sheet, &ArticleSheetModel::dismissRequested, [&] { ++dismissed; });

  sheet.addSuggestion();
  EXPECT_EQ(dismissed, 1);
  world.clock.advance(0.3);
  EXPECT_FALSE(model().isAdding());
  EXPECT_EQ(requests.pendingSuggestionId(), std::nullopt);
  world.clock.advance(0.06);
  EXPECT_EQ(requests.pendingSuggestionId(), "s-made") << "the suggestion's id, never its title";
  EXPECT_TRUE(model().isAdding());
  model().setAdding(false);

  DetailSheet detail(model(), world.defaults());
  model().setSelectedTrackerId("t-made");
  detail.setQuestion(AppModel::ThingQuestion::book);
  sheet.openTracked("t-made");
  EXPECT_EQ(dismissed, 2);
  world.clock.advance(0.36);
  EXPECT_EQ(model().selectedTrackerId(), "t-made");
  EXPECT_EQ(detail.question(), std::nullopt) << "the same thing opened again shows its editor";
}

TEST(ArticleSheetGone, NothingRunsOnceTheModelIsGone) {
  ResourceBundle::setMain(shippedResources(), "en");
  auto world = std::make_unique<ModelWorld>();
  world->start();
  auto sheet = std::make_unique<ArticleSheetModel>(world->model(), world->clock, article("a", "s"));
  sheet->addSuggestion();
  sheet.reset();
  world->stop();
  world->clock.advance(0.5);
  world.reset();
  ResourceBundle::setMain(nullptr);
  SUCCEED() << "the pending step went with the model";
}

}  // namespace article_sheet_test
}  // namespace sorrelby
