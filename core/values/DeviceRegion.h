#pragma once
// The user's country as a two-letter region code, the one form that reaches the
// backup service and the content rules: never blank, never lower case, never "ZZ"
// (the code of no particular region).

#include <optional>
#include <string>
#include <string_view>

namespace sorrelby::DeviceRegion {

// The clean region code of `text`, or nothing. Spaces (every Unicode space
// separator) and tabs are trimmed from both ends, line breaks are not; the rest is
// upper-cased in full and must then be exactly two scalars from "A" to "Z", not "ZZ".
std::optional<std::string> normalized(std::optional<std::string_view> text);

}  // namespace sorrelby::DeviceRegion
