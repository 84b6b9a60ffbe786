#pragma once
// Every tracker of a state with its occurrences, as a listing reads them: the trackers
// table and the index of occurrences by tracker walked side by side, each tracker's
// occurrences read in place (with their briefs), nothing copied.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/Tracker.h"
#include "core/state/GlobalState.h"
#include "core/state/Stamped.h"
#include "core/state/TableWalk.h"
#include "core/state/TrackerIndex.h"

namespace sorrelby {

namespace detail {

using ThingRun = std::pair<std::string_view, OccurrenceIndex::Range>;

// The buffer of the last walk on this thread, kept empty for the next: a listing walks
// every thing on each change, and a buffer of that size allocated and freed on each walk
// (freeing a large block sweeps the allocator's free lists) was a good part of the walk.
inline std::vector<ThingRun>& spareThingRuns() {
  static thread_local std::vector<ThingRun> spare;
  return spare;
}

// Whether a and b are the same text, compared in place (the walk's one comparison of
// most trackers, which the library's comparison makes through a call of its own).
inline bool sameText(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace detail

// Calls f(tracker, occurrences) for every tracker row of `state`, in the table's order,
// with the occurrences that name the row's id exactly (state.occurrenceRangeOf(id)).
template <class F>
void forEachThing(const GlobalState& state, F&& f) {
  using Run = detail::ThingRun;
  // Taken, not shared: a walk inside f gets a buffer of its own.
  std::vector<Run> runs = std::move(detail::spareThingRuns());
  runs.clear();
  // Most often one run per tracker.
  runs.reserve(state.trackers.size());
  state.occurrences.index().forEachTracker(
      [&runs](std::string_view trackerId, const OccurrenceIndex::Range& range) { runs.emplace_back(trackerId, range); });
  // The index comes in the order of the composed ids, the trackers in that of their keys:
  // for ids of plain text both are the order of the ids, and one cursor moving forward
  // finds every tracker's run, most often right at the cursor. Each tracker's run is the
  // one of exactly its id (the runs' ids are distinct), whichever way it is found.
  const auto byId = [](const Run& a, const Run& b) { return a.first < b.first; };
  // The runs are checked for their order (and sorted if need be) when a tracker is first
  // not at the cursor, the cursor then found again.
  bool ordered = false;
  std::size_t next = 0;
  std::string_view previous;
  walkAhead(state.trackers, [&](const std::string& id, const Stamped<Tracker>& row) {
    if (next < runs.size() && detail::sameText(runs[next].first, id)) {
      previous = id;
      f(row.value, runs[next++].second);
      return;
    }
    const auto runsFrom = [&runs, &byId](std::string_view trackerId) {
      return static_cast<std::size_t>(std::lower_bound(runs.begin(), runs.end(), Run(trackerId, {}), byId) -
                                      runs.begin());
    };
    if (!ordered) {
      ordered = true;
      if (!std::is_sorted(runs.begin(), runs.end(), byId)) std::stable_sort(runs.begin(), runs.end(), byId);
      next = runsFrom(id);
    } else if (id < previous) {
      // A tracker id before the one asked last (the two orders differ): the cursor goes back.
      next = runsFrom(id);
    }
    previous = id;
    // Each run's id is compared with the tracker's once.
    int order = 1;
    while (next < runs.size() && (order = runs[next].first.compare(id)) < 0) ++next;
    const bool found = next < runs.size() && order == 0;
    f(row.value, found ? runs[next].second : OccurrenceIndex::Range());
  });
  runs.clear();
  detail::spareThingRuns() = std::move(runs);
}

}  // namespace sorrelby
