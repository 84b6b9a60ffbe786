#include "core/values/CowTable.h"

#include "core/text/Text.h"

namespace sorrelby::detail {

std::string composedKeyIfDifferent(std::string_view key) {
  const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return {};
  std::string composed = Text::nfc(key);
  if (composed == key) return {};
  return composed;
}

}  // namespace sorrelby::detail
