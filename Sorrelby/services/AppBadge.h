#pragma once
// The number on the program's icon: how many things call for the user's action now
// (the actionable count of the model's listing, read through the function it is
// started with). Started once, right after the model exists, it sets the badge at
// once and then follows every change of the listing for the whole run: each change
// (listingChanged, connected to the model's signal of that name) asks for one update
// on the next turn of the main thread, so several changes in one turn give one
// update. The dock draws the number; a count below 1 clears the badge. Main thread
// only.

#include <cstdint>
#include <functional>

#include <QObject>

namespace sorrelby {

class DockBadge;
class MainExecutor;

class AppBadge final : public QObject {
  Q_OBJECT

 public:
  // The actionable count of the listing now.
  using Count = std::function<std::int64_t()>;

  // Both must outlive the badge.
  AppBadge(DockBadge& dock, MainExecutor& main, QObject* parent = nullptr);

  // Sets the badge from `count` and follows the changes from now on; `count` must stay
  // callable while the badge lives. A second start does nothing.
  void start(Count count);
  // The change handler: one update on the next main-thread turn, however many
  // changes come before it. Nothing before the start.
  void listingChanged();

  bool isStarted() const noexcept { return started_; }

 private:
  void update();

  DockBadge& dock_;
  MainExecutor& main_;
  Count count_;
  bool started_ = false;
  bool updatePending_ = false;
};

}  // namespace sorrelby
