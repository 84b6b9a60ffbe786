#pragma once
// The error of every reader of calendar values and of the notification settings check.

#include <exception>
#include <string>

namespace sorrelby {

class CoreError : public std::exception {
 public:
  enum class Case { invalidDate, invalidDuration, invalidSetting };

  CoreError(Case c, std::string text);
  static CoreError invalidDate(std::string text) { return {Case::invalidDate, std::move(text)}; }
  static CoreError invalidDuration(std::string text) { return {Case::invalidDuration, std::move(text)}; }
  static CoreError invalidSetting(std::string text) { return {Case::invalidSetting, std::move(text)}; }

  Case errorCase() const noexcept { return case_; }
  // The offending text.
  const std::string& text() const noexcept { return text_; }
  const char* what() const noexcept override { return what_.c_str(); }

  friend bool operator==(const CoreError& a, const CoreError& b) noexcept {
    return a.case_ == b.case_ && a.text_ == b.text_;
  }

 private:
  Case case_;
  std::string text_;
  std::string what_;
};

}  // namespace sorrelby
