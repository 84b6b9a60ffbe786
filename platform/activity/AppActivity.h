#pragma once
// Whether the program is the desktop's active application (one of its windows has
// the focus), and the moment it becomes so: what refreshes or reports when the user
// comes back to the program observes `activated`. The executable feeds it from the
// window system (ApplicationStateActivity); tests set it by hand. Main thread only.

#include <QObject>

namespace sorrelby {

class AppActivity : public QObject {
  Q_OBJECT

 public:
  bool isActive() const noexcept { return active_; }

 Q_SIGNALS:
  // The program became active: it was not, and now is. Not told again while it stays active.
  void activated();

 protected:
  // Starts inactive.
  explicit AppActivity(QObject* parent = nullptr);
  // Takes the new state; a change to active tells `activated`.
  void setActive(bool active);

 private:
  bool active_ = false;
};

// The state of the window system, as QGuiApplication reports it: the executable
// connects QGuiApplication::applicationStateChanged to setState and gives it the
// state at start. Only Qt::ApplicationActive counts as active.
class ApplicationStateActivity final : public AppActivity {
  Q_OBJECT

 public:
  explicit ApplicationStateActivity(QObject* parent = nullptr);
  void setState(Qt::ApplicationState state);
};

}  // namespace sorrelby
