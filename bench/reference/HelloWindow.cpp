// The reference of the start-up benchmark: the smallest Qt Quick Controls window, of
// the program's size, with one label. It prints the steady clock's time (ns) of its
// first frame on standard output and ends.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QQmlApplicationEngine engine;
  engine.loadData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 1180
    height: 800
    visible: true
    title: "Hello"
    Label { anchors.centerIn: parent; text: "Hello" }
}
)");
  auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (window == nullptr) return 1;
  QObject::connect(
      window, &QQuickWindow::frameSwapped, &application,
      [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QCoreApplication::quit();
      },
      Qt::QueuedConnection);
  return QGuiApplication::exec();
}
