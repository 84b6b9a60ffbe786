// The main window loads offscreen over a model on fakes, without a QML warning, and
// shows the book's status line and, for a refused quit, the question.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include <mutex>
#include <string>
#include <vector>

#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/shell/AppUpdater.h"
#include "Sorrelby/shell/MenuCommands.h"
#include "platform/updates/NoUpdater.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

std::vector<std::string>& warnings() {
  static std::vector<std::string> seen;
  return seen;
}

void recordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) warnings().push_back(message.toStdString());
}

// The window system comes first: the model's fixture then finds it as the application.
struct OffscreenGui {
  OffscreenGui() {
    static int argc = 1;
    static char name[] = "sorrelby-views-tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      qputenv("QT_QUICK_BACKEND", "software");
      // Kept to the end of the process and never destroyed: Qt Quick's own
      // process-wide objects go after it.
      new QGuiApplication(argc, argv);
    }
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() : strings_(shippedResources(), "en") {
    warnings().clear();
    previous_ = qInstallMessageHandler(recordWarnings);
  }
  ~MainWindowTest() override { qInstallMessageHandler(previous_); }

  QQuickWindow* load(QQmlApplicationEngine& engine, AppShell& shell, AppModel* model) {
    qmlRegisterSingletonInstance("Sorrelby", 1, 0, "Shell", &shell);
    if (model != nullptr) qmlRegisterSingletonInstance("Sorrelby", 1, 0, "AppModel", model);
    engine.load(QUrl::fromLocalFile(QStringLiteral(SORRELBY_SOURCE_DIR "/Sorrelby/views/Main.qml")));
    if (engine.rootObjects().size() != 1) return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().front());
  }

  static QString textOf(QQuickWindow& window, const char* name) {
    QObject* item = window.findChild<QObject*>(QString::fromUtf8(name));
    return item != nullptr ? item->property("text").toString() : QStringLiteral("<missing>");
  }

  OffscreenGui gui_;
  ModelWorld world;

 private:
  MainBundleScope strings_;
  QtMessageHandler previous_ = nullptr;
};

TEST_F(MainWindowTest, LoadsOverAModelWithoutAWarning) {
  AppModel& model = world.start();
  AppShell shell(model);
  QQmlApplicationEngine engine;
  QQuickWindow* window = load(engine, shell, &model);
  ASSERT_NE(window, nullptr);
  QCoreApplication::processEvents();

  EXPECT_EQ(window->title(), "Sorrelby");
  EXPECT_EQ(window->width(), 1180);
  EXPECT_EQ(window->height(), 800);
  EXPECT_EQ(window->minimumWidth(), 960);
  EXPECT_EQ(window->minimumHeight(), 480);
  EXPECT_EQ(textOf(*window, "heading"), "Sorrelby");
  EXPECT_EQ(textOf(*window, "statusLine"), "0 things in your book");
  QObject* question = window->findChild<QObject*>(QStringLiteral("quitFailure"));
  ASSERT_NE(question, nullptr);
  EXPECT_FALSE(question->property("visible").toBool());
  EXPECT_TRUE(warnings().empty()) << ::testing::PrintToString(warnings());
}

TEST_F(MainWindowTest, WithoutABookTheWindowSaysWhy) {
  AppShell shell(StateStore::Unavailable(StateStore::Unavailable::Reason::folderHeld, "held"));
  QQmlApplicationEngine engine;
  QQuickWindow* window = load(engine, shell, nullptr);
  ASSERT_NE(window, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(textOf(*window, "statusLine"), shell.statusLine());
  EXPECT_TRUE(warnings().empty()) << ::testing::PrintToString(warnings());
}

TEST_F(MainWindowTest, TheMenuBarsKeysReachTheCommands) {
  AppModel& model = world.start();
  AppShell shell(model);
  AppUpdater updater(std::make_shared<NoUpdater>());
  MenuCommands commands(model, updater, MenuCommands::modelOperations(model), {});
  shell.setCommands(&commands);
  QQmlApplicationEngine engine;
  QQuickWindow* window = load(engine, shell, &model);
  ASSERT_NE(window, nullptr);
  window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ASSERT_NE(window->findChild<QObject*>(QStringLiteral("menuBar")), nullptr);

  model.setScreen(AppModel::Screen::todo);
  QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(model.screen(), AppModel::Screen::agenda);
  EXPECT_EQ(model.agendaMode(), AppModel::AgendaMode::month);

  // Ctrl+N opens the add sheet once: the sheet then disables it.
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(model.isAdding());
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(model.eventSheet().has_value());
  EXPECT_TRUE(warnings().empty()) << ::testing::PrintToString(warnings());
}

}  // namespace
}  // namespace sorrelby
