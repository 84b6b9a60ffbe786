#pragma once
// A text one pointer wide whose bytes live in an immutable block shared by its
// copies: what many records keep the same text in (the stamps of the rows a
// store read from one device at one moment). Equal texts read from one source
// can share one block (TextSharing below); a copy never copies the bytes.
//
// It reads like a const std::string (it converts to const std::string& and to
// std::string_view) and compares by its bytes. Its block is a SharedBlock.

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "core/values/SharedBlock.h"

namespace sorrelby {

class SharedText {
 public:
  SharedText() noexcept = default;  // the empty text
  SharedText(std::string text) {  // NOLINT(google-explicit-constructor): a text in a text's place
    if (!text.empty()) block_ = SharedBlock<std::string>(std::move(text));
  }
  SharedText(const char* text) : SharedText(std::string(text)) {}         // NOLINT(google-explicit-constructor)
  SharedText(std::string_view text) : SharedText(std::string(text)) {}  // NOLINT(google-explicit-constructor)

  const std::string& str() const noexcept { return block_ ? *block_ : emptyText(); }
  operator const std::string&() const noexcept { return str(); }  // NOLINT(google-explicit-constructor)
  operator std::string_view() const noexcept { return str(); }     // NOLINT(google-explicit-constructor)
  bool empty() const noexcept { return !block_; }
  std::size_t size() const noexcept { return str().size(); }
  const char* data() const noexcept { return str().data(); }
  const char* c_str() const noexcept { return str().c_str(); }
  // Whether the two share one block (and so one text).
  bool sharesWith(const SharedText& other) const noexcept { return block_.sameBlock(other.block_); }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.block_.sameBlock(b.block_) || a.str() == b.str();
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept {
    return a.str() <=> b.str();
  }
  template <class T>
    requires(std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, SharedText>)
  friend bool operator==(const SharedText& a, const T& text) noexcept {
    return std::string_view(a.str()) == std::string_view(text);
  }
  template <class T>
    requires(std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, SharedText>)
  friend std::strong_ordering operator<=>(const SharedText& a, const T& text) noexcept {
    return std::string_view(a.str()) <=> std::string_view(text);
  }

 private:
  static const std::string& emptyText() noexcept {
    static const std::string empty;
    return empty;
  }

  SharedBlock<std::string> block_;
};

// Hands out one shared block for each distinct text it is given, for as long
// as it lives: a reader keeps one while it reads, so that the texts many rows
// repeat are held once.
class TextSharing {
 public:
  // `text` itself, or the equal text given earlier.
  void share(SharedText& text) {
    if (text.empty()) return;
    const auto [at, added] = texts_.try_emplace(std::string_view(text), text);
    if (!added) text = at->second;
  }

 private:
  // Keyed by a view of the block that the value keeps alive.
  std::unordered_map<std::string_view, SharedText> texts_;
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::SharedText> {
  // The hash of the same std::string.
  std::size_t operator()(const sorrelby::SharedText& text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};
