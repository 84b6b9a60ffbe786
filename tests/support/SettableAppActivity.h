#pragma once
// The program's activity set by the test: the "did become active" moments of the
// services under test.

#include "platform/activity/AppActivity.h"

namespace sorrelby {

class SettableAppActivity final : public AppActivity {
 public:
  explicit SettableAppActivity(QObject* parent = nullptr) : AppActivity(parent) {}
  using AppActivity::setActive;

  // The user comes back to the program: inactive, then active (one `activated`).
  void activate() {
    setActive(false);
    setActive(true);
  }
};

}  // namespace sorrelby
