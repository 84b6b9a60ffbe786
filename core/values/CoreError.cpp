#include "core/values/CoreError.h"

namespace sorrelby {

namespace {
const char* caseName(CoreError::Case c) {
  switch (c) {
    case CoreError::Case::invalidDate: return "invalid date";
    case CoreError::Case::invalidDuration: return "invalid duration";
    case CoreError::Case::invalidSetting: return "invalid setting";
  }
  return "invalid value";
}
}  // namespace

CoreError::CoreError(Case c, std::string text)
    : case_(c), text_(std::move(text)), what_(std::string(caseName(c)) + ": " + text_) {}

}  // namespace sorrelby
