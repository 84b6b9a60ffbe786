#pragma once
// Lists of ids that share their texts. A list holds views into texts kept alive
// together by every list (and copy of a list) that points into them, so a copy of
// a long list copies views, never the characters; the lists of one answer point into
// one block of characters, made once.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

// Texts kept alive for the views into them: blocks of characters that never move, the
// last one first, each holding the ones before it. Two SharedTexts compare equal: what
// they hold is read through the views, which compare by their characters.
class SharedTexts {
 public:
  SharedTexts() = default;

  // Keeps `block` and returns the view of its characters, valid as long as this (or a copy
  // of it, or of what it becomes) lives.
  std::string_view keep(std::string block);
  // How many blocks are kept: a list edited many times holds one per id put in, and is
  // made again over one block past some number of them.
  std::size_t blocks() const noexcept { return last_ ? last_->depth : 0; }

  friend bool operator==(const SharedTexts&, const SharedTexts&) noexcept { return true; }

 private:
  struct Block {
    std::string characters;
    std::shared_ptr<const Block> before;
    std::size_t depth = 1;
  };
  std::shared_ptr<const Block> last_;
};

// A list of ids: views into texts the list holds, compared and printed by their texts.
class IdList {
 public:
  using value_type = std::string_view;
  using const_iterator = std::vector<std::string_view>::const_iterator;
  using iterator = const_iterator;
  using size_type = std::size_t;

  IdList() = default;
  // Copies of the texts, in one block.
  IdList(std::initializer_list<std::string_view> ids);
  explicit IdList(const std::vector<std::string>& ids);
  // Views into texts that `texts` keeps alive.
  IdList(std::vector<std::string_view> ids, SharedTexts texts) noexcept
      : texts_(std::move(texts)), ids_(std::move(ids)) {}

  const_iterator begin() const noexcept { return ids_.begin(); }
  const_iterator end() const noexcept { return ids_.end(); }
  std::size_t size() const noexcept { return ids_.size(); }
  bool empty() const noexcept { return ids_.empty(); }
  const std::string_view* data() const noexcept { return ids_.data(); }
  std::string_view operator[](std::size_t i) const noexcept { return ids_[i]; }
  std::string_view front() const noexcept { return ids_.front(); }
  std::string_view back() const noexcept { return ids_.back(); }

  // The ids as texts of their own.
  std::vector<std::string> strings() const;

  // Puts a copy of `id` before `at`.
  void insert(const_iterator at, std::string_view id);
  void erase(const_iterator at) { ids_.erase(at); }

  friend bool operator==(const IdList& a, const IdList& b) noexcept { return a.ids_ == b.ids_; }
  friend bool operator==(const IdList& a, const std::vector<std::string>& b) noexcept;

 private:
  // Before the views: the constructors that copy texts keep them here first.
  SharedTexts texts_;
  std::vector<std::string_view> ids_;
};

}  // namespace sorrelby
