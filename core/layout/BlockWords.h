#pragma once
// What text fits into a timed block of the week agenda: the title with the time on a line
// of its own below it, or as many title lines as the room allows with the time run in
// before the title, or without the time for a block that starts on the hour.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorrelby {

class JSONValue;

enum class BlockWords {
  // The title on `lines` lines, then the time on its own line.
  titleThenTime,
  // The time run in before the title, all within `lines` lines.
  timeThenTitle,
  // Only the title, within `lines` lines.
  titleOnly,
};

// The case name.
std::string_view rawText(BlockWords words) noexcept;
std::optional<BlockWords> blockWordsFromRawText(std::string_view text);

struct BlockWordsLayout {
  BlockWords words = BlockWords::titleThenTime;
  // The title lines to allow, at least 1.
  std::int64_t lines = 1;

  friend bool operator==(const BlockWordsLayout&, const BlockWordsLayout&) = default;
};

// Measured heights, in points.
struct BlockLineHeights {
  // One line of title text.
  double titleLine = 0;
  // The time line.
  double timeLine = 0;
  // Between the title and the time line.
  double gap = 0;

  friend bool operator==(const BlockLineHeights&, const BlockLineHeights&) = default;
};

JSONValue toJSON(BlockWords words);
void fromJSON(const JSONValue& json, BlockWords& out);
// "titleLine", "timeLine" and "gap", all required.
JSONValue toJSON(const BlockLineHeights& heights);
void fromJSON(const JSONValue& json, BlockLineHeights& out);

namespace Engine {

// The words of a block with `room` points of height for text, whose title needs `titleLines`
// lines at its width, starting `start` minutes after midnight. The title and the time line fit
// with the title on titleLines lines, held within 1...EngineConfig::blockTitleMaxLines;
// otherwise the title takes the lines that fit in the room (at least 1), with the time run in
// before it unless the block starts on the hour. Where a title line is not above 0 high or a
// height is not finite, the title takes one line; a line count beyond the integers is held at
// the largest one.
BlockWordsLayout blockWords(double room, std::int64_t titleLines, std::int64_t start, const BlockLineHeights& heights);

}  // namespace Engine
}  // namespace sorrelby
