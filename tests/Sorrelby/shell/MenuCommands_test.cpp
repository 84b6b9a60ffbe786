// The menu bar's commands over a model on fakes: what each does, when it is enabled,
// and that a disabled one does nothing when called anyway.

#include "Sorrelby/shell/MenuCommands.h"

#include <QSignalSpy>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "Sorrelby/editor/TypesSheetRequests.h"
#include "Sorrelby/news/NewsReader.h"
#include "Sorrelby/services/AppUpdater.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/FakeUpdateBackend.h"

namespace sorrelby {
namespace menu_commands_test {

class MenuCommandsTest : public ::testing::Test {
 protected:
  MenuCommandsTest() : strings_(shippedResources(), "en") {}

  // Commands over the started model, with undo and redo counted here.
  MenuCommands& commands() {
    if (!commands_) {
      MenuCommands::Operations operations = MenuCommands::modelOperations(world.start());
      operations.canUndo = [this] { return canUndo; };
      operations.canRedo = [this] { return canRedo; };
      operations.undo = [this] { log.push_back("undo"); };
      operations.redo = [this] { log.push_back("redo"); };
      commands_ = std::make_unique<MenuCommands>(world.model(), updater, std::move(operations),
                                                 [this](const QUrl& url) { opened.push_back(url); });
    }
    return *commands_;
  }

  ModelWorld world;
  std::shared_ptr<FakeUpdateBackend> backend = std::make_shared<FakeUpdateBackend>();
  AppUpdater updater{backend};
  bool canUndo = false;
  bool canRedo = false;
  std::vector<std::string> log;
  std::vector<QUrl> opened;

 private:
  MainBundleScope strings_;
  std::unique_ptr<MenuCommands> commands_;
};

// The sheets that feature objects hold and tell the model of.
struct FeatureSheets {
  explicit FeatureSheets(AppModel& model) : reader(model), contacts(model), types(model) {}
  NewsReader reader;
  ContactSheetRequests contacts;
  TypesSheetRequests types;
};

struct SheetCase {
  const char* name;
  std::function<void(AppModel&, FeatureSheets&)> open;
};

TEST_F(MenuCommandsTest, NewThingAndNewEventAreDisabledAndDoNothingWhileASheetIsUp) {
  const std::vector<SheetCase> cases = {
      {"a selected thing", [](AppModel& m, FeatureSheets&) { m.setSelectedTrackerIdText("t1"); }},
      {"the add sheet", [](AppModel& m, FeatureSheets&) { m.setAdding(true); }},
      {"an event sheet",
       [](AppModel& m, FeatureSheets&) {
         m.setEventSheet(AppModel::EventSheet::newEvent(CalendarDate::fromYearMonthDay(2026, 1, 5), WallTime{600}, 60));
       }},
      // Held by their feature's object, told to the model.
      {"an opened article", [](AppModel&, FeatureSheets& f) { f.reader.setOpenedArticleIdText("a1"); }},
      {"a contact sheet", [](AppModel&, FeatureSheets& f) { f.contacts.setContactSheet(ContactSheet::newContact()); }},
      {"a group sheet", [](AppModel&, FeatureSheets& f) { f.contacts.setGroupSheet(GroupSheet::edit("work")); }},
      {"the categories sheet", [](AppModel&, FeatureSheets& f) { f.types.setMode(TypesSheetMode::manage); }},
  };
  for (const SheetCase& row : cases) {
    SCOPED_TRACE(row.name);
    ModelWorld run;
    AppModel& model = run.start();
    FeatureSheets features(model);
    MenuCommands menu(model, updater, MenuCommands::modelOperations(model), {});
    EXPECT_TRUE(menu.canCreate());
    QSignalSpy told(&menu, &MenuCommands::canCreateChanged);
    row.open(model, features);
    EXPECT_EQ(told.count(), 1);
    EXPECT_FALSE(menu.canCreate());
    const bool wasAdding = model.isAdding();
    const auto sheet = model.eventSheet();
    menu.newThing();
    menu.newEvent();
    EXPECT_EQ(model.isAdding(), wasAdding);
    EXPECT_EQ(model.eventSheet(), sheet);
  }
}

TEST_F(MenuCommandsTest, NewThingOpensTheAddSheetAndNewEventTheEventSheet) {
  MenuCommands& menu = commands();
  AppModel& model = world.model();
  menu.newEvent();
  ASSERT_TRUE(model.eventSheet().has_value());
  EXPECT_TRUE(std::holds_alternative<AppModel::EventSheet::New>(model.eventSheet()->value));
  EXPECT_FALSE(menu.canCreate());
  model.setEventSheet(std::nullopt);
  EXPECT_TRUE(menu.canCreate());
  menu.newThing();
  EXPECT_TRUE(model.isAdding());
}

TEST_F(MenuCommandsTest, AnAgendaModeShowsTheAgendaScreenFirstThenTheMode) {
  MenuCommands& menu = commands();
  AppModel& model = world.model();
  model.setScreen(AppModel::Screen::todo);
  std::vector<std::string> order;
  QObject::connect(&model, &AppModel::screenChanged, [&] { order.push_back("screen"); });
  QObject::connect(&model, &AppModel::agendaModeChanged, [&] { order.push_back("mode"); });
  menu.showAgendaMode(2);  // Ctrl+3
  EXPECT_EQ(order, (std::vector<std::string>{"screen", "mode"}));
  EXPECT_EQ(model.screen(), AppModel::Screen::agenda);
  EXPECT_EQ(model.agendaMode(), AppModel::AgendaMode::month);
  menu.showAgendaMode(4);  // no such mode
  EXPECT_EQ(model.agendaMode(), AppModel::AgendaMode::month);
  EXPECT_EQ(menu.agendaModeTitles(), (QStringList{"Day", "Week", "Month", "Year"}));
}

TEST_F(MenuCommandsTest, UndoRedoAndTheUpdateCheckFollowWhatEnablesThem) {
  MenuCommands& menu = commands();
  menu.undo();
  menu.redo();
  EXPECT_TRUE(log.empty());
  QSignalSpy undoTold(&menu, &MenuCommands::undoStateChanged);
  canUndo = true;
  menu.operationsChanged();
  EXPECT_EQ(undoTold.count(), 1);
  EXPECT_TRUE(menu.canUndo());
  EXPECT_FALSE(menu.canRedo());
  menu.undo();
  menu.redo();
  EXPECT_EQ(log, (std::vector<std::string>{"undo"}));

  QSignalSpy updateTold(&menu, &MenuCommands::canCheckForUpdatesChanged);
  EXPECT_FALSE(menu.canCheckForUpdates());
  menu.checkForUpdates();
  EXPECT_TRUE(backend->log().empty());
  backend->setCanCheck(true);
  backend->deliver();
  EXPECT_EQ(updateTold.count(), 1);
  EXPECT_TRUE(menu.canCheckForUpdates());
  menu.checkForUpdates();
  EXPECT_EQ(backend->log(), (std::vector<std::string>{"checkForUpdates"}));
}

TEST_F(MenuCommandsTest, TheProgramsUndoAndRedoFollowTheModelsUndoStack) {
  ModelWorld run;
  AppModel& model = run.start();
  MenuCommands menu(model, updater, MenuCommands::modelOperations(model), {});
  UndoStack stack;
  menu.followUndoStack(stack);
  model.attachUndoStack(&stack);
  EXPECT_FALSE(menu.canUndo());
  EXPECT_FALSE(menu.canRedo());

  NewTracker thing;
  thing.title = "Haircut";
  thing.category = "health";
  thing.rule.schedule = Schedule::interval(DateDuration::ofMonths(2));
  QSignalSpy told(&menu, &MenuCommands::undoStateChanged);
  const std::string id = model.addThing(thing);
  EXPECT_GE(told.count(), 1);
  EXPECT_TRUE(menu.canUndo());
  EXPECT_FALSE(menu.canRedo());

  menu.undo();
  EXPECT_EQ(model.state().trackers.lookup(id), nullptr);
  EXPECT_FALSE(menu.canUndo());
  EXPECT_TRUE(menu.canRedo());

  menu.redo();
  EXPECT_NE(model.state().trackers.lookup(id), nullptr);
  EXPECT_TRUE(menu.canUndo());
  EXPECT_FALSE(menu.canRedo());
}

TEST_F(MenuCommandsTest, HelpLinksJoinTheWebHostAndTheLocalizedPath) {
  MainBundleScope strings(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/en.json", R"({"brand.guidePath": "/guide", "brand.homePath": "/"})"}}), "en");
  EXPECT_EQ(MenuCommands::helpLink("www.sorrelby.org", "brand.guidePath"), QUrl("https://www.sorrelby.org/guide"));
  EXPECT_EQ(MenuCommands::helpLink("www.sorrelby.org", "brand.homePath"), QUrl("https://www.sorrelby.org/"));
  QSignalSpy about(&commands(), &MenuCommands::aboutRequested);
  commands().about();
  EXPECT_EQ(about.count(), 1);
}

// The shipped web host is a placeholder under "example": the help items would lead
// nowhere, so they are disabled and open nothing.
TEST_F(MenuCommandsTest, APlaceholderWebHostOpensNothing) {
  MenuCommands& menu = commands();
  EXPECT_FALSE(menu.hasWebSite());
  menu.openGuide();
  menu.openOfficialSite();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(MenuCommands::helpLink("www.sorrelby.example", "brand.homePath"), std::nullopt);
}

TEST_F(MenuCommandsTest, APathThatMakesNoAddressOpensNothing) {
  for (const char* path : {"/a guide", "/%zz", ":80x/"}) {
    SCOPED_TRACE(path);
    MainBundleScope strings(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
        {"strings/en.json", std::string(R"({"brand.guidePath": ")") + path + R"(", "brand.homePath": "/"})"}}), "en");
    EXPECT_EQ(MenuCommands::helpLink("www.sorrelby.org", "brand.guidePath"), std::nullopt);
  }
}

}  // namespace menu_commands_test
}  // namespace sorrelby
