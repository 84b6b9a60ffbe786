#include "core/engine/EngineError.h"

namespace sorrelby {

EngineError::EngineError(Case c, std::string text, std::string_view detail)
    : case_(c), text_(c == Case::unsupportedSchedule ? std::move(text) : std::string()) {
  what_ = std::string(code(c));
  if (!text_.empty()) what_ += ": " + text_;
  if (!detail.empty()) (what_ += ": ") += detail;
}

std::string_view EngineError::code(Case c) noexcept {
  switch (c) {
    case Case::unsupportedSchedule: return "unsupported_schedule";
    case Case::completionInFuture: return "completion_in_future";
    case Case::appointmentBeforeBooking: return "appointment_before_booking";
    case Case::bookingInFuture: return "booking_in_future";
    case Case::invalidState: return "invalid_state";
    case Case::invalidDate: return "invalid_date";
    case Case::openOccurrenceExists: return "open_occurrence_exists";
  }
  return "invalid_state";
}

}  // namespace sorrelby
