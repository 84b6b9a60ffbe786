#pragma once
// The body of a refused answer, {"error": {"code": "rate_limited"}}: read only, by
// the request sender. Other keys are ignored at both levels.

#include <optional>
#include <string>
#include <string_view>

namespace sorrelby {

struct ErrorBody {
  struct Detail {
    std::string code;
  };
  Detail error;

  // The body read from an answer's bytes; absent when they are not JSON, not an
  // object, or lack a string at "error"."code" (null counts as missing).
  static std::optional<ErrorBody> read(std::string_view bytes);
};

}  // namespace sorrelby
