#pragma once
// How every computation on one thing's stored data meets numbers it cannot work with.

#include "core/engine/EngineError.h"
#include "core/values/Checked.h"
#include "core/values/CoreError.h"

namespace sorrelby::Engine {

// Runs one thing's computation, turning an overflow of its stored numbers into its own error.
//
// A lead time, usual wait or span read from storage is not bounded, and one near the limits of
// 64-bit arithmetic makes a day sum overflow (ArithmeticOverflow) or a calendar conversion fail
// (CoreError). Such a thing has a stored state the engine cannot work with, so it fails with
// EngineError::invalidState: a typed error for this thing only, which its callers already handle,
// while every other thing is computed as usual.
template <class Body>
auto guarded(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const ArithmeticOverflow& overflow) {
    throw EngineError::invalidState(overflow.what());
  } catch (const CoreError& error) {
    throw EngineError::invalidState(error.what());
  }
}

}  // namespace sorrelby::Engine
