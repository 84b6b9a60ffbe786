#include "core/layout/KeyArrow.h"

#include <algorithm>

#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(KeyArrow arrow) noexcept {
  switch (arrow) {
    case KeyArrow::up: return "up";
    case KeyArrow::down: return "down";
    case KeyArrow::left: return "left";
    case KeyArrow::right: return "right";
  }
  return "up";
}

std::optional<KeyArrow> keyArrowFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {KeyArrow::up, KeyArrow::down, KeyArrow::left, KeyArrow::right});
}

JSONValue toJSON(KeyArrow arrow) { return JSONValue(rawText(arrow)); }
void fromJSON(const JSONValue& json, KeyArrow& out) {
  out = detail::decodeRawText(json, &keyArrowFromRawText, "key arrow");
}

namespace Engine {

std::optional<std::int64_t> arrowTarget(KeyArrow arrow, std::optional<std::int64_t> from, std::int64_t count,
                                        std::int64_t leading, std::int64_t columns) {
  if (count < 1 || columns < 1) return std::nullopt;
  const bool sideways = arrow == KeyArrow::left || arrow == KeyArrow::right;
  if (sideways && columns == 1) return std::nullopt;
  if (!from) return 0;
  const std::int64_t last = count - 1;
  const std::int64_t at = *from;
  if (at < 0 || at > last) return std::nullopt;
  // Held within the items, every difference below stays within the integers.
  leading = std::clamp<std::int64_t>(leading, 0, count);

  switch (arrow) {
    case KeyArrow::left: return std::max<std::int64_t>(at - 1, 0);
    case KeyArrow::right: return std::min(at + 1, last);
    case KeyArrow::up:
      if (at < leading) return std::max<std::int64_t>(at - 1, 0);
      // From the first grid row to the last leading item, if any.
      if (at - leading < columns) return leading > 0 ? leading - 1 : at;
      return at - columns;
    case KeyArrow::down:
      if (at < leading) return std::min(at + 1, last);
      if (columns < count - at) return at + columns;
      // Nothing straight below: the last item when it stands on a lower, shorter row.
      return (last - leading) / columns > (at - leading) / columns ? last : at;
  }
  return std::nullopt;
}

}  // namespace Engine
}  // namespace sorrelby
