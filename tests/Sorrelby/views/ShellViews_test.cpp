// The shell's views: the toast and its buttons, the screen search field and its empty
// result, and the sync notice banner, over the model on fakes.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/model/UndoStack.h"
#include "Sorrelby/model/ShellTexts.h"
#include "Sorrelby/shell/SyncNoticeBannerState.h"
#include "tests/Sorrelby/views/ViewWaits.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeAppearanceSource.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSyncNoticeSource.h"

namespace sorrelby {
namespace shell_views_test {

using ShellViewsTest = ViewsTest;
using Button = AppModel::Toast::Button;

// The one shown item of that name under `root` (arrangements not chosen are hidden).
QQuickItem* shown(QObject* root, const char* name) {
  QQuickItem* found = nullptr;
  for (QQuickItem* item : root->findChildren<QQuickItem*>(name)) {
    if (!item->isVisible()) continue;
    EXPECT_EQ(found, nullptr) << "two shown " << name;
    found = item;
  }
  return found;
}

void click(QQuickItem* item) {
  ASSERT_NE(item, nullptr);
  item->window()->grabWindow();  // laid out as drawn
  ASSERT_TRUE(item->isEnabled());
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The toast on screen: the overlay's current view.
QQuickItem* currentToast(QObject* overlay) { return overlay->property("current").value<QQuickItem*>(); }

// An undoable change of a setting that shows a toast with an undo button.
void changeWithToast(AppModel& model, const char* value) {
  model.editStateWithUndo([&] {
    model.saveSetting("shell.test", std::string(value));
    model.showToast("Réglage changé.", std::nullopt, Button::undo);
  });
}

// The overlay laid out and drawn, toasts coming without motion.
QObject* overlayOf(ViewsFixture& views, int width = 800) {
  views.desktop().setAnimationsEnabled(false);
  QObject* overlay = views.loadView("ToastOverlay", {{"width", width}, {"height", 600}}, width, 600);
  views.grab();
  return overlay;
}

TEST_F(ShellViewsTest, AToastWithoutButtonHasItsMessageAndCloseOnlyAndCloseTakesItAway) {
  ViewsFixture views;
  views.model().showToast("Dentiste : fait.", std::nullopt, Button::none);
  QObject* overlay = overlayOf(views);
  ASSERT_NE(overlay, nullptr);
  QPointer<QQuickItem> toast = currentToast(overlay);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(shown(toast, "toastMessage")->property("text").toString(), "Dentiste : fait.");
  EXPECT_EQ(shown(toast, "toastAction"), nullptr);
  QQuickItem* close = shown(toast, "toastClose");
  ASSERT_NE(close, nullptr);
  EXPECT_GE(close->width(), 24);
  EXPECT_GE(close->height(), 24);

  views.clock().advance(3);
  click(close);
  EXPECT_FALSE(views.model().hasToast());
  EXPECT_EQ(currentToast(overlay), nullptr);
  EXPECT_TRUE(toast.isNull() || toast->property("leaving").toBool());  // going, or gone

  // A newer toast outlives the closed one's timer.
  views.model().showToast("Autre chose.", std::nullopt, Button::none);
  views.clock().advance(3);
  ASSERT_TRUE(views.model().hasToast());
  EXPECT_EQ(views.model().toastText(), "Autre chose.");
  EXPECT_EQ(shown(currentToast(overlay), "toastMessage")->property("text").toString(), "Autre chose.");
}

TEST_F(ShellViewsTest, UndoTakesBackTheToastsOwnChangeOnce) {
  ViewsFixture views;
  UndoStack stack;
  views.model().attachUndoStack(&stack);
  changeWithToast(views.model(), "1");
  changeWithToast(views.model(), "2");
  QObject* overlay = overlayOf(views);
  QPointer<QQuickItem> first = currentToast(overlay);
  QQuickItem* undo = shown(first, "toastAction");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->property("text").toString(), "Annuler");

  const std::size_t before = stack.undoCount();
  click(undo);
  EXPECT_EQ(stack.undoCount(), before - 1);
  // What the window shows now is the model's toast of the undo, with a redo button.
  EXPECT_EQ(views.model().toastButtonKind(), UiState::RedoButton);
  QQuickItem* second = currentToast(overlay);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.data());
  EXPECT_EQ(shown(second, "toastAction")->property("text").toString(), "Rétablir");
  click(shown(second, "toastAction"));
  EXPECT_EQ(stack.undoCount(), before);
}

TEST_F(ShellViewsTest, UndoWithNoStackLeavesTheToastUp) {
  ViewsFixture views;
  auto stack = std::make_unique<UndoStack>();
  views.model().attachUndoStack(stack.get());
  changeWithToast(views.model(), "1");
  stack.reset();  // the window's stack is gone
  QObject* overlay = overlayOf(views);
  QQuickItem* toast = currentToast(overlay);
  click(shown(toast, "toastAction"));
  EXPECT_TRUE(views.model().hasToast());
  EXPECT_EQ(currentToast(overlay), toast);
}

TEST_F(ShellViewsTest, ASecondToastReplacesTheFirst) {
  ViewsFixture views;
  views.model().showToast("Premier.", std::nullopt, Button::none);
  QObject* overlay = overlayOf(views);
  QPointer<QQuickItem> first = currentToast(overlay);
  views.model().showToast("Second.", std::nullopt, Button::none);
  QQuickItem* second = currentToast(overlay);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.data());
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(first->property("leaving").toBool());
  EXPECT_EQ(first->property("text").toString(), "Premier.");  // it goes as it was
  EXPECT_EQ(shown(second, "toastMessage")->property("text").toString(), "Second.");
}

TEST_F(ShellViewsTest, ALongToastWrapsOnItsRowOrPutsItsButtonsUnderAtTheLargestSizes) {
  const std::string message =
      "Dentiste : rendez-vous déplacé au mercredi 12 mars à 14 h 30, comme dans le calendrier du cabinet.";
  struct Case {
    const char* size;
    bool buttonsUnder;
  };
  for (const Case& c : {Case{"large", false}, Case{"accessibility3", true}, Case{"accessibility5", true}}) {
    ViewsFixture views({"-textSize", c.size});
    UndoStack stack;
    views.model().attachUndoStack(&stack);
    views.model().editStateWithUndo([&] {
      views.model().saveSetting("shell.test", std::string("1"));
      views.model().showToast(message, std::nullopt, Button::undo);
    });
    QObject* overlay = overlayOf(views, 520);
    QQuickItem* toast = currentToast(overlay);
    views.grab();
    QQuickItem* text = shown(toast, "toastMessage");
    QQuickItem* action = shown(toast, "toastAction");
    QQuickItem* close = shown(toast, "toastClose");
    ASSERT_TRUE(text && action && close) << c.size;
    const QRectF textRect = sceneRect(text);
    const QRectF actionRect = sceneRect(action);
    const QRectF toastRect = sceneRect(toast);
    EXPECT_LE(toastRect.width(), 520 - 32) << c.size;
    EXPECT_GT(text->property("lineCount").toInt(), 1) << c.size;
    if (c.buttonsUnder) {
      EXPECT_GE(actionRect.top(), textRect.bottom()) << c.size;
      EXPECT_NEAR(sceneRect(close).right(), toastRect.right() - 18 * 1.0, toastRect.width() * 0.1) << c.size;
    } else {
      EXPECT_GE(actionRect.left(), textRect.right()) << c.size;
      EXPECT_LT(actionRect.top(), textRect.bottom()) << c.size;
    }
  }
}

TEST_F(ShellViewsTest, TheToastShowsItsMaskedTextWhileNamesAreHidden) {
  ViewsFixture views({"-maskAgenda", "true"});
  views.model().showToast("Dentiste : fait.", std::string("Chose cachée : fait."), Button::none);
  QObject* overlay = overlayOf(views);
  QQuickItem* text = shown(currentToast(overlay), "toastMessage");
  EXPECT_EQ(text->property("text").toString(), "Chose cachée : fait.");
}

TEST_F(ShellViewsTest, CtrlFFocusesTheSearchFieldWhichWritesTheModel) {
  ViewsFixture views;
  views.model().setScreen(AppModel::Screen::todo);
  QObject* made = views.loadView("ScreenSearch");
  auto* field = qobject_cast<QQuickItem*>(made);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isVisible());
  EXPECT_FALSE(field->hasActiveFocus());
  QTest::keySequence(views.window(), QKeySequence::Find);
  EXPECT_TRUE(field->hasActiveFocus());
  for (const char key : std::string("Paris")) QTest::keyClick(views.window(), key);
  EXPECT_EQ(views.model().searchText(), "Paris");

  views.model().setSearchText("Lyon");
  EXPECT_EQ(field->property("text").toString(), "Lyon");
  click(shown(field, "searchClear"));
  EXPECT_EQ(views.model().searchText(), "");

  views.model().setScreen(AppModel::Screen::agenda);
  EXPECT_FALSE(field->isVisible());
}

TEST_F(ShellViewsTest, TheNoResultViewDescribesTheSearch) {
  ViewsFixture views;
  views.model().setScreen(AppModel::Screen::todo);
  views.model().setSearchText("  Paris.\n");
  QObject* view = views.loadView("SearchNoResult", {{"width", 600}, {"height", 400}});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->property("description").toString(), QString::fromStdString(noResultText("Paris.")));
  EXPECT_TRUE(view->property("description").toString().contains("Paris"));
  EXPECT_EQ(view->property("title").toString(), "Aucun résultat");
}

struct BannerFixture {
  explicit BannerFixture(SyncNotice::State state) {
    source.setState(std::move(state));
    notices = std::make_unique<SyncNoticeBannerState>(source, views.model(), views.clock());
  }
  QObject* load(int width) {
    return views.loadView("SyncNoticeBanner", {{"notices", QVariant::fromValue(static_cast<QObject*>(notices.get()))}, {"width", width}},
                          width + 40, 400);
  }
  ViewsFixture views;
  FakeSyncNoticeSource source;
  std::unique_ptr<SyncNoticeBannerState> notices;
};

SyncNotice::State pausedState() {
  SyncNotice::State state;
  state.signedIn = true;
  state.paused = true;
  return state;
}

TEST_F(ShellViewsTest, TheBannerIsAColumnInANarrowSidebarAndARowWhenWide) {
  BannerFixture f(pausedState());
  QObject* narrow = f.load(200);
  ASSERT_NE(narrow, nullptr);
  EXPECT_NE(shown(narrow, "syncNoticeNarrow"), nullptr);
  EXPECT_EQ(shown(narrow, "syncNoticeWide"), nullptr);
  QObject* wide = f.load(700);
  EXPECT_NE(shown(wide, "syncNoticeWide"), nullptr);
  EXPECT_EQ(shown(wide, "syncNoticeNarrow"), nullptr);
  EXPECT_EQ(wide->objectName(), "syncNotice");
}

TEST_F(ShellViewsTest, TheBannerDrawsEachNoticeAndNothingWithoutOne) {
  SyncNotice::State none;
  none.signedIn = true;
  BannerFixture f(none);
  auto* banner = qobject_cast<QQuickItem*>(f.load(700));
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(banner->implicitHeight(), 0);

  SyncNotice::State failing = none;
  failing.failingSince = f.views.clock().now().adding(-2 * 3600);
  SyncNotice::State massDeletion = none;
  massDeletion.massDeletion = true;
  SyncNotice::State update = none;
  update.needsUpdate = true;
  SyncNotice::State disconnected;
  disconnected.stop = "unauthenticated";
  struct Case {
    SyncNotice::State state;
    bool closes;
  };
  for (const Case& c : {Case{pausedState(), true}, Case{failing, true}, Case{massDeletion, false}, Case{update, true},
                        Case{disconnected, true}}) {
    f.source.setState(c.state);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_GT(banner->implicitHeight(), 0);
    EXPECT_EQ(shown(banner, "syncNoticeClose") != nullptr, c.closes);
  }
}

TEST_F(ShellViewsTest, TheBannersButtonsDismissAndOpenTheBackupSettings) {
  BannerFixture f(pausedState());
  auto* banner = qobject_cast<QQuickItem*>(f.load(700));
  click(shown(banner, "syncNoticeSee"));
  EXPECT_TRUE(f.views.navigation().isRequested());
  EXPECT_EQ(f.views.navigation().tab(), AppModel::SettingsTab::backup);
  click(shown(banner, "syncNoticeClose"));
  ASSERT_EQ(f.source.dismissals.size(), 1u);
  EXPECT_EQ(f.source.dismissals[0].kind, SyncNotice::Kind::paused);
  EXPECT_FALSE(banner->isVisible());
}

// Pictures of the shell's views for people to look at, in both languages and
// appearances, into SORRELBY_GRABS (run by hand: --gtest_also_run_disabled_tests).
TEST_F(ShellViewsTest, DISABLED_Grabs) {
  const QString folder = qEnvironmentVariable("SORRELBY_GRABS", "shell-grabs");
  QDir().mkpath(folder);
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      const QString suffix = QString("-%1-%2.png").arg(language, appearance);
      {
        ViewsFixture views({"-appearance", appearance});
        views.setLanguage(language);
        UndoStack stack;
        views.model().attachUndoStack(&stack);
        changeWithToast(views.model(), "1");
        overlayOf(views, 700);
        EXPECT_TRUE(waitUntilSettled(views.window()));
        views.grab().save(folder + "/toast-undo" + suffix);
      }
      {
        ViewsFixture views({"-appearance", appearance, "-maskAgenda", "true", "-textSize", "accessibility3"});
        views.setLanguage(language);
        views.model().showToast("Dentiste : fait.", std::string("Chose cachée : fait aujourd’hui, comme prévu."), Button::none);
        overlayOf(views, 500);
        EXPECT_TRUE(waitUntilSettled(views.window()));
        views.grab().save(folder + "/toast-masked-large" + suffix);
      }
      {
        ViewsFixture views({"-appearance", appearance});
        views.setLanguage(language);
        views.model().setScreen(AppModel::Screen::todo);
        views.model().setSearchText("Paris.");
        views.loadText("import QtQuick\nimport QtQuick.Layouts\nimport Sorrelby\nItem { width: 700; height: 400; "
                       "ScreenSearch { x: 460; y: 12 } SearchNoResult { anchors.fill: parent; anchors.topMargin: 60 } }",
                       {}, 700, 400);
        EXPECT_TRUE(waitUntilSettled(views.window()));
        views.grab().save(folder + "/search-none" + suffix);
      }
      SyncNotice::State failing;
      failing.signedIn = true;
      failing.failingSince = ViewsFixture::fixedNow.adding(-7200);
      SyncNotice::State massDeletion;
      massDeletion.signedIn = true;
      massDeletion.massDeletion = true;
      SyncNotice::State update;
      update.signedIn = true;
      update.needsUpdate = true;
      SyncNotice::State disconnected;
      disconnected.stop = "device_removed";
      struct Row {
        const char* name;
        SyncNotice::State state;
        const char* lastError;
      };
      for (const Row& row : {Row{"paused", pausedState(), nullptr}, Row{"unreachable", failing, "offline"},
                             Row{"book", failing, "book_unavailable"}, Row{"massDeletion", massDeletion, nullptr},
                             Row{"update", update, nullptr}, Row{"disconnected", disconnected, nullptr}}) {
        for (int width : {220, 700}) {
          ViewsFixture views({"-appearance", appearance});
          views.setLanguage(language);
          FakeSyncNoticeSource source;
          source.setState(row.state);
          if (row.lastError) source.setLastError(std::string(row.lastError));
          SyncNoticeBannerState notices(source, views.model(), views.clock());
          views.loadText("import QtQuick\nimport Sorrelby\nSyncNoticeBanner { topInset: 10; leadingInset: 10; "
                         "trailingInset: 10; bottomInset: 10 }",
                         {{"notices", QVariant::fromValue(static_cast<QObject*>(&notices))}, {"width", width}},
                         width, 260);
          EXPECT_TRUE(waitUntilSettled(views.window()));
          views.grab().save(folder + QString("/banner-%1-%2").arg(row.name).arg(width) + suffix);
        }
      }
    }
  }
}

}  // namespace
}  // namespace sorrelby
