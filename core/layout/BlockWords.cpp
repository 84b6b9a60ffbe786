#include "core/layout/BlockWords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/EngineConfig.h"
#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(BlockWords words) noexcept {
  switch (words) {
    case BlockWords::titleThenTime: return "titleThenTime";
    case BlockWords::timeThenTitle: return "timeThenTitle";
    case BlockWords::titleOnly: return "titleOnly";
  }
  return "titleThenTime";
}

std::optional<BlockWords> blockWordsFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {BlockWords::titleThenTime, BlockWords::timeThenTitle, BlockWords::titleOnly});
}

JSONValue toJSON(BlockWords words) { return JSONValue(rawText(words)); }
void fromJSON(const JSONValue& json, BlockWords& out) {
  out = detail::decodeRawText(json, &blockWordsFromRawText, "block words");
}

JSONValue toJSON(const BlockLineHeights& heights) {
  JSONObject o;
  put(o, "titleLine", heights.titleLine);
  put(o, "timeLine", heights.timeLine);
  put(o, "gap", heights.gap);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, BlockLineHeights& out) {
  const JSONObject& o = json.asObject();
  out = BlockLineHeights{required<double>(o, "titleLine"), required<double>(o, "timeLine"), required<double>(o, "gap")};
}

namespace Engine {
namespace {

// The whole title lines of `titleLine` points that fit in `room`, at least 1.
std::int64_t linesThatFit(double room, double titleLine) {
  if (!(titleLine > 0)) return 1;
  const double lines = std::floor(room / titleLine);
  // 2^63, the first double beyond the integers.
  constexpr double beyond = 9223372036854775808.0;
  if (lines >= beyond) return std::numeric_limits<std::int64_t>::max();
  return lines < 1 ? 1 : static_cast<std::int64_t>(lines);
}

}  // namespace

BlockWordsLayout blockWords(double room, std::int64_t titleLines, std::int64_t start, const BlockLineHeights& heights) {
  const bool finite = std::isfinite(room) && std::isfinite(heights.titleLine) && std::isfinite(heights.timeLine) &&
                      std::isfinite(heights.gap);
  const std::int64_t n = std::clamp<std::int64_t>(titleLines, 1, EngineConfig::blockTitleMaxLines);
  if (finite && heights.timeLine + (heights.titleLine * static_cast<double>(n) + heights.gap) <= room) {
    return {BlockWords::titleThenTime, n};
  }
  // On the hour (midnight and earlier hours too) the time goes without saying.
  const BlockWords words = start % 60 == 0 ? BlockWords::titleOnly : BlockWords::timeThenTitle;
  return {words, finite ? linesThatFit(room, heights.titleLine) : 1};
}

}  // namespace Engine
}  // namespace sorrelby
