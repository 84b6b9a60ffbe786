#pragma once
// Reading back a time of day that the user typed: the stored form and its lenient
// reader first ("9:05", "09:05"), else the locale's own hour and minute form as
// formatTimeText writes it ("9:05 AM" in English). Nothing for any other text.

#include <optional>
#include <string_view>

#include "core/values/WallTime.h"

namespace sorrelby {

std::optional<WallTime> readTimeText(std::string_view text);

}  // namespace sorrelby
