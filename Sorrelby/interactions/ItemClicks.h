#pragma once
// How every list and grid of items is clicked and walked with the keyboard: a single
// click chooses an item, a double click opens it; the arrows walk a list of leading
// rows followed by a grid, Return opens the chosen item.

#include <Qt>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/layout/KeyArrow.h"

namespace sorrelby {

struct ItemClicks {
  enum class Action { none, choose, open };

  // A click with that count: two or more open (a double click chose on its first
  // click; a third opens again); one chooses when the host chooses, else nothing.
  // No click waits for a second one.
  static constexpr Action action(int tapCount, bool hasChoose) noexcept {
    if (tapCount >= 2) return Action::open;
    return hasChoose ? Action::choose : Action::none;
  }
};

struct KeyboardWalk {
  template <class Id>
  struct Answer {
    enum class Kind {
      // The key goes on to whatever else takes keys.
      pass,
      // Handled: `id` becomes (or stays) the chosen item.
      choose,
      // Handled: `id` opens.
      open,
    };
    Kind kind = Kind::pass;
    std::optional<Id> id;
    friend bool operator==(const Answer&, const Answer&) = default;
  };

  // The arrow of a key; none for any other key.
  static std::optional<KeyArrow> arrow(int key) noexcept {
    switch (key) {
      case Qt::Key_Up: return KeyArrow::up;
      case Qt::Key_Down: return KeyArrow::down;
      case Qt::Key_Left: return KeyArrow::left;
      case Qt::Key_Right: return KeyArrow::right;
      default: return std::nullopt;
    }
  }

  // The answer to `key` over the walk: an arrow chooses the item Engine::arrowTarget
  // names (the same one again when it stays), or passes where no target applies;
  // Return (or Enter) opens the chosen id, also one outside `order`, and passes when
  // nothing is chosen; every other key passes.
  template <class Id>
  static Answer<Id> answer(int key, const std::vector<Id>& order, const std::optional<Id>& chosen,
                           std::int64_t leading, std::int64_t columns) {
    using Kind = typename Answer<Id>::Kind;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (!chosen) return {};
      return {Kind::open, chosen};
    }
    const auto keyArrow = arrow(key);
    if (!keyArrow) return {};
    std::optional<std::int64_t> index;
    if (chosen) {
      const auto found = std::find(order.begin(), order.end(), *chosen);
      if (found != order.end()) index = found - order.begin();
    }
    const auto target =
        Engine::arrowTarget(*keyArrow, index, static_cast<std::int64_t>(order.size()), leading, columns);
    if (!target || *target < 0 || *target >= static_cast<std::int64_t>(order.size())) return {};
    return {Kind::choose, order[static_cast<std::size_t>(*target)]};
  }
};

}  // namespace sorrelby
