#pragma once
// The moments of this run's start, on the steady clock (CLOCK_MONOTONIC, in ns), for
// the test-only driver's "timeline" answer (TestHook), which the start-up benchmark
// reads to tell where the start spends its time. Each moment is kept the first time
// it is marked, from any thread; marking costs one read of the clock.

#include <cstdint>
#include <optional>

namespace sorrelby::StartTimeline {

enum class Moment {
  // The reading thread starts (as soon as the model is made, while the window loads).
  readStarted,
  // The book's state is read (the lines decoded and its tables built).
  bookRead,
  // Its listing is worked out, on the same thread.
  listingWorkedOut,
  // The result is back on the main thread.
  readDelivered,
  // The screens over the loading model are made (or failed to be).
  screensMade,
  // The book is in the model.
  bookInstalled,
  // The start is settled: the shell and the screens have the model.
  settled,
};
inline constexpr int momentCount = 7;

void mark(Moment moment);
// When `moment` was first marked; none before that.
std::optional<std::int64_t> at(Moment moment);
// Its name in the driver's answer ("readStarted").
const char* name(Moment moment);
// The steady clock now, in ns.
std::int64_t now();

}  // namespace sorrelby::StartTimeline
