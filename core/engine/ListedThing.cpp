#include "core/engine/ListedThing.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/engine/Engine.h"
#include "core/engine/ListOrderKeys.h"

namespace sorrelby::Engine {

ListedThing::ListedThing(Tracker tracker_, Cycle cycle_, std::vector<Occurrence> occurrences_)
    : personHash(quickTextHash(personKey(tracker_))),
      titleHash(quickTextHash(tracker_.title)),
      cycle(std::move(cycle_)),
      tracker(std::move(tracker_)) {
  // Most lists close nothing: they are kept as they came, without a copy.
  const bool closesAnother = std::any_of(occurrences_.begin(), occurrences_.end(),
                                         [](const Occurrence& o) { return o.isDone() && o.closes; });
  occurrences = closesAnother ? counting(occurrences_) : std::move(occurrences_);
  makeCompletions();
}

void ListedThing::makeCompletions() {
  // Made in room of their exact size: a thing is kept long after, and a trim leaves
  // fewer completions than the room the first making took.
  std::size_t count = 0;
  std::size_t idBytes = 0;
  for (const Occurrence& o : occurrences) {
    if (!o.isDone() || !o.completedOn) continue;
    ++count;
    idBytes += o.id.size();
  }
  if (idBytes > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("completion ids too long");
  std::vector<Completion> made;
  made.reserve(count);
  for (std::size_t i = 0; i < occurrences.size(); ++i) {
    const Occurrence& o = occurrences[i];
    if (!o.isDone() || !o.completedOn) continue;
    made.push_back({o.completedOn->dayNumber(), i, 0, static_cast<std::uint32_t>(o.id.size())});
  }
  // Histories are mostly stored in the order of their days: the sort then only checks.
  const auto byDay = [](const Completion& a, const Completion& b) { return a.day < b.day; };
  if (!std::is_sorted(made.begin(), made.end(), byDay)) std::stable_sort(made.begin(), made.end(), byDay);
  std::string ids;
  ids.reserve(idBytes);
  for (Completion& c : made) {
    c.idStart = static_cast<std::uint32_t>(ids.size());
    ids.append(occurrences[c.at].id);
  }
  completions = std::move(made);
  completionIds = std::move(ids);
}

}  // namespace sorrelby::Engine
