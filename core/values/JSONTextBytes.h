#pragma once
// The kinds of bytes inside a quoted JSON text, as the readers of JSON tell them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace sorrelby::detail {

// plain: taken as it is; special: a quote, a backslash or a control character
// (below 0x20); nonASCII: the first byte of a UTF-8 sequence to check.
enum JSONTextByte : std::uint8_t { plainByte, specialByte, nonASCIIByte };

inline constexpr std::array<std::uint8_t, 256> jsonTextBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = specialByte;
  table['"'] = specialByte;
  table['\\'] = specialByte;
  for (int c = 0x80; c < 0x100; ++c) table[static_cast<std::size_t>(c)] = nonASCIIByte;
  return table;
}();

}  // namespace sorrelby::detail
