#include "Sorrelby/program/StartTimeline.h"

#include <array>
#include <atomic>
#include <chrono>

namespace sorrelby::StartTimeline {
namespace {

// 0 while not marked: the steady clock does not read 0 once the system runs.
std::array<std::atomic<std::int64_t>, momentCount> moments{};

}  // namespace

std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void mark(Moment moment) {
  std::int64_t unmarked = 0;
  moments[static_cast<std::size_t>(moment)].compare_exchange_strong(unmarked, now(), std::memory_order_relaxed);
}

std::optional<std::int64_t> at(Moment moment) {
  const std::int64_t ns = moments[static_cast<std::size_t>(moment)].load(std::memory_order_relaxed);
  if (ns == 0) return std::nullopt;
  return ns;
}

const char* name(Moment moment) {
  switch (moment) {
    case Moment::readStarted:
      return "readStarted";
    case Moment::bookRead:
      return "bookRead";
    case Moment::listingWorkedOut:
      return "listingWorkedOut";
    case Moment::readDelivered:
      return "readDelivered";
    case Moment::screensMade:
      return "screensMade";
    case Moment::bookInstalled:
      return "bookInstalled";
    case Moment::settled:
      return "settled";
  }
  return "";
}

}  // namespace sorrelby::StartTimeline
