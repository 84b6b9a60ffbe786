#pragma once
// Ids as the app makes them, for the benchmarks' data: a prefix and a lower-case UUID.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace sorrelby::bench {

inline std::string uuidLike(std::mt19937_64& random, const char* prefix) {
  char text[64];
  const std::uint64_t a = random(), b = random();
  std::snprintf(text, sizeof text, "%s%08x-%04x-4%03x-a%03x-%012llx", prefix, static_cast<unsigned>(a >> 32),
                static_cast<unsigned>(a >> 16) & 0xffff, static_cast<unsigned>(a) & 0xfff,
                static_cast<unsigned>(b >> 52) & 0xfff, static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

}  // namespace sorrelby::bench
