// The Qt Quick Test runner of the views: each tst_*.qml of this folder, with the views
// made known to its engine by the views' fixture (French, Paris, the fakes).

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

#include "Sorrelby/views/shell/Views.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeClock.h"

namespace sorrelby {

// What the tests reach of the fakes (the context property QuickFakes).
class QuickFakes : public QObject {
  Q_OBJECT

 public:
  explicit QuickFakes(ViewsFixture& fixture) : fixture_(fixture) {}
  // Runs the work posted to the main queue (the drop handlers among it).
  Q_INVOKABLE int runPosted() { return static_cast<int>(fixture_.mainExecutor().runPosted()); }

 private:
  ViewsFixture& fixture_;
};

class QuickSetup : public QObject {
  Q_OBJECT

 public:
  // Before the application exists.
  QuickSetup() { setViewsTestEnvironment(); }

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    // One fixture for the run: its views stand behind every test's engine.
    if (!fixture_) {
      fixture_ = std::make_unique<ViewsFixture>();
      fakes_ = std::make_unique<QuickFakes>(*fixture_);
    }
    fixture_->views().install(*engine);
    engine->rootContext()->setContextProperty(QStringLiteral("QuickFakes"), fakes_.get());
  }
  void cleanupTestCase() {
    fakes_.reset();
    fixture_.reset();
  }

 private:
  std::unique_ptr<ViewsFixture> fixture_;
  std::unique_ptr<QuickFakes> fakes_;
};

}  // namespace sorrelby

QUICK_TEST_MAIN_WITH_SETUP(views_quick, sorrelby::QuickSetup)

#include "QuickTests.moc"
