#pragma once
// Floor division and overflow-checked 64-bit arithmetic. Calendar and span
// arithmetic on stored data goes through these, so that a value far beyond any
// real calendar ends in a typed error instead of undefined behaviour or a wrap.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sorrelby {

// Thrown when an intermediate result leaves the 64-bit signed range.
class ArithmeticOverflow : public std::overflow_error {
 public:
  explicit ArithmeticOverflow(const std::string& what) : std::overflow_error(what) {}
};

inline std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) throw ArithmeticOverflow("integer overflow in addition");
  return r;
}

inline std::int64_t checkedSub(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) throw ArithmeticOverflow("integer overflow in subtraction");
  return r;
}

inline std::int64_t checkedMul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) throw ArithmeticOverflow("integer overflow in multiplication");
  return r;
}

inline std::int64_t checkedNeg(std::int64_t a) { return checkedSub(0, a); }

// Division rounded toward minus infinity; d must be positive.
constexpr std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// The floored remainder, in 0...d-1 for positive d.
constexpr std::int64_t floorMod(std::int64_t n, std::int64_t d) {
  const std::int64_t r = n % d;
  return (r != 0 && ((r < 0) != (d < 0))) ? r + d : r;
}

}  // namespace sorrelby
