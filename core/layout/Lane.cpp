#include "core/layout/Lane.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "core/engine/EngineConfig.h"
#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(LaneChipRow::Kind kind) noexcept { return kind == LaneChipRow::Kind::open ? "open" : "late"; }

std::optional<LaneChipRow::Kind> laneChipKindFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {LaneChipRow::Kind::late, LaneChipRow::Kind::open});
}

std::optional<std::int64_t> Lane::firstRow(LaneChipRow::Kind kind) const {
  for (const LaneChipRow& chipRow : chipRows) {
    if (chipRow.kind == kind) return chipRow.row;
  }
  return std::nullopt;
}

JSONValue toJSON(LaneChipRow::Kind kind) { return JSONValue(rawText(kind)); }
void fromJSON(const JSONValue& json, LaneChipRow::Kind& out) {
  out = detail::decodeRawText(json, &laneChipKindFromRawText, "lane chip kind");
}

JSONValue toJSON(const LaneSpec& spec) {
  JSONObject o;
  put(o, "dayCount", spec.dayCount);
  put(o, "rows", spec.rows);
  put(o, "width", spec.width);
  put(o, "gap", spec.gap);
  put(o, "moreWidth", spec.moreWidth);
  put(o, "chipWidths", spec.chipWidths);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, LaneSpec& out) {
  const JSONObject& o = json.asObject();
  out = LaneSpec{required<std::int64_t>(o, "dayCount"), required<std::int64_t>(o, "rows"),
                 required<double>(o, "width"),          required<double>(o, "gap"),
                 required<double>(o, "moreWidth"),      required<std::map<std::string, double>>(o, "chipWidths")};
}

namespace Engine {
namespace {

double chipWidth(const AgendaBand& band, const LaneSpec& spec) {
  const double widest = std::min(EngineConfig::laneChipMaxWidth, spec.width);
  const auto measured = spec.chipWidths.find(band.id());
  return measured == spec.chipWidths.end() ? widest : std::min(measured->second, widest);
}

// Where the bands of a flow go, by their positions among the bands flowed; the bands
// themselves are copied or moved only once their places are known.
struct FlowPlan {
  struct Chip {
    std::size_t band;
    double x;
    double width;
  };
  std::vector<std::vector<Chip>> lines;
  std::vector<std::size_t> more;
};

// The bands flowed left to right into at most `lineLimit` lines, the last line making room
// for the more chip when some bands are left over.
FlowPlan planFlow(std::span<AgendaBand* const> bands, const LaneSpec& spec, std::int64_t lineLimit) {
  FlowPlan plan;
  std::size_t i = 0;
  if (lineLimit >= 1) {
    plan.lines.emplace_back();
    double x = 0;
    for (; i < bands.size(); ++i) {
      const double w = chipWidth(*bands[i], spec);
      if (x > 0 && x + w > spec.width) {
        if (static_cast<std::int64_t>(plan.lines.size()) >= lineLimit) break;
        plan.lines.emplace_back();
        x = 0;
      }
      plan.lines.back().push_back({i, x, w});
      x += w + spec.gap;
    }
  }
  if (i == bands.size()) return plan;
  std::size_t movedBack = 0;
  if (!plan.lines.empty()) {
    std::vector<FlowPlan::Chip>& last = plan.lines.back();
    while (!last.empty() && last.back().x + last.back().width + spec.gap + spec.moreWidth > spec.width) {
      last.pop_back();
      ++movedBack;
    }
  }
  for (std::size_t m = i - movedBack; m < bands.size(); ++m) plan.more.push_back(m);
  return plan;
}

// Hands bands to the result: moved out when the layout is the final one, else copied.
struct Taker {
  bool move;
  AgendaBand take(AgendaBand& band) const { return move ? std::move(band) : band; }
};

std::vector<LaneChip> chipsOf(const std::vector<FlowPlan::Chip>& line, std::span<AgendaBand* const> bands, Taker taker) {
  std::vector<LaneChip> chips;
  chips.reserve(line.size());
  for (const FlowPlan::Chip& chip : line) chips.push_back(LaneChip{taker.take(*bands[chip.band]), chip.x, chip.width});
  return chips;
}

std::vector<AgendaBand> bandsAt(const std::vector<std::size_t>& positions, std::span<AgendaBand* const> bands,
                                Taker taker) {
  std::vector<AgendaBand> out;
  out.reserve(positions.size());
  for (std::size_t p : positions) out.push_back(taker.take(*bands[p]));
  return out;
}

ChipFlow flowChips(std::span<AgendaBand* const> bands, const LaneSpec& spec, std::int64_t lineLimit, Taker taker) {
  const FlowPlan plan = planFlow(bands, spec, lineLimit);
  ChipFlow flow;
  for (const auto& line : plan.lines) flow.lines.push_back(chipsOf(line, bands, taker));
  flow.more = bandsAt(plan.more, bands, taker);
  return flow;
}

// A unit of the layout: one band, or the late or open group at the place of its first band.
struct Unit {
  std::optional<LaneChipRow::Kind> group;
  AgendaBand* band = nullptr;        // a single band
  std::vector<AgendaBand*> members;  // a group's bands
};

std::vector<Unit> laneUnits(std::vector<AgendaBand>& bands) {
  std::vector<Unit> units;
  units.reserve(bands.size());
  std::optional<std::size_t> lateUnit, openUnit;
  for (AgendaBand& band : bands) {
    std::optional<LaneChipRow::Kind> kind;
    if (band.style == AgendaBand::Style::late) {
      kind = LaneChipRow::Kind::late;
    } else if (band.continuesBefore && band.continuesAfter) {
      kind = LaneChipRow::Kind::open;
    }
    if (!kind) {
      units.push_back(Unit{std::nullopt, &band, {}});
      continue;
    }
    std::optional<std::size_t>& at = *kind == LaneChipRow::Kind::late ? lateUnit : openUnit;
    if (!at) {
      at = units.size();
      units.push_back(Unit{kind, nullptr, {}});
    }
    units[*at].members.push_back(&band);
  }
  return units;
}

// The units laid out within maxRows rows (none: no limit). With giveUpAbove, a layout that
// comes to use more rows than that stops and gives none.
std::optional<Lane> layLane(const std::vector<Unit>& units, const LaneSpec& spec, std::optional<std::int64_t> maxRows,
                            std::optional<std::int64_t> giveUpAbove, Taker taker) {
  const auto dayCount = static_cast<std::size_t>(std::max<std::int64_t>(spec.dayCount, 0));
  std::vector<std::vector<bool>> rows;  // taken cells
  Lane lane;
  const auto rowCount = [&rows] { return static_cast<std::int64_t>(rows.size()); };
  const auto beyondLimit = [&](std::int64_t row) { return maxRows && row >= *maxRows; };
  const auto tooMany = [&] { return giveUpAbove && rowCount() > *giveUpAbove; };
  for (const Unit& unit : units) {
    if (!lane.hidden.empty()) {
      if (unit.band) lane.hidden.push_back(taker.take(*unit.band));
      for (AgendaBand* band : unit.members) lane.hidden.push_back(taker.take(*band));
      continue;
    }
    if (!unit.group) {
      AgendaBand& band = *unit.band;
      // The cells of its days inside the lane; a band with none marks none.
      const std::int64_t lo = std::max<std::int64_t>(band.first, 0);
      const std::int64_t hi = std::min<std::int64_t>(band.last, static_cast<std::int64_t>(dayCount) - 1);
      const auto isFree = [&](const std::vector<bool>& row) {
        for (std::int64_t d = lo; d <= hi; ++d) {
          if (row[static_cast<std::size_t>(d)]) return false;
        }
        return true;
      };
      std::int64_t r = 0;
      while (r < rowCount() && !isFree(rows[static_cast<std::size_t>(r)])) ++r;
      if (beyondLimit(r)) {
        lane.hidden.push_back(taker.take(band));
        continue;
      }
      while (rowCount() <= r) rows.emplace_back(dayCount, false);
      for (std::int64_t d = lo; d <= hi; ++d) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(d)] = true;
      lane.bands.push_back(taker.take(band));
      lane.bands.back().row = r;
    } else {
      const std::span<AgendaBand* const> group(unit.members);
      const FlowPlan plan = planFlow(group, spec, EngineConfig::laneChipLines);
      const std::int64_t firstRow = rowCount();
      for (std::size_t i = 0; i < plan.lines.size(); ++i) {
        const std::int64_t row = firstRow + static_cast<std::int64_t>(i);
        if (beyondLimit(row)) {
          for (std::size_t j = i; j < plan.lines.size(); ++j) {
            for (const FlowPlan::Chip& chip : plan.lines[j]) lane.hidden.push_back(taker.take(*group[chip.band]));
          }
          for (std::size_t m : plan.more) lane.hidden.push_back(taker.take(*group[m]));
          break;
        }
        // A chip row takes the whole row.
        rows.emplace_back(dayCount, true);
        const bool lastLine = i + 1 == plan.lines.size();
        lane.chipRows.push_back(LaneChipRow{row, *unit.group, chipsOf(plan.lines[i], group, taker),
                                            lastLine ? bandsAt(plan.more, group, taker) : std::vector<AgendaBand>{}});
        if (tooMany()) return std::nullopt;
      }
    }
    if (tooMany()) return std::nullopt;
  }
  lane.rows = lane.hidden.empty() ? rowCount() : *maxRows + 1;
  return lane;
}

std::vector<AgendaBand*> pointersTo(std::vector<AgendaBand>& bands, bool withProjected) {
  std::vector<AgendaBand*> pointers;
  pointers.reserve(bands.size());
  for (AgendaBand& band : bands) {
    if (withProjected || !band.isProjected()) pointers.push_back(&band);
  }
  return pointers;
}

}  // namespace

Lane lane(std::vector<AgendaBand> bands, const LaneSpec& spec) {
  const std::vector<Unit> units = laneUnits(bands);
  // The first layout is kept only when it fits the wanted rows, so it stops as soon as it
  // does not; it copies what it places, and the layout within the limit moves the bands.
  if (std::optional<Lane> unlimited = layLane(units, spec, std::nullopt, spec.rows, Taker{false})) {
    return std::move(*unlimited);
  }
  return *layLane(units, spec, std::max<std::int64_t>(spec.rows - 1, 0), std::nullopt, Taker{true});
}

ChipFlow foldedLane(std::vector<AgendaBand> bands, const LaneSpec& spec) {
  return flowChips(pointersTo(bands, false), spec, 1, Taker{true});
}

ChipFlow chipFlow(std::vector<AgendaBand> bands, const LaneSpec& spec, std::int64_t lines) {
  return flowChips(pointersTo(bands, true), spec, lines, Taker{true});
}

std::int64_t laneRows(double height, double share, double rowHeight) {
  if (!(rowHeight > 0)) return EngineConfig::laneMinRows;
  const double fitting = std::floor(height * share / rowHeight);
  // 2^63: the first whole number beyond the 64-bit range.
  constexpr double limit = 9223372036854775808.0;
  if (!std::isfinite(fitting) || fitting >= limit || fitting < -limit) return EngineConfig::laneMinRows;
  return std::max(static_cast<std::int64_t>(fitting), EngineConfig::laneMinRows);
}

}  // namespace Engine
}  // namespace sorrelby
