#pragma once
// Where an arrow key moves the keyboard selection among items shown as a single-column
// list of leading items followed by a grid.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorrelby {

class JSONValue;

enum class KeyArrow { up, down, left, right };

// "up", "down", "left", "right".
std::string_view rawText(KeyArrow arrow) noexcept;
std::optional<KeyArrow> keyArrowFromRawText(std::string_view text);

JSONValue toJSON(KeyArrow arrow);
void fromJSON(const JSONValue& json, KeyArrow& out);

namespace Engine {

// The index to select after the arrow, with items 0...count-1 in reading order: the first
// `leading` items one per row, then the grid of `columns` columns row by row. None where the
// arrow does not apply (no items, left or right in one column), so that the key passes on;
// with nothing selected, 0. An answer equal to `from` is a handled key that keeps the
// selection. Fewer than 1 column or a `from` outside the items answers none; a leading
// count outside 0...count is held within it.
std::optional<std::int64_t> arrowTarget(KeyArrow arrow, std::optional<std::int64_t> from, std::int64_t count,
                                        std::int64_t leading, std::int64_t columns);

}  // namespace Engine
}  // namespace sorrelby
