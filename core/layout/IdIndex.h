#pragma once
// Finding things by tracker id in the layout's one-pass computations: an open-addressing
// table of positions, built in one allocation, in which the first position of an id wins.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/engine/ListOrderKeys.h"

namespace sorrelby::layout {

class IdIndex {
 public:
  // The ids viewed in place: `ids` and their texts must outlive the index.
  explicit IdIndex(std::span<const std::string_view> ids) : ids_(ids) { build(); }
  // The same over ids the index keeps; their texts must outlive it.
  explicit IdIndex(std::vector<std::string_view>&& ids) : owned_(std::move(ids)), ids_(owned_) { build(); }
  // It views its own ids: not copied.
  IdIndex(const IdIndex&) = delete;
  IdIndex& operator=(const IdIndex&) = delete;

  // The first position whose id is that of position i (i itself unless an earlier one shares it).
  std::size_t firstWithIdOf(std::size_t i) const { return first_[i]; }

  // The first position with this id.
  std::optional<std::size_t> find(std::string_view id) const {
    const std::size_t position = slots_[slotOf(id)];
    if (position == none) return std::nullopt;
    return position;
  }

 private:
  static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

  void build() {
    std::size_t capacity = 16;
    while (capacity < ids_.size() * 2) capacity *= 2;
    slots_.assign(capacity, none);
    first_.resize(ids_.size());
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      std::uint32_t& slot = slots_[slotOf(ids_[i])];
      if (slot == none) slot = static_cast<std::uint32_t>(i);
      first_[i] = slot;
    }
  }

  // The slot that holds the id's first position, or the empty slot where it would go.
  std::size_t slotOf(std::string_view id) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = Engine::quickTextHash(id) & mask;
    while (slots_[slot] != none && !Engine::sameText(ids_[slots_[slot]], id)) slot = (slot + 1) & mask;
    return slot;
  }

  std::vector<std::string_view> owned_;
  std::span<const std::string_view> ids_;
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> first_;
};

}  // namespace sorrelby::layout
