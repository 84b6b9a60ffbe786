// The Qt Quick Test runner of the views: each tst_*.qml of this folder, with the views
// made known to its engine by the views' fixture (French, Paris, the fakes).

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

#include "Sorrelby/views/shell/Views.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {

class QuickSetup : public QObject {
  Q_OBJECT

 public:
  // Before the application exists.
  QuickSetup() { setViewsTestEnvironment(); }

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    // One fixture for the run: its views stand behind every test's engine.
    if (!fixture_) fixture_ = std::make_unique<ViewsFixture>();
    fixture_->views().install(*engine);
  }
  void cleanupTestCase() { fixture_.reset(); }

 private:
  std::unique_ptr<ViewsFixture> fixture_;
};

}  // namespace sorrelby

QUICK_TEST_MAIN_WITH_SETUP(views_quick, sorrelby::QuickSetup)

#include "QuickTests.moc"
