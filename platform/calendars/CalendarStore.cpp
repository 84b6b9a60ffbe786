#include "platform/calendars/CalendarStore.h"

#include <utility>

namespace sorrelby {

CalendarStoreError::CalendarStoreError(std::string code, const std::string& detail)
    : std::runtime_error(code + ": " + detail), code_(std::move(code)) {}

}  // namespace sorrelby
