#pragma once
// The number on the program's icon in the dock or launcher. Main thread only.

#include <cstdint>

namespace sorrelby {

class DockBadge {
 public:
  virtual ~DockBadge() = default;
  // Shows `count`; a count below 1 clears the badge.
  virtual void setCount(std::int64_t count) = 0;
};

}  // namespace sorrelby
