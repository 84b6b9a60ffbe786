#pragma once
// The screenshot tour: with the launch argument "-screenshotTour <folder>", the program
// walks its table of stops, each a name and a step on the program (opening a screen, a
// sheet...), saves the window after each as "<name>-light.png" or "<name>-dark.png"
// (the appearance in use) in the folder, then quits. scripts/screenshots runs it, under
// a virtual display, once in each appearance, in the window size SORRELBY_SCREENSHOT_SIZE
// gives. Nothing of it runs otherwise.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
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
    // The object name of the window saved after the step; empty: the main window.
    QString window = {};
  };
  // The window the stop's picture is of: the main one, or the open window of that name.
  static QQuickWindow* shownWindow(const Stop& stop, QQuickWindow& main);

  static constexpr const char* argumentKey = "screenshotTour";
  // The window's size for the pictures, "<width>x<height>" ("800x560"); unset: the window's own.
  static constexpr const char* sizeVariable = "SORRELBY_SCREENSHOT_SIZE";
  // How long a step's animations are given to settle before the window is first grabbed;
  // then it is grabbed again every `recheckMilliseconds` until two grabs in a row agree
  // (the fades and moves are over on a busy machine too) or `settleLimitMilliseconds`
  // have passed (a caret that blinks), and the last grab is saved.
  static constexpr int settleMilliseconds = 700;
  static constexpr int recheckMilliseconds = 150;
  static constexpr int settleLimitMilliseconds = 5000;

  // The tour's stops, in order; the first is the window as it opens.
  static std::vector<Stop> stops();
  // The folder of "-screenshotTour <folder>"; none when the argument is not given.
  static std::optional<QString> folderFrom(const UserDefaults& defaults);
  // "1920x1080" as a size; none for any other text.
  static std::optional<QSize> sizeFrom(const char* text);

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
  // The last grab of the stop being settled, and how long it has waited.
  QImage settling_;
  int settled_ = 0;
};

}  // namespace sorrelby
