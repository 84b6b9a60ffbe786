#pragma once
// The one error of the tracker engine. Each case has a stable snake-case code
// that callers turn into their own message; only unsupportedSchedule carries a text.

#include <exception>
#include <string>
#include <string_view>

namespace sorrelby {

class EngineError : public std::exception {
 public:
  enum class Case {
    unsupportedSchedule,
    completionInFuture,
    appointmentBeforeBooking,
    bookingInFuture,
    invalidState,
    invalidDate,
    openOccurrenceExists,
  };

  // `detail` only enriches what(); it takes no part in equality and is not the code.
  explicit EngineError(Case c, std::string text = {}, std::string_view detail = {});

  static EngineError unsupportedSchedule(std::string typeText) { return EngineError(Case::unsupportedSchedule, std::move(typeText)); }
  static EngineError completionInFuture() { return EngineError(Case::completionInFuture); }
  static EngineError appointmentBeforeBooking() { return EngineError(Case::appointmentBeforeBooking); }
  static EngineError bookingInFuture() { return EngineError(Case::bookingInFuture); }
  static EngineError invalidState(std::string_view detail = {}) { return EngineError(Case::invalidState, {}, detail); }
  static EngineError invalidDate() { return EngineError(Case::invalidDate); }
  static EngineError openOccurrenceExists() { return EngineError(Case::openOccurrenceExists); }

  Case errorCase() const noexcept { return case_; }
  // The code text ("unsupported_schedule", "invalid_state", ...), without the carried text.
  std::string_view code() const noexcept { return code(case_); }
  static std::string_view code(Case c) noexcept;
  // The schedule "type" text of unsupportedSchedule; empty for the other cases.
  const std::string& text() const noexcept { return text_; }
  const char* what() const noexcept override { return what_.c_str(); }

  friend bool operator==(const EngineError& a, const EngineError& b) noexcept {
    return a.case_ == b.case_ && a.text_ == b.text_;
  }

 private:
  Case case_;
  std::string text_;
  std::string what_;
};

}  // namespace sorrelby
