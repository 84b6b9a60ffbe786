#pragma once
// The handle of an immutable value shared by its copies: one pointer, to a block
// that holds the value and an atomic count of the handles, so that handles may
// live on different threads. A null handle holds nothing. The one-pointer value
// types (OptionalText, OptionalJSON, SharedText) are made of it.

#include <atomic>
#include <cstdint>
#include <utility>

namespace sorrelby {

template <class T>
class SharedBlock {
 public:
  SharedBlock() noexcept = default;
  explicit SharedBlock(T value) : block_(new Block(std::move(value))) {}

  SharedBlock(const SharedBlock& other) noexcept : block_(other.block_) { retain(); }
  SharedBlock(SharedBlock&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  SharedBlock& operator=(const SharedBlock& other) noexcept {
    if (block_ != other.block_) {
      SharedBlock copy(other);
      std::swap(block_, copy.block_);
    }
    return *this;
  }
  SharedBlock& operator=(SharedBlock&& other) noexcept {
    if (this != &other) {
      release();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~SharedBlock() { release(); }

  // The value; only for a handle that holds one.
  const T& operator*() const noexcept { return block_->value; }
  const T* get() const noexcept { return block_ ? &block_->value : nullptr; }
  explicit operator bool() const noexcept { return block_ != nullptr; }
  void reset() noexcept {
    release();
    block_ = nullptr;
  }
  // Whether the two handles hold one block (or are both null).
  bool sameBlock(const SharedBlock& other) const noexcept { return block_ == other.block_; }

 private:
  struct Block {
    explicit Block(T v) : value(std::move(v)) {}
    std::atomic<std::uint32_t> count{1};
    const T value;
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
