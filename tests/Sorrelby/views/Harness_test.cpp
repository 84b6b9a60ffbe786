// The harness itself and the views that must load clean: the main window and the
// common controls, in French and in English, light and dark.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/views/shell/Views.h"
#include "Sorrelby/views/theme/Theme.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeAppearanceSource.h"

namespace sorrelby {
namespace harness_test {

using HarnessTest = ViewsTest;

TEST_F(HarnessTest, ABindingErrorIsCaughtAsAWarning) {
  ViewsFixture views;
  QObject* item = views.loadText("import QtQuick\nItem { width: noSuchThing.width }");
  ASSERT_NE(item, nullptr);
  const QStringList warnings = QtWarnings::take();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().contains("noSuchThing")) << warnings.first().toStdString();

  EXPECT_EQ(views.loadView("NoSuchView"), nullptr);
  EXPECT_FALSE(QtWarnings::take().isEmpty());
}

QString textOf(QObject& window, const char* name) {
  QObject* item = window.findChild<QObject*>(QString::fromUtf8(name));
  return item != nullptr ? item->property("text").toString() : QStringLiteral("<missing>");
}

TEST_F(HarnessTest, TheMainWindowLoadsCleanInEachLanguageAndAppearance) {
  struct Case {
    const char* language;
    std::vector<std::string> arguments;
    const char* status;
  };
  const Case cases[] = {
      {"fr", {}, "12 choses dans votre carnet"},
      {"fr", {"-appearance", "dark"}, "12 choses dans votre carnet"},
      {"en", {}, "12 things in your book"},
  };
  for (const Case& c : cases) {
    ViewsFixture views(c.arguments);
    views.setLanguage(c.language);
    auto* window = qobject_cast<QQuickWindow*>(views.loadView("Main"));
    ASSERT_NE(window, nullptr) << c.language;
    EXPECT_EQ(window->title(), "Sorrelby");
    EXPECT_EQ(window->size(), QSize(1180, 800));
    EXPECT_EQ(window->minimumSize(), QSize(800, 560));
    EXPECT_EQ(textOf(*window, "heading"), "Sorrelby");
    EXPECT_EQ(textOf(*window, "statusLine"), c.status);
    // The question of a refused quit is made only once a quit is refused.
    EXPECT_EQ(window->findChild<QObject*>("quitFailure"), nullptr);
    const QImage picture = views.grab();
    ASSERT_FALSE(picture.isNull());
    // The colours of the appearance fill the window: the window opens on the agenda,
    // whose pile panel stands at the far corner.
    const QColor corner = picture.pixelColor(picture.width() - 2, picture.height() - 2);
    EXPECT_EQ(corner.rgb(), views.views().theme().cream().rgb()) << c.language << " " << c.arguments.size();
  }
}

TEST_F(HarnessTest, WithoutABookTheMainWindowSaysWhy) {
  ViewsFixture views;
  AppShell shell(StateStore::Unavailable(StateStore::Unavailable::Reason::folderHeld, "held"));
  views.views().setShell(&shell);
  views.views().setModel(nullptr);
  QObject* window = views.loadView("Main");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(textOf(*window, "statusLine"), shell.statusLine());
  EXPECT_FALSE(shell.statusLine().isEmpty());
}

TEST_F(HarnessTest, EveryCommonControlLoadsCleanAndDraws) {
  struct Case {
    const char* name;
    QVariantMap properties;
  };
  const QVariantList buttons{QVariantMap{{"text", "Annuler"}, {"role", "cancel"}},
                             QVariantMap{{"text", "Supprimer"}, {"role", "destructive"}},
                             QVariantMap{{"text", "Garder"}, {"role", "default"}}};
  const Case cases[] = {
      {"StyledText", {{"text", "Une chose à faire <b>pas en gras</b>"}, {"textStyle", "headline"}}},
      {"Symbol", {{"name", "clock.fill"}, {"accessibleName", "En retard"}}},
      {"ActionButton", {{"text", "Enregistrer"}, {"answerRole", "default"}}},
      {"Alert", {{"title", "Supprimer « Dentiste » ?"}, {"message", "Cette chose et son historique seront supprimés."},
                 {"buttons", buttons}}},
      {"SheetFrame", {}},
      {"QuitQuestion", {}},
      {"SetAsideNotice", {}},
      {"FirstThatFits", {}},
      {"ContentUnavailable", {{"symbol", "checklist"}, {"title", "Rien à faire"}, {"description", "Tout est à jour."}}},
      {"CountBadge", {{"count", 12}}},
      {"DateField", {{"day", "2025-03-05"}}},
      {"TimeField", {{"time", "09:05"}}},
  };
  for (const bool dark : {false, true}) {
    ViewsFixture views(dark ? std::vector<std::string>{"-appearance", "dark"} : std::vector<std::string>{});
    for (const Case& c : cases) {
      QObject* view = views.loadView(c.name, c.properties);
      ASSERT_NE(view, nullptr) << c.name;
      EXPECT_FALSE(views.grab().isNull()) << c.name;
      EXPECT_TRUE(QtWarnings::take().isEmpty()) << c.name << (dark ? " dark" : " light");
    }
  }
}

TEST_F(HarnessTest, FirstThatFitsShowsTheFirstArrangementThatFits) {
  ViewsFixture views;
  QObject* fits = views.loadText(R"(
import QtQuick
import Sorrelby
FirstThatFits {
    Item { objectName: "wide"; implicitWidth: 300; implicitHeight: 20 }
    Item { objectName: "narrow"; implicitWidth: 120; implicitHeight: 40 }
})");
  ASSERT_NE(fits, nullptr);
  auto* item = qobject_cast<QQuickItem*>(fits);
  auto* wide = fits->findChild<QQuickItem*>("wide");
  auto* narrow = fits->findChild<QQuickItem*>("narrow");
  struct Case {
    qreal width;
    QQuickItem* shown;
    qreal height;
  };
  for (const Case& c : {Case{400, wide, 20}, Case{300, wide, 20}, Case{299, narrow, 40}, Case{50, narrow, 40}}) {
    item->setWidth(c.width);
    EXPECT_EQ(wide->isVisible(), c.shown == wide) << c.width;
    EXPECT_EQ(narrow->isVisible(), c.shown == narrow) << c.width;
    EXPECT_EQ(item->implicitHeight(), c.height) << c.width;
    EXPECT_EQ(c.shown->width(), c.width);
  }
  EXPECT_EQ(item->implicitWidth(), 120);
}

TEST_F(HarnessTest, StyledTextShowsMarkupAsTyped) {
  ViewsFixture views;
  QObject* text = views.loadView("StyledText", {{"text", "<b>Dentiste</b> & co"}});
  ASSERT_NE(text, nullptr);
  auto* item = qobject_cast<QQuickItem*>(text);
  // Plain text: the tags take room as characters.
  QObject* rich = views.loadText(
      "import QtQuick\nimport Sorrelby\nText { text: '<b>Dentiste</b> & co'; textFormat: Text.RichText; font: Theme.font('body') }");
  EXPECT_GT(item->implicitWidth(), qobject_cast<QQuickItem*>(rich)->implicitWidth());
}

}  // namespace
}  // namespace sorrelby
