#pragma once
// A text that may be absent, one pointer wide: what a record keeps for its many
// optional text members, most of which are absent in most records.
//
// It reads like std::optional<std::string> (has_value, *, ->, value_or, ==) and
// converts to and from it. The text lives in an immutable block shared by the
// copies of a value (an occurrence is copied far more often than it is edited),
// with an atomic count, so copies may live on different threads.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace sorrelby {

class OptionalText {
 public:
  using value_type = std::string;

  OptionalText() noexcept = default;
  OptionalText(std::nullopt_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::optional
  OptionalText(std::string text) : block_(new Block(std::move(text))) {}  // NOLINT(google-explicit-constructor)
  OptionalText(const char* text) : OptionalText(std::string(text)) {}     // NOLINT(google-explicit-constructor)
  OptionalText(std::string_view text) : OptionalText(std::string(text)) {}  // NOLINT(google-explicit-constructor)
  OptionalText(const std::optional<std::string>& text) {  // NOLINT(google-explicit-constructor)
    if (text) block_ = new Block(*text);
  }
  OptionalText(std::optional<std::string>&& text) {  // NOLINT(google-explicit-constructor)
    if (text) block_ = new Block(std::move(*text));
  }

  OptionalText(const OptionalText& other) noexcept : block_(other.block_) { retain(); }
  OptionalText(OptionalText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  OptionalText& operator=(const OptionalText& other) noexcept {
    if (block_ != other.block_) {
      OptionalText copy(other);
      std::swap(block_, copy.block_);
    }
    return *this;
  }
  OptionalText& operator=(OptionalText&& other) noexcept {
    if (this != &other) {
      release();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  OptionalText& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  ~OptionalText() { release(); }

  bool has_value() const noexcept { return block_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  // Only when a text is present.
  const std::string& operator*() const noexcept { return block_->text; }
  const std::string* operator->() const noexcept { return &block_->text; }
  // Throws std::bad_optional_access when absent.
  const std::string& value() const {
    if (!block_) throw std::bad_optional_access();
    return block_->text;
  }
  std::string value_or(std::string_view fallback) const {
    return block_ ? block_->text : std::string(fallback);
  }
  void reset() noexcept {
    release();
    block_ = nullptr;
  }
  template <class... Args>
  const std::string& emplace(Args&&... args) {
    *this = OptionalText(std::string(std::forward<Args>(args)...));
    return block_->text;
  }

  operator std::optional<std::string>() const {  // NOLINT(google-explicit-constructor)
    if (!block_) return std::nullopt;
    return block_->text;
  }
  // Valid while this value, or a copy of it, lives.
  operator std::optional<std::string_view>() const noexcept {  // NOLINT(google-explicit-constructor)
    if (!block_) return std::nullopt;
    return std::string_view(block_->text);
  }

  friend bool operator==(const OptionalText& a, const OptionalText& b) noexcept {
    if (a.block_ == b.block_) return true;
    if (!a.block_ || !b.block_) return false;
    return a.block_->text == b.block_->text;
  }
  friend bool operator==(const OptionalText& a, std::nullopt_t) noexcept { return !a.block_; }
  friend bool operator==(const OptionalText& a, const std::optional<std::string>& b) noexcept {
    if (!a.block_ || !b) return !a.block_ && !b;
    return a.block_->text == *b;
  }
  // Present and equal to the text, as std::optional compares with a value.
  template <class T>
    requires(std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, OptionalText> &&
             !std::is_same_v<T, std::nullopt_t>)
  friend bool operator==(const OptionalText& a, const T& text) noexcept {
    return a.block_ && std::string_view(a.block_->text) == std::string_view(text);
  }

 private:
  struct Block {
    explicit Block(std::string t) : text(std::move(t)) {}
    std::atomic<std::uint32_t> count{1};
    const std::string text;
  };
  void retain() const noexcept {
    if (block_) block_->count.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept {
    if (block_ && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
  }

  Block* block_ = nullptr;
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::OptionalText> {
  // The hash of the same std::optional<std::string>.
  std::size_t operator()(const sorrelby::OptionalText& text) const noexcept {
    return text ? std::hash<std::string>{}(*text) : std::hash<std::optional<std::string>>{}(std::nullopt);
  }
};
