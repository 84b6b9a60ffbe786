#pragma once
// A dock badge for tests: every count it was given, in order.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/notifications/DockBadge.h"

namespace sorrelby {

class RecordingDockBadge final : public DockBadge {
 public:
  void setCount(std::int64_t count) override { counts_.push_back(count); }

  const std::vector<std::int64_t>& counts() const { return counts_; }
  // The last count given; none before the first.
  std::optional<std::int64_t> count() const {
    return counts_.empty() ? std::nullopt : std::optional<std::int64_t>(counts_.back());
  }

 private:
  std::vector<std::int64_t> counts_;
};

}  // namespace sorrelby
