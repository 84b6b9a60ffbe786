#pragma once
// Combining the hashes of a record's fields, in declaration order.

#include <cstddef>
#include <functional>

namespace sorrelby::detail {

inline void hashCombine(std::size_t& seed, std::size_t h) noexcept {
  seed ^= h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

template <class... T>
std::size_t hashFields(const T&... fields) {
  std::size_t seed = 0;
  (hashCombine(seed, std::hash<T>{}(fields)), ...);
  return seed;
}

}  // namespace sorrelby::detail
