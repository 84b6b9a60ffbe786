#include "core/values/DeviceRegion.h"

#include "core/text/Text.h"

namespace sorrelby::DeviceRegion {

std::optional<std::string> normalized(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string code = Text::uppercased(Text::trimmedOfSpaces(*text), "");
  // Two bytes from A to Z are exactly two characters whose scalars are all A to Z.
  if (code.size() != 2 || code == "ZZ") return std::nullopt;
  for (char c : code) {
    if (c < 'A' || c > 'Z') return std::nullopt;
  }
  return code;
}

}  // namespace sorrelby::DeviceRegion
