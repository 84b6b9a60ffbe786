#pragma once
// Waiting for a calendar store over folders to have read them: its reads run on a
// worker and land through the main executor.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/calendars/VdirCalendarStore.h"
#include "tests/support/FakeClock.h"

namespace sorrelby {

// Runs what the store's reads post until none is under way and nothing is left to
// run (a read may start another one, for folders it began to watch). The deadline
// only keeps a broken test from hanging.
inline void waitForFolderReads(const VdirCalendarStore& store, FakeMainExecutor& main) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    main.runPosted();
    if (!store.scanning() && main.pending() == 0) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !main.waitForPosted(left)) {
      ADD_FAILURE() << "the calendar folders were not read in time";
      return;
    }
  }
}

}  // namespace sorrelby
