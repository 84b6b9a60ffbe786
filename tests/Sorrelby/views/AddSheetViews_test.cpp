// The add sheet as drawn over its state, the model on fakes with the demonstration book
// and the scripted assistant: the picker in both layouts (a matching query, one that
// matches nothing, while a sentence is read), the form in its place, the offer taken,
// and Escape. With SORRELBY_VIEW_GRABS set to a folder, the sheets are saved there as
// pictures ("add-<name>-<language>-<appearance>.png").

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Sorrelby/editor/ThingAssistant.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/editor/AddSheets.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedLanguageModel.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace add_sheet_views_test {

using AddSheetViewTest = ViewsTest;

QString plain(const char* key) { return QString::fromStdString(localizedString(key)); }

class SheetWorld {
 public:
  explicit SheetWorld(const std::string& language = "fr", std::vector<std::string> arguments = {})
      : views(std::move(arguments)) {
    views.setLanguage(language);
    assistant = std::make_unique<ThingAssistant>(languageModel, views.clock(), main(), CategoryStyles::shared(),
                                                 ThingAssistant::promptFile());
  }

  AppModel& model() { return views.model(); }
  FakeMainExecutor& main() { return dynamic_cast<FakeMainExecutor&>(views.services().main()); }

  QObject* show(bool compact, int width = 760, int height = 900) {
    sheet.reset(AddSheets::sheet(model(), views.addSheetRequests(), *assistant, views.services().clock(), compact));
    QObject::connect(sheet.get(), &AddSheetState::close, [this] { ++closes; });
    view = views.loadView("AddSheet", {{"addSheet", QVariant::fromValue<QObject*>(sheet.get())}}, width, height);
    if (view) {
      EXPECT_TRUE(waitUntil([this] { return view->property("opened").toBool(); }));
    }
    return view;
  }

  // Runs the main queue and the clock until the sheet no longer reads.
  void finishReading() {
    for (int turns = 0; sheet->isReading(); ++turns) {
      ASSERT_LT(turns, 100) << "the reading never ended";
      if (main().pending() > 0) {
        main().runPosted();
      } else if (!main().waitForPosted(std::chrono::milliseconds(100))) {
        views.clock().advance(ThingAssistant::retrySeconds);
      }
    }
    // The sheet drawn as the reading left it.
    EXPECT_TRUE(waitForNextFrame(views.window()));
  }

  QQuickItem* item(const QString& name) { return findItem(views.window()->contentItem(), name); }
  bool shown(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  QString text(const QString& name) {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QString();
  }
  void click(const QString& name) {
    QQuickItem* found = item(name);
    ASSERT_NE(found, nullptr) << name.toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(found, "clicked"));
  }
  void key(int key) { QTest::keyClick(views.window(), static_cast<Qt::Key>(key)); }

  void saveGrab(const std::string& name, const std::string& language, const std::string& appearance) {
    const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
    if (!folder) return;
    EXPECT_TRUE(waitUntilSettled(views.window()));
    views.grab().save(QString::fromStdString(std::string(folder) + "/add-" + name + "-" + language + "-" +
                                             appearance + ".png"));
  }

  // Before the views: they outlive what is drawn over them.
  ScriptedLanguageModel languageModel;
  std::unique_ptr<ThingAssistant> assistant;
  std::unique_ptr<AddSheetState> sheet;
  ViewsFixture views;
  QObject* view = nullptr;
  int closes = 0;
};

TEST_F(AddSheetViewTest, ThePickerInBothLayoutsAndTheFormInItsPlace) {
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      for (const bool compact : {false, true}) {
        const std::string layout = compact ? "compact" : "regular";
        SCOPED_TRACE(layout + " " + language + " " + appearance);
        SheetWorld world(language, {"-appearance", appearance});
        ASSERT_NE(world.show(compact), nullptr);
        EXPECT_TRUE(world.shown("addPicker"));
        EXPECT_TRUE(world.shown("group-health"));
        EXPECT_TRUE(world.shown("chip-all"));
        EXPECT_EQ(world.text("addButton"), plain("add.other"));
        // The regular layout gives the field the focus; the compact one does not.
        EXPECT_EQ(world.item("queryField")->hasActiveFocus(), !compact);
        world.saveGrab("picker-" + layout, language, appearance);

        // A query that matches, then one that matches nothing.
        world.sheet->setQuery("dent");
        EXPECT_TRUE(waitUntil([&] { return world.shown("tile-dentist"); }));
        EXPECT_FALSE(world.shown("group-home"));
        EXPECT_FALSE(world.shown("noMatchNote"));
        world.click("chip-health");
        EXPECT_TRUE(waitUntil([&] { return world.sheet->filters() == Categories::FilterSet{"health"}; }));
        EXPECT_EQ(world.sheet->filters(), (Categories::FilterSet{"health"}));
        world.saveGrab("filtered-" + layout, language, appearance);
        world.sheet->setQuery("zzz");
        EXPECT_TRUE(waitUntil([&] { return world.shown("noMatchNote"); }));
        EXPECT_FALSE(world.shown("group-health"));
        world.saveGrab("nomatch-" + layout, language, appearance);

        // While a sentence is read, the button says so.
        world.languageModel.hold();
        world.sheet->appear();
        world.sheet->setQuery("vidange de la voiture");
        world.sheet->submit();
        EXPECT_TRUE(waitUntil([&] { return world.sheet->isReading(); }));
        EXPECT_EQ(world.text("addButton"), plain("add.assistWorking"));
        world.languageModel.release();
        world.languageModel.queueAnswer("{}");
        world.finishReading();
        world.sheet->backToList();

        // A tile: the form in the picker's place, on that suggestion.
        world.sheet->setQuery("");
        EXPECT_TRUE(waitUntil([&] { return world.shown("tile-dentist"); }));
        world.click("tile-dentist");
        EXPECT_TRUE(waitUntil([&] { return !world.shown("addPicker"); }));
        ASSERT_NE(world.sheet->form(), nullptr);
        EXPECT_TRUE(world.shown(compact ? "wizardPage" : "editPage"));
        EXPECT_EQ(world.sheet->form()->headingText(),
                  world.model().catalogEntry("dentist")->title);
        world.saveGrab("form-" + layout, language, appearance);
      }
    }
  }
}

TEST_F(AddSheetViewTest, TakingTheOfferStartsAFreshFormOnTheSuggestionAndBackKeepsTheList) {
  SheetWorld world;
  ASSERT_NE(world.show(false), nullptr);
  world.sheet->appear();
  ASSERT_TRUE(world.sheet->canAssist());
  const std::string title = world.model().catalogEntry("dentist")->title;
  world.languageModel.queueAnswer(R"({"title": "Dentiste", "suggestion": "dentist"})");
  world.sheet->toggleFilter("health");
  world.sheet->setQuery(title);
  world.sheet->submit();
  world.finishReading();

  ThingFormState* own = world.sheet->form();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->isAssisted());
  ASSERT_FALSE(own->offerTextText().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return world.shown("takeOffer"); }));
  world.click("takeOffer");
  EXPECT_TRUE(waitUntil([&] { return world.sheet->form() != nullptr && world.sheet->form() != own; }));
  ThingFormState* onSuggestion = world.sheet->form();
  ASSERT_NE(onSuggestion, nullptr);
  EXPECT_NE(onSuggestion, own);
  EXPECT_EQ(onSuggestion->headingText(), title);
  ASSERT_TRUE(waitUntil([&] { return world.shown("ownInstead"); }));

  // Back: the list as it was left, without the proposal.
  world.click("backButton");
  EXPECT_TRUE(waitUntil([&] { return world.sheet->form() == nullptr && world.shown("addPicker"); }));
  EXPECT_EQ(world.sheet->form(), nullptr);
  EXPECT_TRUE(world.shown("addPicker"));
  EXPECT_EQ(world.text("queryField").toStdString(), title);
  EXPECT_EQ(world.sheet->filters(), (Categories::FilterSet{"health"}));
  EXPECT_EQ(world.sheet->proposed(), std::nullopt);
}

TEST_F(AddSheetViewTest, EscapeClosesTheSheetAndClearsWhomItWasFor) {
  SheetWorld world;
  world.model().setAdding(true);
  world.model().setAddingFor(Recipient::user());
  ASSERT_NE(world.show(false), nullptr);
  world.key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !world.view->property("visible").toBool(); }));
  EXPECT_EQ(world.closes, 1);
  EXPECT_EQ(world.model().addingFor(), std::nullopt);
  EXPECT_FALSE(world.model().isAdding());
}

}  // namespace
}  // namespace sorrelby
