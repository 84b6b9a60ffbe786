// The detail sheet over the model: the selection closes its question as it moves to
// another thing, the model's operations ask theirs after selecting, the question values
// the views write, and the choose-a-day tip kept in this computer's user defaults.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QSignalSpy>

#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/MemoryUserDefaults.h"

namespace sorrelby {
namespace detail_sheet_test {

using Question = AppModel::ThingQuestion;

TEST(DetailSheet, TheSelectionClosesTheQuestionOfAnotherThing) {
  struct Case {
    const char* name;
    std::function<void(AppModel&)> act;
    int told;
    std::optional<Question> after;
  };
  const Case cases[] = {
      {"another thing closes it", [](AppModel& m) { m.setSelectedTrackerId("t2"); }, 1, std::nullopt},
      {"the same thing keeps it", [](AppModel& m) { m.setSelectedTrackerId("t1"); }, 0, Question::book},
      {"no thing keeps it", [](AppModel& m) { m.setSelectedTrackerId(std::nullopt); }, 0, Question::book},
      {"the menu's question on another thing comes after the selection",
       [](AppModel& m) { m.runThingMenuAction(std::string("t2"), AppModel::ThingMenuAction::Share); }, 2, Question::share},
      {"the menu's edit on the same thing closes it",
       [](AppModel& m) { m.runThingMenuAction(std::string("t1"), AppModel::ThingMenuAction::Edit); }, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelWorld world;
    AppModel& model = world.start();
    GlobalState state;
    listing::add(state, listing::thing("t1"));
    listing::add(state, listing::thing("t2"));
    model.setState(state);
    DetailSheet sheet(model, world.defaults());
    model.setSelectedTrackerId("t1");
    model.askThingQuestion(Question::book);
    ASSERT_EQ(sheet.question(), Question::book);
    QSignalSpy told(&sheet, &DetailSheet::questionChanged);
    c.act(model);
    EXPECT_EQ(told.count(), c.told);
    EXPECT_EQ(sheet.question(), c.after);
  }
}

TEST(DetailSheet, TheViewsWriteQuestionValues) {
  ModelWorld world;
  DetailSheet sheet(world.start(), world.defaults());
  EXPECT_EQ(sheet.questionKind(), DetailSheet::NoQuestion);
  for (const Question question : AppModel::allThingQuestions) {
    sheet.setQuestionKind(DetailSheet::kind(question));
    EXPECT_EQ(sheet.question(), question) << rawText(question);
  }
  sheet.setQuestionKind(DetailSheet::Book);
  sheet.setQuestionKind(static_cast<DetailSheet::Question>(DetailSheet::Share + 1));  // out of Question: ignored
  EXPECT_EQ(sheet.questionKind(), DetailSheet::Book);
  sheet.setQuestionKind(DetailSheet::NoQuestion);
  EXPECT_EQ(sheet.question(), std::nullopt);
}

TEST(DetailSheet, TheChosenDayTipIsKeptInTheUserDefaults) {
  ModelWorld world;
  AppModel& model = world.start();
  MemoryUserDefaults& defaults = world.defaults();
  {
    DetailSheet sheet(model, defaults);
    EXPECT_FALSE(sheet.hasChosenDay());
    sheet.setHasChosenDay(true);
    defaults.remove(DetailSheet::chosenDayKey);
    QSignalSpy told(&sheet, &DetailSheet::hasChosenDayChanged);
    sheet.setHasChosenDay(true);  // an equal write is silent and still writes the key
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(defaults.persistentValue(DetailSheet::chosenDayKey), DefaultsValue(true));
  }
  EXPECT_TRUE(DetailSheet(model, defaults).hasChosenDay()) << "read back at the next start";
  defaults.set(DetailSheet::chosenDayKey, "true");
  EXPECT_FALSE(DetailSheet(model, defaults).hasChosenDay()) << "a text is not a Boolean";
}

}  // namespace detail_sheet_test
}  // namespace sorrelby
