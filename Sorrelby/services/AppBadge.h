#pragma once
// The number on the program's icon: how many things call for the user's action now
// (the actionable count of the model's listing). Started once, right after the
// model exists, it sets the badge at once and then follows every change of the
// listing for the whole run: each change (the model's listingChanged) asks for one
// update on the next turn of the main thread, so several changes in one turn give
// one update. The dock draws the number; a count below 1 clears the badge. Main
// thread only.

#include <cstdint>

#include <QObject>
#include <QPointer>

namespace sorrelby {

class AppModel;
class DockBadge;
class MainExecutor;

class AppBadge final : public QObject {
  Q_OBJECT

 public:
  // Both must outlive the badge.
  AppBadge(DockBadge& dock, MainExecutor& main, QObject* parent = nullptr);

  // Sets the badge and follows the model from now on; a second start does nothing.
  void start(AppModel& model);
  // Sets the badge from the model's listing.
  void update(AppModel& model);
  // Updates the badge, then waits for the model's next change of the listing.
  void observe(AppModel& model);
  // The change handler: one update on the next main-thread turn, however many
  // changes come before it.
  void rearm(AppModel& model);

  bool isStarted() const noexcept { return started_; }

 private:
  DockBadge& dock_;
  MainExecutor& main_;
  bool started_ = false;
  bool updatePending_ = false;
  QPointer<AppModel> model_;
};

}  // namespace sorrelby
