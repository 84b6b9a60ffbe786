#pragma once
// A JSON value that may be absent, one pointer wide: what a stamped record keeps
// of its stored JSON beyond what this version writes, absent in almost every
// record.
//
// It reads like std::optional<JSONValue> (has_value, *, ->, ==) and converts
// from it. The value lives in an immutable block shared by the copies of a
// record (SharedBlock).

#include <optional>
#include <utility>

#include "core/values/JSONValue.h"
#include "core/values/SharedBlock.h"

namespace sorrelby {

class OptionalJSON {
 public:
  using value_type = JSONValue;

  OptionalJSON() noexcept = default;
  OptionalJSON(std::nullopt_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::optional
  OptionalJSON(JSONValue value) : block_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  OptionalJSON(std::optional<JSONValue> value) {  // NOLINT(google-explicit-constructor)
    if (value) block_ = SharedBlock<JSONValue>(std::move(*value));
  }

  bool has_value() const noexcept { return static_cast<bool>(block_); }
  explicit operator bool() const noexcept { return has_value(); }
  // Only when a value is present.
  const JSONValue& operator*() const noexcept { return *block_; }
  const JSONValue* operator->() const noexcept { return block_.get(); }
  void reset() noexcept { block_.reset(); }

  operator std::optional<JSONValue>() const {  // NOLINT(google-explicit-constructor)
    if (!block_) return std::nullopt;
    return *block_;
  }

  // Absent equals only absent.
  friend bool operator==(const OptionalJSON& a, const OptionalJSON& b) {
    if (a.block_.sameBlock(b.block_)) return true;
    if (!a.block_ || !b.block_) return false;
    return *a.block_ == *b.block_;
  }
  friend bool operator==(const OptionalJSON& a, std::nullopt_t) noexcept { return !a.block_; }

 private:
  SharedBlock<JSONValue> block_;
};

}  // namespace sorrelby
