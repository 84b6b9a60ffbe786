#include "tests/Sorrelby/views/ViewsFixture.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/views/shell/Views.h"
#include "tests/support/FakeAppearanceSource.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryUserDefaults.h"

namespace sorrelby {
namespace {

QMutex warningsMutex;
QStringList& caught() {
  static QStringList warnings;
  return warnings;
}

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  QString where;
  if (context.file) where = QString(" (%1:%2)").arg(context.file).arg(context.line);
  std::fprintf(stderr, "Qt warning: %s%s\n", qPrintable(message), qPrintable(where));
  QMutexLocker lock(&warningsMutex);
  caught().append(message);
}

}  // namespace

void QtWarnings::install() { qInstallMessageHandler(recordMessage); }

QStringList QtWarnings::take() {
  QMutexLocker lock(&warningsMutex);
  QStringList warnings;
  warnings.swap(caught());
  return warnings;
}

void setViewsTestEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_QUICK_BACKEND", "software", 1);
  setenv("TZ", "Europe/Paris", 1);
  // Nothing of the desktop this runs on: its fonts' settings, its style, its scale.
  setenv("QT_QUICK_CONTROLS_STYLE", "Fusion", 1);
  unsetenv("QT_SCALE_FACTOR");
  // A runtime folder of the tests' own, which Qt asks for.
  static const std::string runtime = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorrelby-views-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return std::string(made ? made : "/tmp");
  }();
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  unsetenv("QT_FONT_DPI");
  QtWarnings::install();
}

void ensureViewsTestApplication() {
  if (QGuiApplication::instance()) return;
  setViewsTestEnvironment();
  static int argc = 1;
  static char name[] = "views_tests";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process and never destroyed: destroyed among the static
  // objects at exit, it would reach Qt's per-thread storage already gone.
  new QGuiApplication(argc, argv);
}

void ViewsTest::TearDown() {
  const QStringList warnings = QtWarnings::take();
  EXPECT_TRUE(warnings.isEmpty()) << "Qt warned: " << warnings.join("\n").toStdString();
}

ViewsFixture::ViewsFixture(const std::vector<std::string>& launchArguments)
    : application_((ensureViewsTestApplication(), true)),
      defaults_(std::make_unique<MemoryUserDefaults>(launchArguments)),
      desktop_(std::make_unique<FakeAppearanceSource>()),
      clock_(std::make_unique<FakeClock>(fixedNow, "Europe/Paris")),
      bundle_(std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources")) {
  Calendar::setCurrent(Calendar::inZone("Europe/Paris"));
  setLanguage("fr");
  views_ = std::make_unique<Views>(*defaults_, *desktop_, bundle_);
  engine_ = std::make_unique<QQmlEngine>();
  views_->install(*engine_);
}

ViewsFixture::~ViewsFixture() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) delete *it;
  made_.clear();
  engine_.reset();
  views_.reset();
  ResourceBundle::setMain(nullptr);
  setFormattingLocale(std::nullopt);
  Calendar::setCurrent(std::nullopt);
}

void ViewsFixture::setLanguage(const std::string& language) {
  ResourceBundle::setMain(bundle_, language);
  setFormattingLocale(language == "en" ? "en_GB" : "fr_FR");
  if (engine_) engine_->retranslate();
}

QObject* ViewsFixture::loadText(const QByteArray& qml, const QVariantMap& properties, int width, int height) {
  QQmlComponent component(engine_.get());
  component.setData(qml, QUrl("qrc:/tests/View.qml"));
  if (component.isError()) {
    for (const auto& error : component.errors()) qWarning("%s", qPrintable(error.toString()));
    return nullptr;
  }
  QObject* made = component.createWithInitialProperties(properties);
  if (!made) {
    for (const auto& error : component.errors()) qWarning("%s", qPrintable(error.toString()));
    return nullptr;
  }
  if (auto* window = qobject_cast<QQuickWindow*>(made)) {
    made_.push_back(made);
    window_ = window;
    window->show();
    window->requestActivate();
    return made;
  }
  QQmlComponent host(engine_.get());
  host.setData("import QtQuick\nimport Sorrelby\nThemedWindow { visible: true }", QUrl("qrc:/tests/Host.qml"));
  auto* window = qobject_cast<QQuickWindow*>(host.create());
  if (!window) {
    for (const auto& error : host.errors()) qWarning("%s", qPrintable(error.toString()));
    delete made;
    return nullptr;
  }
  made_.push_back(window);
  window_ = window;
  window->resize(width, height);
  window->show();
  window->requestActivate();
  made->setParent(window);
  if (auto* item = qobject_cast<QQuickItem*>(made)) {
    item->setParentItem(window->contentItem());
  } else if (made->metaObject()->indexOfProperty("parent") >= 0) {
    // A popup: shown over the host window.
    made->setProperty("parent", QVariant::fromValue(window->contentItem()));
    QMetaObject::invokeMethod(made, "open");
  }
  return made;
}

QObject* ViewsFixture::loadView(const QString& name, const QVariantMap& properties, int width, int height) {
  return loadText(QString("import QtQuick\nimport Sorrelby\n%1 {}\n").arg(name).toUtf8(), properties, width, height);
}

QImage ViewsFixture::grab() {
  if (!window_) return {};
  return window_->grabWindow();
}

}  // namespace sorrelby
