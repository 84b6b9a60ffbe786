#include "Sorrelby/model/WeekGrid.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace sorrelby::WeekGrid {

BandSplit splitBands(const std::vector<Band>& bands, std::int64_t limit) {
  std::vector<AgendaBand> sources;
  sources.reserve(bands.size());
  // Bands of one span have distinct ids; repeated ids are handed back in their order.
  std::map<std::string, std::vector<const Band*>> byId;
  for (const Band& band : bands) {
    sources.push_back(band.band);
    byId[band.id()].push_back(&band);
  }
  const sorrelby::BandSplit split = Engine::splitBands(std::move(sources), limit);
  const auto drawn = [&](const AgendaBand& source) {
    const std::string id = source.id();
    std::vector<const Band*>& candidates = byId[id];
    // Among bands of one id, the one with the same place and row.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i] != nullptr && candidates[i]->band == source) {
        Band band = *candidates[i];
        candidates[i] = nullptr;
        return band;
      }
    }
    return Band{source, {}, {}, {}, false};
  };
  BandSplit result;
  result.rows = split.rows;
  result.shown.reserve(split.shown.size());
  for (const AgendaBand& band : split.shown) result.shown.push_back(drawn(band));
  result.hidden.reserve(split.hidden.size());
  for (const AgendaBand& band : split.hidden) result.hidden.push_back(drawn(band));
  return result;
}

std::vector<Column> timedColumns(const std::vector<Block>& blocks) {
  const std::size_t count = blocks.size();
  std::vector<Column> columns(count);
  if (count == 0) return columns;
  const auto endOf = [&blocks](std::size_t i) {
    return std::max(blocks[i].end.minutes, blocks[i].start.minutes + 1);
  };
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (blocks[a].start.minutes != blocks[b].start.minutes) return blocks[a].start.minutes < blocks[b].start.minutes;
    return endOf(a) > endOf(b);
  });

  // One group at a time: the ends of its columns, and its members.
  std::vector<std::int64_t> columnEnds;
  std::vector<std::size_t> members;
  std::int64_t groupEnd = 0;
  const auto closeGroup = [&] {
    for (std::size_t member : members) columns[member].columns = static_cast<std::int64_t>(columnEnds.size());
    columnEnds.clear();
    members.clear();
  };
  for (std::size_t index : order) {
    const std::int64_t start = blocks[index].start.minutes;
    const std::int64_t end = endOf(index);
    if (!members.empty() && start >= groupEnd) closeGroup();
    std::size_t column = 0;
    while (column < columnEnds.size() && columnEnds[column] > start) ++column;
    if (column == columnEnds.size()) {
      columnEnds.push_back(end);
    } else {
      columnEnds[column] = end;
    }
    columns[index].column = static_cast<std::int64_t>(column);
    groupEnd = members.empty() ? end : std::max(groupEnd, end);
    members.push_back(index);
  }
  closeGroup();
  return columns;
}

}  // namespace sorrelby::WeekGrid
