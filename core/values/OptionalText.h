#pragma once
// A text that may be absent, one pointer wide: what a record keeps for its many
// optional text members, most of which are absent in most records.
//
// It reads like std::optional<std::string> (has_value, *, ->, value_or, ==) and
// converts to and from it. The text lives in an immutable block shared by the
// copies of a value (an occurrence is copied far more often than it is edited),
// with an atomic count, so copies may live on different threads (SharedBlock).

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/values/SharedBlock.h"

namespace sorrelby {

class OptionalText {
 public:
  using value_type = std::string;

  OptionalText() noexcept = default;
  OptionalText(std::nullopt_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::optional
  OptionalText(std::string text) : block_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  OptionalText(const char* text) : OptionalText(std::string(text)) {}     // NOLINT(google-explicit-constructor)
  OptionalText(std::string_view text) : OptionalText(std::string(text)) {}  // NOLINT(google-explicit-constructor)
  OptionalText(const std::optional<std::string>& text) {  // NOLINT(google-explicit-constructor)
    if (text) block_ = SharedBlock<std::string>(*text);
  }
  OptionalText(std::optional<std::string>&& text) {  // NOLINT(google-explicit-constructor)
    if (text) block_ = SharedBlock<std::string>(std::move(*text));
  }
  OptionalText& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }

  bool has_value() const noexcept { return static_cast<bool>(block_); }
  explicit operator bool() const noexcept { return has_value(); }
  // Only when a text is present.
  const std::string& operator*() const noexcept { return *block_; }
  const std::string* operator->() const noexcept { return block_.get(); }
  // Throws std::bad_optional_access when absent.
  const std::string& value() const {
    if (!block_) throw std::bad_optional_access();
    return *block_;
  }
  std::string value_or(std::string_view fallback) const {
    return block_ ? *block_ : std::string(fallback);
  }
  void reset() noexcept { block_.reset(); }
  template <class... Args>
  const std::string& emplace(Args&&... args) {
    *this = OptionalText(std::string(std::forward<Args>(args)...));
    return *block_;
  }

  operator std::optional<std::string>() const {  // NOLINT(google-explicit-constructor)
    if (!block_) return std::nullopt;
    return *block_;
  }
  // Valid while this value, or a copy of it, lives.
  operator std::optional<std::string_view>() const noexcept {  // NOLINT(google-explicit-constructor)
    if (!block_) return std::nullopt;
    return std::string_view(*block_);
  }

  friend bool operator==(const OptionalText& a, const OptionalText& b) noexcept {
    if (a.block_.sameBlock(b.block_)) return true;
    if (!a.block_ || !b.block_) return false;
    return *a.block_ == *b.block_;
  }
  friend bool operator==(const OptionalText& a, std::nullopt_t) noexcept { return !a.block_; }
  friend bool operator==(const OptionalText& a, const std::optional<std::string>& b) noexcept {
    if (!a.block_ || !b) return !a.block_ && !b;
    return *a.block_ == *b;
  }
  // Present and equal to the text, as std::optional compares with a value.
  template <class T>
    requires(std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, OptionalText> &&
             !std::is_same_v<T, std::nullopt_t>)
  friend bool operator==(const OptionalText& a, const T& text) noexcept {
    return a.block_ && std::string_view(*a.block_) == std::string_view(text);
  }

 private:
  SharedBlock<std::string> block_;
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::OptionalText> {
  // The hash of the same std::optional<std::string>.
  std::size_t operator()(const sorrelby::OptionalText& text) const noexcept {
    return text ? std::hash<std::string>{}(*text) : std::hash<std::optional<std::string>>{}(std::nullopt);
  }
};
