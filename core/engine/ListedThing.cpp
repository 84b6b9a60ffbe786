#include "core/engine/ListedThing.h"

#include <algorithm>
#include <utility>

#include "core/engine/Engine.h"

namespace sorrelby::Engine {

ListedThing::ListedThing(Tracker tracker_, Cycle cycle_, std::vector<Occurrence> occurrences_)
    : tracker(std::move(tracker_)), cycle(std::move(cycle_)) {
  // Most lists close nothing: they are kept as they came, without a copy.
  const bool closesAnother = std::any_of(occurrences_.begin(), occurrences_.end(),
                                         [](const Occurrence& o) { return o.isDone() && o.closes; });
  occurrences = closesAnother ? counting(occurrences_) : std::move(occurrences_);
  for (std::size_t i = 0; i < occurrences.size(); ++i) {
    const Occurrence& o = occurrences[i];
    if (o.isDone() && o.completedOn) completions.push_back({o.completedOn->dayNumber(), i});
  }
}

}  // namespace sorrelby::Engine
