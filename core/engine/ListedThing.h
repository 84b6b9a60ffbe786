#pragma once
// What the lists hand to the engine: one listed thing, and the statuses in
// which a thing's current cycle may be skipped.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"

namespace sorrelby {

// A fixed set of statuses, usable in constant expressions: the sets below are
// made at compile time, so reading them needs no lock and no first-use guard.
class StatusSet {
 public:
  constexpr StatusSet() noexcept = default;
  constexpr StatusSet(std::initializer_list<Status> statuses) noexcept {
    for (Status s : statuses) bits_ |= bit(s);
  }

  constexpr bool contains(Status status) const noexcept { return (bits_ & bit(status)) != 0; }
  constexpr bool empty() const noexcept { return bits_ == 0; }

  friend constexpr bool operator==(StatusSet, StatusSet) noexcept = default;

 private:
  static constexpr std::uint16_t bit(Status status) noexcept {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(status));
  }
  std::uint16_t bits_ = 0;
};

namespace Engine {

// The statuses in which a cycle may be skipped.
inline constexpr StatusSet skippableStatuses{Status::scheduled, Status::toBook, Status::toDo, Status::overdue};

// One thing as the lists and the agenda receive it: the tracker, its current cycle,
// and the occurrences that count (Engine::counting), in stored order.
struct ListedThing {
  // A done occurrence with its completion day: the day's number, and the occurrence's
  // position in `occurrences`.
  struct Completion {
    std::int64_t day = 0;
    std::size_t at = 0;
    // The occurrence's id in `completionIds`: where it starts, and its length.
    std::uint32_t idStart = 0;
    std::uint32_t idSize = 0;
    friend bool operator==(const Completion&, const Completion&) = default;
  };

  // Keeps the occurrences without the open ones that a done occurrence closes.
  ListedThing(Tracker tracker, Cycle cycle, std::vector<Occurrence> occurrences);

  // Keeps the occurrences that `keep` accepts, in their order, and makes the completions
  // again over them.
  template <class Keep>
  void keepOccurrences(Keep keep) {
    std::erase_if(occurrences, [&keep](const Occurrence& o) { return !keep(o); });
    occurrences.shrink_to_fit();
    makeCompletions();
  }

  // The id of a completion of this thing.
  std::string_view idOf(const Completion& completion) const noexcept {
    return std::string_view(completionIds).substr(completion.idStart, completion.idSize);
  }

  // The completions of the days after `after` up to `until` (day numbers): one run of
  // `completions`, found from its end, where the latest ones lie.
  std::span<const Completion> completedWithin(std::int64_t after, std::int64_t until) const noexcept {
    std::size_t end = completions.size();
    while (end > 0 && completions[end - 1].day > until) --end;
    std::size_t start = end;
    while (start > 0 && completions[start - 1].day > after) --start;
    return std::span<const Completion>(completions).subspan(start, end - start);
  }

  // What the lists read of every thing lies first, in a few lines: the completions, then
  // the cycle (whose listed fields come first), then the tracker.
  //
  // The done occurrences of `occurrences` that have a completion day, by day, those of one
  // day in their order: read side by side where every thing's completions are walked (the
  // done list) rather than through the records, and those of a span of days in one run.
  // Made by the constructor from the occurrences it keeps.
  std::vector<Completion> completions;
  // The ids of those occurrences side by side, in the completions' order, in one text: the
  // done list copies them from here (a run of completions' ids in one piece) rather than
  // from records all over memory.
  std::string completionIds;
  // The quick hashes (quickTextHash) of the tracker's person (personKey) and title, made by
  // the constructor: the list order finds equal texts by them. One that no longer matches
  // its text (a tracker edited in place) leaves the order as it is and only costs time.
  std::size_t personHash = 0;
  std::size_t titleHash = 0;
  Cycle cycle;
  Tracker tracker;
  std::vector<Occurrence> occurrences;

  friend bool operator==(const ListedThing&, const ListedThing&) = default;

 private:
  void makeCompletions();
};

}  // namespace Engine
}  // namespace sorrelby
