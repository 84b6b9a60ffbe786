// The main window's frame offscreen over the model on fakes: the sheets the model asks
// for, each closing written back to the model, a sheet asked for again while it closes
// kept up; the settings window; the about dialog;
// the suggestion note.

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/news/NewsReader.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/services/AppUpdater.h"
#include "Sorrelby/shell/MenuCommands.h"
#include "Sorrelby/views/shell/RootTypes.h"
#include "platform/updates/NoUpdater.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace root_view_test {

constexpr const char* dentist = "demo-dentist";

class RootViewTest : public ViewsTest {
 protected:
  void open(const std::vector<std::string>& arguments = {}, const std::string& language = "en") {
    close();
    views = std::make_unique<ViewsFixture>(arguments);
    views->setLanguage(language);
    updater = std::make_unique<AppUpdater>(std::make_shared<NoUpdater>());
    commands = std::make_unique<MenuCommands>(views->model(), *updater,
                                              MenuCommands::modelOperations(views->model()), nullptr);
    views->shell().setCommands(commands.get());
    window = qobject_cast<QQuickWindow*>(views->loadView("Main"));
    ASSERT_NE(window, nullptr);
    root = window->findChild<QObject*>(QStringLiteral("rootView"));
    ASSERT_NE(root, nullptr);
  }
  // The fixture before the next: the commands go first, they read its model.
  void close() {
    if (views) views->shell().setCommands(nullptr);
    commands.reset();
    views.reset();
    window = nullptr;
    root = nullptr;
  }
  void TearDown() override {
    close();
    ViewsTest::TearDown();
  }

  AppModel& model() { return views->model(); }
  NewsReader& newsReader() { return views->newsReader(); }
  // The sheet on screen with this name, once it is open; null when none opens.
  QObject* openSheet(const char* name) {
    QObject* found = nullptr;
    const bool opened = waitUntil([&] {
      found = window->findChild<QObject*>(QString::fromLatin1(name));
      return found != nullptr && found->property("opened").toBool();
    });
    return opened ? found : nullptr;
  }
  bool noSheetLeft(const char* name) {
    return waitUntil([&] { return window->findChild<QObject*>(QString::fromLatin1(name)) == nullptr; });
  }
  int shownSheet() { return root->findChild<QObject*>("sheetHost")->property("sheets").value<QObject*>()->property("sheet").toInt(); }
  // A look at the main window, or another one: SORRELBY_VIEW_GRABS names a folder.
  void grab(const std::string& name, QObject* other = nullptr) {
    const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
    if (!folder) return;
    EXPECT_TRUE(waitUntilSettled(views->window()));
    if (auto* shown = qobject_cast<QQuickWindow*>(other)) {
      EXPECT_TRUE(waitUntilSettled(shown));
    }
    takeRaiseWarnings();
    const QString path = QString::fromStdString(std::string(folder) + "/root-" + name + ".png");
    if (auto* shown = qobject_cast<QQuickWindow*>(other)) {
      shown->grabWindow().save(path);
    } else {
      views->grab().save(path);
    }
  }

  // A window brought forward: the offscreen platform says it cannot raise windows (nor,
  // once the window has been shown a while, pass on its size hints).
  static void takeRaiseWarnings() {
    for (const QString& warning : QtWarnings::take()) {
      EXPECT_TRUE(warning.contains("does not support raise()") || warning.contains("does not support propagateSizeHints()"))
          << warning.toStdString();
    }
  }

  std::unique_ptr<ViewsFixture> views;
  std::unique_ptr<AppUpdater> updater;
  std::unique_ptr<MenuCommands> commands;
  QQuickWindow* window = nullptr;
  QObject* root = nullptr;
};

TEST_F(RootViewTest, AddingOpensTheAddSheetAndEscapeWritesFalse) {
  open();
  window->requestActivate();
  model().setAdding(true);
  ASSERT_NE(openSheet("addSheet"), nullptr);
  EXPECT_FALSE(commands->canCreate());
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_TRUE(noSheetLeft("addSheet"));
  EXPECT_FALSE(model().isAdding());
  EXPECT_TRUE(commands->canCreate());
}

TEST_F(RootViewTest, TheDetailFollowsTheSelectionAndGoesWithItsThing) {
  open();
  model().setSelectedTrackerId(dentist);
  QObject* first = openSheet("detailSheet");
  ASSERT_NE(first, nullptr);
  QPointer<QObject> watched(first);

  // Another thing: another sheet, the first one gone.
  const auto& trackers = model().state().trackers;
  std::string other;
  for (const auto& [id, row] : trackers) {
    if (id != dentist && model().entry(id)) {
      other = id;
      break;
    }
  }
  ASSERT_FALSE(other.empty());
  model().setSelectedTrackerId(other);
  EXPECT_TRUE(waitUntil([&] { return watched.isNull(); }));
  QObject* second = openSheet("detailSheet");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(model().selectedTrackerId(), other);

  // Another device deletes it: the sheet goes, the selection is cleared, the new-item
  // commands work again.
  GlobalState remote = model().state();
  remote.trackers.erase(other);
  remote.tombstones.set(GlobalState::tombstoneKey("trackers", other),
                        Tombstone{.deletedAt = "2099-01-01T00:00:00.000Z", .deletedBy = "other-device"});
  model().receiveState(remote);
  EXPECT_TRUE(noSheetLeft("detailSheet"));
  EXPECT_EQ(model().selectedTrackerId(), std::nullopt);
  EXPECT_FALSE(model().hasOpenSheet());
  EXPECT_TRUE(commands->canCreate());
}

// Asked for again while its closing still runs, the same thing's detail comes back and
// stays: the old sheet's late close leaves the model alone.
TEST_F(RootViewTest, TheSameDetailAskedForAgainWhileItClosesStaysUp) {
  open();
  model().setSelectedTrackerId(dentist);
  QPointer<QObject> first(openSheet("detailSheet"));
  ASSERT_FALSE(first.isNull());
  model().setSelectedTrackerId(std::nullopt);
  model().setSelectedTrackerId(dentist);
  EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
  EXPECT_NE(openSheet("detailSheet"), nullptr);
  EXPECT_EQ(model().selectedTrackerId(), std::optional<std::string>(dentist));
  EXPECT_EQ(shownSheet(), static_cast<int>(SheetHostState::Sheet::Detail));
}

TEST_F(RootViewTest, IdsThatNameNothingShowNothingAndAreCleared) {
  open();
  model().setSelectedTrackerId("no-such-thing");
  EXPECT_EQ(model().selectedTrackerId(), std::nullopt);
  newsReader().setOpenedArticleId("no-such-article");
  EXPECT_EQ(newsReader().openedArticleId(), std::nullopt);
  EXPECT_EQ(shownSheet(), static_cast<int>(SheetHostState::Sheet::NoSheet));
  EXPECT_FALSE(model().hasOpenSheet());
}

TEST_F(RootViewTest, EachOtherSheetOpensAndItsCloseWritesBack) {
  open();
  ASSERT_FALSE(model().content().news.empty());
  const std::string article = model().content().news.front().id;
  struct Case {
    const char* name;
    std::function<void()> ask;
    std::function<bool()> isAsked;
  };
  const Case cases[] = {
      {"eventSheet", [&] { model().startNewEvent(); }, [&] { return model().eventSheet().has_value(); }},
      {"articleSheet", [&] { newsReader().setOpenedArticleId(article); },
       [&] { return newsReader().openedArticleId().has_value(); }},
      {"contactSheet", [&] { views->contactSheets().setContactSheet(ContactSheet::newContact()); },
       [&] { return views->contactSheets().contactSheetAsked(); }},
      {"groupSheet", [&] { views->contactSheets().setGroupSheet(GroupSheet::newGroup()); },
       [&] { return views->contactSheets().groupSheetAsked(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.ask();
    QObject* sheet = openSheet(c.name);
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(noSheetLeft(c.name));
    EXPECT_FALSE(c.isAsked());
    EXPECT_FALSE(model().hasOpenSheet());
  }
}

TEST_F(RootViewTest, TabReachesTheToDoRowsAndTheArrowsWalkThem) {
  open();
  window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  model().setScreen(AppModel::Screen::todo);
  QObject* walk = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    QObject* screen = window->findChild<QObject*>(QStringLiteral("todoScreen"));
    walk = screen ? screen->property("walk").value<QObject*>() : nullptr;
    return walk != nullptr;
  }));
  // From the sidebar, Tab goes on until the rows have the keyboard.
  auto* sidebar = window->findChild<QQuickItem*>(QStringLiteral("sidebarList"));
  ASSERT_NE(sidebar, nullptr);
  sidebar->forceActiveFocus();
  bool reached = false;
  for (int press = 0; press < 12 && !reached; ++press) {
    QTest::keyClick(window, Qt::Key_Tab);
    reached = walk->property("activeFocus").toBool();
  }
  ASSERT_TRUE(reached) << (window->activeFocusItem() ? window->activeFocusItem()->metaObject()->className() : "none");
  QTest::keyClick(window, Qt::Key_Down);
  ASSERT_TRUE(model().chosenTrackerId().has_value());
  const std::string first = *model().chosenTrackerId();
  QTest::keyClick(window, Qt::Key_Down);
  EXPECT_NE(model().chosenTrackerId(), first);
  QTest::keyClick(window, Qt::Key_Up);
  EXPECT_EQ(model().chosenTrackerId(), first);
  EXPECT_TRUE(walk->property("activeFocus").toBool());
}

TEST_F(RootViewTest, EachSettingsRequestShowsTheWindowAndIsCleared) {
  open();
  // The window is made when first asked for, not with the screens.
  EXPECT_EQ(root->property("settingsWindow").value<QObject*>(), nullptr);
  QWindow* settings = nullptr;
  for (int time = 0; time < 2; ++time) {
    model().openSettings(AppModel::SettingsTab::backup);
    takeRaiseWarnings();
    auto* shown = qobject_cast<QWindow*>(root->property("settingsWindow").value<QObject*>());
    ASSERT_NE(shown, nullptr);
    // The same window each time.
    EXPECT_TRUE(settings == nullptr || settings == shown);
    settings = shown;
    EXPECT_FALSE(views->navigation().isRequested());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(views->navigation().isShown());
    EXPECT_EQ(settings->findChild<QObject*>("settingsView")->property("currentTab").value<QObject*>() != nullptr,
              true);
    settings->close();
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(views->navigation().isShown());
  }
  // Escape and Ctrl+W close it as its close button does.
  for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    model().openSettings(AppModel::SettingsTab::general);
    takeRaiseWarnings();
    ASSERT_TRUE(settings->isVisible());
    settings->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QTest::keyClick(settings, key.key(), key.keyboardModifiers());
    EXPECT_FALSE(settings->isVisible()) << key.key();
    EXPECT_FALSE(views->navigation().isShown()) << key.key();
  }
}

TEST_F(RootViewTest, AboutOpensFromTheMenuWithLinkedCredits) {
  open();
  EXPECT_EQ(root->property("aboutDialog").value<QObject*>(), nullptr);
  commands->about();
  takeRaiseWarnings();
  auto* about = qobject_cast<QWindow*>(root->property("aboutDialog").value<QObject*>());
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  const QString credits = about->findChild<QObject*>("aboutCredits")->property("text").toString();
  EXPECT_TRUE(credits.contains("<a href=\"https://fennlight.app/\">Fennlight</a>")) << credits.toStdString();
  about->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(about, kViewWaitLimit));
  QTest::keyClick(about, Qt::Key_Escape);
  EXPECT_FALSE(about->isVisible());
  // Made when asked for, the dialog gives its fixed size to the platform once laid out.
  takeRaiseWarnings();
}

TEST_F(RootViewTest, EverySheetAndWindowLoadsInBothLanguagesAndAppearances) {
  for (const char* language : {"fr", "en"}) {
    for (const bool dark : {false, true}) {
      const std::string variant = std::string(language) + (dark ? "-dark" : "-light");
      SCOPED_TRACE(variant);
      open(dark ? std::vector<std::string>{"-appearance", "dark"} : std::vector<std::string>{}, language);
      model().setSelectedTrackerId(dentist);
      ASSERT_NE(openSheet("detailSheet"), nullptr);
      grab("detail-" + variant);
      model().setSelectedTrackerId(std::nullopt);
      ASSERT_TRUE(noSheetLeft("detailSheet"));
      model().setAdding(true);
      ASSERT_NE(openSheet("addSheet"), nullptr);
      grab("adding-" + variant);
      model().setAdding(false);
      ASSERT_TRUE(noSheetLeft("addSheet"));
      model().startNewEvent();
      ASSERT_NE(openSheet("eventSheet"), nullptr);
      grab("event-" + variant);
      model().setEventSheet(std::nullopt);
      ASSERT_TRUE(noSheetLeft("eventSheet"));
      newsReader().setOpenedArticleId(model().content().news.front().id);
      ASSERT_NE(openSheet("articleSheet"), nullptr);
      grab("article-" + variant);
      newsReader().setOpenedArticleId(std::nullopt);
      ASSERT_TRUE(noSheetLeft("articleSheet"));

      model().openSettings(AppModel::SettingsTab::backup);
      auto* settings = qobject_cast<QQuickWindow*>(root->property("settingsWindow").value<QObject*>());
      takeRaiseWarnings();
      ASSERT_TRUE(settings->isVisible());
      grab("settings-" + variant, settings);
      settings->close();
      commands->about();
      auto* about = qobject_cast<QQuickWindow*>(root->property("aboutDialog").value<QObject*>());
      takeRaiseWarnings();
      ASSERT_TRUE(about->isVisible());
      grab("about-" + variant, about);
      about->close();
    }
  }
}

TEST_F(RootViewTest, SuggestionNotesWithAndWithoutAPicture) {
  for (const char* language : {"fr", "en"}) {
    for (const bool dark : {false, true}) {
      SCOPED_TRACE(std::string(language) + (dark ? " dark" : " light"));
      ViewsFixture fixture(dark ? std::vector<std::string>{"-appearance", "dark"} : std::vector<std::string>{});
      fixture.setLanguage(language);
      auto* column = qobject_cast<QQuickItem*>(fixture.loadText(R"(
        import QtQuick
        import Sorrelby
        Column {
            width: 420
            spacing: 12
            SuggestionNote { width: parent.width; text: "Pour les listes du quotidien, essayez Fennlight, notre autre application, qui tient les courses et les petites choses de chaque jour." }
            SuggestionNote { width: parent.width; text: "Un contrôle tous les six mois."; image: "mascot" }
        })",
                                                                   {}, 460, 300));
      ASSERT_NE(column, nullptr);
      auto* plain = qobject_cast<QQuickItem*>(column->childItems().at(0));
      auto* pictured = qobject_cast<QQuickItem*>(column->childItems().at(1));
      EXPECT_TRUE(findItem(plain, "noteEnvelope")->isVisible());
      EXPECT_FALSE(findItem(plain, "noteIllustration")->isVisible());
      EXPECT_FALSE(findItem(pictured, "noteEnvelope")->isVisible());
      EXPECT_EQ(findItem(pictured, "noteIllustration")->height(), 36);
      // The long text wraps inside the full width.
      EXPECT_EQ(plain->width(), 420);
      EXPECT_GT(findItem(plain, "noteText")->height(), 40);
      if (const char* folder = std::getenv("SORRELBY_VIEW_GRABS")) {
        EXPECT_TRUE(waitUntilSettled(fixture.window()));
        fixture.grab().save(QString::fromStdString(std::string(folder) + "/root-notes-" + language +
                                                   (dark ? "-dark" : "-light") + ".png"));
      }
    }
  }
}

}  // namespace
}  // namespace sorrelby
