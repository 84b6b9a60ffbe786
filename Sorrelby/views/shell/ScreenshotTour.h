#pragma once
// The screenshot tour: with the launch argument "-screenshotTour <folder>", the program
// walks its table of stops, each a name and a step on the program (opening a screen, a
// sheet...), saves the window after each as "<name>-light.png" or "<name>-dark.png"
// (the appearance in use) in the folder, then quits. scripts/screenshots runs it, under
// a virtual display, once in each appearance. Nothing of it runs otherwise.

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QQuickWindow;

namespace sorrelby {

class AppModel;
class UserDefaults;

class ScreenshotTour : public QObject {
  Q_OBJECT

 public:
  // What a step works on.
  struct Context {
    QQuickWindow& window;
    // None when the book could not be opened.
    AppModel* model;
  };
  struct Stop {
    // The file's name before the appearance ("main" -> "main-light.png").
    QString name;
    std::function<void(Context&)> step;
  };

  static constexpr const char* argumentKey = "screenshotTour";
  // How long a step's animations are given to settle before the window is saved.
  static constexpr int settleMilliseconds = 700;

  // The tour's stops, in order; the first is the window as it opens.
  static std::vector<Stop> stops();
  // The folder of "-screenshotTour <folder>"; none when the argument is not given.
  static std::optional<QString> folderFrom(const UserDefaults& defaults);

  ScreenshotTour(QQuickWindow& window, QString folder, bool dark, std::vector<Stop> stops, AppModel* model,
                 QObject* parent = nullptr);

  // Walks the stops once the window is shown; `finished` tells whether every picture was saved.
  void start();

 signals:
  void finished(bool saved);

 private:
  void next();

  QPointer<QQuickWindow> window_;
  QPointer<AppModel> model_;
  QString folder_;
  QString suffix_;
  std::vector<Stop> stops_;
  std::size_t position_ = 0;
  bool saved_ = true;
};

}  // namespace sorrelby
