// The categories sheet's working copy over the model on fakes, in English: the six
// built-in categories ("health" renamed "Doctor" by a record) and two of the user's
// ("own-a" named "Garden", "own-b" stored without a name).

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/editor/TypesSheetRequests.h"
#include "Sorrelby/editor/TypesSheetState.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/UndoStack.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace types_sheet_state_test {

// The records of the categories table, by id.
std::map<std::string, Category> records(const GlobalState& state) {
  std::map<std::string, Category> all;
  for (const auto& [id, record] : state.categories) all[id] = record.value;
  return all;
}

class TypesSheetTest : public ::testing::Test {
 protected:
  TypesSheetTest() {
    GlobalState state;
    const auto put = [&state](Category category) {
      const std::string id = category.id;
      state.categories.set(id, Stamped<Category>(std::move(category), "2026-01-02T10:00:00.000Z", "device-a"));
    };
    put({"health", "Doctor", "paletteTeal", 0});
    put({"own-a", "Garden", "paletteGreen", 1});
    put({"own-b", std::nullopt, "paletteOlive", 2});
    model.setState(state);
    model.attachUndoStack(&stack);
    requests.setMode(TypesSheetMode::manage);
  }
  ~TypesSheetTest() override { ResourceBundle::setMain(nullptr); }

  // The shipped resources in English, before the model (and the shared styles) exist.
  static bool inEnglish() {
    ResourceBundle::setMain(shippedResources(), "en");
    return true;
  }

  std::unique_ptr<TypesSheetState> loaded() {
    auto sheet = std::make_unique<TypesSheetState>(model, requests, TypesSheetMode::manage, world.clock);
    sheet->load();
    return sheet;
  }

  bool english = inEnglish();
  ModelWorld world;
  AppModel& model = world.start();
  TypesSheetRequests requests{model};
  UndoStack stack;
};

TEST_F(TypesSheetTest, LoadsOneDraftPerCategoryInOrder) {
  ASSERT_EQ(CategoryStyles::shared().originals().size(), 6u);
  TypesSheetState sheet(model, requests, TypesSheetMode::manage, world.clock);
  sheet.load();
  std::vector<std::string> ids;
  for (const auto& draft : sheet.drafts()) ids.push_back(draft.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"health", "home", "car", "papers", "family", "other", "own-a", "own-b"}));
  const auto& health = sheet.drafts()[0];
  EXPECT_EQ(health.label, "Doctor");
  EXPECT_EQ(health.placeholder, CategoryStyles::builtInName("health"));
  EXPECT_TRUE(health.isOriginal);
  const auto& home = sheet.drafts()[1];
  EXPECT_EQ(home.label, home.placeholder);
  const auto& unnamed = sheet.drafts()[7];
  EXPECT_EQ(unnamed.label, localizedString("types.add"));
  EXPECT_EQ(unnamed.placeholder, localizedString("types.add"));
  EXPECT_EQ(unnamed.sortOrder, 7);
}

TEST_F(TypesSheetTest, AddDraftTakesTheFirstFreeColourAndANewId) {
  TypesSheetState sheet(model, requests, TypesSheetMode::manage, world.clock);  // no drafts
  const std::vector<std::string> expected = {"paletteTeal",  "paletteOchre",  "paletteBlue",  "paletteViolet",
                                             "paletteRose",  "paletteSlate",  "paletteGreen", "paletteIndigo",
                                             "palettePlum",  "paletteOlive",  "paletteTeal"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string id = sheet.addDraft().toStdString();
    const auto& draft = sheet.drafts().back();
    EXPECT_EQ(draft.id, id);
    EXPECT_EQ(draft.color, expected[i]) << i;
    EXPECT_EQ(draft.sortOrder, static_cast<std::int64_t>(i) + 1);
    EXPECT_EQ(draft.label, "");
    EXPECT_FALSE(draft.isOriginal);
    EXPECT_EQ(sheet.focused(), id);
    ASSERT_EQ(id.size(), std::string("category-").size() + 36);
    EXPECT_TRUE(id.starts_with("category-"));
    EXPECT_EQ(QString::fromStdString(id).toLower().toStdString(), id);
  }
  EXPECT_NE(sheet.added()[0], sheet.added()[1]);
}

TEST_F(TypesSheetTest, SaveWritesTheDraftsAsOneUndoableStep) {
  using Edit = std::function<void(TypesSheetState&)>;
  struct Case {
    const char* name;
    Edit edit;
    // Records expected after the save (id -> label), among those the case looks at.
    std::map<std::string, std::optional<std::string>> written;
    std::vector<std::string> gone;
    // "new1", "new2" for the first and second added id; "" for none.
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"a new category left empty", [](TypesSheetState& s) { s.addDraft(); }, {{"new1", std::nullopt}}, {}, "new1"},
      {"two with one name",
       [](TypesSheetState& s) {
         s.setLabel(s.addDraft(), "Box");
         s.setLabel(s.addDraft(), " Box\n");
       },
       {{"new1", "Box"}, {"new2", "Box"}}, {}, "new2"},
      {"a name of spaces", [](TypesSheetState& s) { s.setLabel(s.addDraft(), "   "); }, {{"new1", std::nullopt}}, {},
       "new1"},
      {"a built-in category given its own name back",
       [](TypesSheetState& s) { s.setLabel("health", QString::fromStdString(CategoryStyles::builtInName("health"))); },
       {}, {"health"}, ""},
      {"a built-in category cleared", [](TypesSheetState& s) { s.setLabel("health", ""); }, {}, {"health"},
       ""},
      {"a cleared built-in category in another colour",
       [](TypesSheetState& s) {
         s.setLabel("health", "");
         s.setColor("health", "paletteRose");
       },
       {{"health", std::nullopt}}, {}, ""},
      {"added then removed",
       [](TypesSheetState& s) { s.removeDraft(s.addDraft()); }, {}, {"new1"}, ""},
      {"two added",
       [](TypesSheetState& s) {
         s.addDraft();
         s.addDraft();
       },
       {{"new1", std::nullopt}, {"new2", std::nullopt}}, {}, "new2"},
      {"the second removed",
       [](TypesSheetState& s) {
         s.addDraft();
         s.removeDraft(s.addDraft());
       },
       {{"new1", std::nullopt}}, {"new2"}, "new1"},
      {"a user category removed", [](TypesSheetState& s) { s.removeDraft("own-a"); }, {}, {"own-a"}, ""},
      {"a built-in category cannot be removed", [](TypesSheetState& s) { s.removeDraft("home"); },
       {{"health", "Doctor"}}, {}, ""},
      {"an unnamed user category keeps the shown text", [](TypesSheetState&) {},
       {{"own-b", localizedString("types.add")}, {"own-a", "Garden"}, {"health", "Doctor"}}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GlobalState before = model.state();
    const std::size_t steps = stack.undoCount();
    const auto loadedSheet = loaded();
    TypesSheetState& sheet = *loadedSheet;
    c.edit(sheet);
    const std::vector<std::string> added = sheet.added();
    const auto realId = [&added](const std::string& id) {
      if (id == "new1") return added.at(0);
      if (id == "new2") return added.at(1);
      return id;
    };
    QString told;
    QObject::connect(&sheet, &TypesSheetState::saved, [&told](const QString& id) { told = id; });
    const QString answer = sheet.save();
    EXPECT_EQ(answer.toStdString(), c.answer.empty() ? "" : realId(c.answer));
    EXPECT_EQ(told, answer);
    EXPECT_EQ(requests.mode(), std::nullopt);

    const auto after = records(model.state());
    for (const auto& [id, label] : c.written) {
      ASSERT_TRUE(after.contains(realId(id))) << id;
      EXPECT_EQ(after.at(realId(id)).label, label) << id;
    }
    for (const std::string& id : c.gone) EXPECT_FALSE(after.contains(realId(id))) << id;

    // One step, which brings the categories back.
    EXPECT_EQ(stack.undoCount(), steps + (records(before) == after ? 0 : 1));
    if (records(before) != after) {
      ASSERT_TRUE(stack.undo());
    }
    EXPECT_EQ(records(model.state()), records(before));
    requests.setMode(TypesSheetMode::manage);
  }
}

// The sheet asked for (here in the manage mode) and what the model's open-sheet rule
// reads of it.
TEST_F(TypesSheetTest, TheModeAskedForCountsAsAnOpenSheetOfTheModel) {
  QSignalSpy told(&requests, &TypesSheetRequests::sheetChanged);
  QSignalSpy sheet(&model, &AppModel::hasOpenSheetChanged);
  EXPECT_EQ(requests.sheet(), TypesSheetRequests::ManageCategories);
  EXPECT_TRUE(model.isTypesSheetOpen());

  // None asks for nothing, and the same mode again is not told.
  requests.open(TypesSheetRequests::NoTypesSheet);
  requests.setMode(TypesSheetMode::manage);
  EXPECT_EQ(told.count(), 0);

  // Another mode is told; the model's answer stands.
  requests.open(TypesSheetRequests::NewCategory);
  EXPECT_EQ(requests.mode(), TypesSheetMode::newCategory);
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(sheet.count(), 0);

  requests.setMode(std::nullopt);
  EXPECT_EQ(requests.sheet(), TypesSheetRequests::NoTypesSheet);
  EXPECT_FALSE(model.isTypesSheetOpen());
  EXPECT_FALSE(model.hasOpenSheet());
  EXPECT_EQ(told.count(), 2);
  EXPECT_EQ(sheet.count(), 1);
}

TEST_F(TypesSheetTest, CancelWritesNothing) {
  const GlobalState before = model.state();
  const auto loadedSheet = loaded();
  TypesSheetState& sheet = *loadedSheet;
  sheet.setLabel("own-a", "Orchard");
  sheet.setColor("health", "paletteOlive");
  sheet.removeDraft("own-b");
  sheet.addDraft();
  sheet.cancel();
  EXPECT_EQ(model.state(), before);
  EXPECT_EQ(requests.mode(), std::nullopt);
  EXPECT_EQ(stack.undoCount(), 0u);
}

TEST_F(TypesSheetTest, NewModeFocusesTheNewRowAfterAMoment) {
  TypesSheetState sheet(model, requests, TypesSheetMode::newCategory, world.clock);
  sheet.load();
  ASSERT_EQ(sheet.drafts().size(), 9u);
  ASSERT_EQ(sheet.added().size(), 1u);
  EXPECT_EQ(sheet.drafts().back().id, sheet.added()[0]);
  EXPECT_EQ(sheet.focused(), std::nullopt);
  world.clock.advance(0.1);
  EXPECT_EQ(sheet.focused(), std::nullopt);
  world.clock.advance(0.05);
  EXPECT_EQ(sheet.focused(), sheet.added()[0]);
}

TEST(TypesSheetHost, ApplySavedKeepsAKnownIdElseOther) {
  const std::vector<std::string> ids = {"health", "other", "own-a"};
  EXPECT_EQ(TypesSheetHost::applySaved("own-a", "health", ids), "own-a");
  EXPECT_EQ(TypesSheetHost::applySaved(std::nullopt, "health", ids), "health");
  EXPECT_EQ(TypesSheetHost::applySaved("gone", "health", ids), "other");
  EXPECT_EQ(TypesSheetHost::applySaved(std::nullopt, "gone", ids), "other");
}

}  // namespace types_sheet_state_test
}  // namespace sorrelby
