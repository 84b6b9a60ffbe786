#pragma once
// The floating lane of the week agenda: bands laid into rows over the shown days, late
// bands and bands open on both sides gathered into lines of chips flowed by their measured
// widths, and what does not fit within the lane's rows hidden behind a more mark.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout/AgendaBand.h"

namespace sorrelby {

class JSONValue;

// The lane's geometry.
struct LaneSpec {
  // Day columns.
  std::int64_t dayCount = 0;
  // The most rows the lane may use, the more mark's row included.
  std::int64_t rows = 0;
  // The width available to one line of chips.
  double width = 0;
  // The space after each chip of a line.
  double gap = 0;
  // The width kept free at the end of a line for the more chip.
  double moreWidth = 0;
  // Measured chip widths by AgendaBand::id().
  std::map<std::string, double> chipWidths;

  friend bool operator==(const LaneSpec&, const LaneSpec&) = default;
};

struct LaneChip {
  AgendaBand band;
  // The left edge within its line, the first chip at 0.
  double x = 0;
  double width = 0;

  friend bool operator==(const LaneChip&, const LaneChip&) = default;
};

// One line of chips on a lane row.
struct LaneChipRow {
  enum class Kind { late, open };

  std::int64_t row = 0;
  Kind kind = Kind::late;
  std::vector<LaneChip> chips;
  // The bands of this kind that found no chip: drawn as a more chip.
  std::vector<AgendaBand> more;

  friend bool operator==(const LaneChipRow&, const LaneChipRow&) = default;
};

// The raw texts "late" and "open".
std::string_view rawText(LaneChipRow::Kind kind) noexcept;
std::optional<LaneChipRow::Kind> laneChipKindFromRawText(std::string_view text);

struct Lane {
  // The placed bands, each with its row.
  std::vector<AgendaBand> bands;
  std::vector<LaneChipRow> chipRows;
  // The bands not shown, counted in the lane's more mark.
  std::vector<AgendaBand> hidden;
  // Rows used, the more mark's row included.
  std::int64_t rows = 0;

  // Lane.firstRow(of:): the row of the first chip row of that kind.
  std::optional<std::int64_t> firstRow(LaneChipRow::Kind kind) const;

  friend bool operator==(const Lane&, const Lane&) = default;
};

struct ChipFlow {
  std::vector<std::vector<LaneChip>> lines;
  // The bands that did not fit.
  std::vector<AgendaBand> more;

  friend bool operator==(const ChipFlow&, const ChipFlow&) = default;
};

JSONValue toJSON(LaneChipRow::Kind kind);
void fromJSON(const JSONValue& json, LaneChipRow::Kind& out);
JSONValue toJSON(const LaneSpec& spec);
void fromJSON(const JSONValue& json, LaneSpec& out);

namespace Engine {

// The bands laid into the lane: an ordinary band takes the first row in which all its days
// are free; late bands, and bands open on both sides, go into up to EngineConfig::laneChipLines
// lines of chips each, on rows of their own below the rows used before them. When that needs
// more rows than spec.rows, the bands are laid again within spec.rows - 1 rows, the last row
// carrying the more mark for every band from the first that does not fit.
Lane lane(std::vector<AgendaBand> bands, const LaneSpec& spec);

// The bands but the projected ones flowed into one line of chips.
ChipFlow foldedLane(std::vector<AgendaBand> bands, const LaneSpec& spec);

// The bands flowed into at most `lines` lines of chips, room kept for the more chip.
ChipFlow chipFlow(std::vector<AgendaBand> bands, const LaneSpec& spec, std::int64_t lines);

// How many rows fit: height × share ÷ rowHeight rounded down, at least EngineConfig::laneMinRows,
// which is also the answer when rowHeight is not above 0 or a number is not finite.
std::int64_t laneRows(double height, double share, double rowHeight);

}  // namespace Engine
}  // namespace sorrelby
