#pragma once
// The CloudError that a call throws, for comparing all three fields at once.

#include <gtest/gtest.h>

#include <optional>

#include "core/values/CloudError.h"

namespace sorrelby::testing {

// The error `call` throws; absent (and a test failure) when it returns.
template <class Call>
std::optional<CloudError> cloudErrorOf(Call&& call) {
  try {
    call();
  } catch (const CloudError& error) {
    return error;
  }
  ADD_FAILURE() << "expected a CloudError";
  return std::nullopt;
}

}  // namespace sorrelby::testing
