#pragma once
// The cycle computation: from one thing, today and now, its current cycle.
// Pure and deterministic; every function may run on any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/EngineError.h"
#include "core/engine/EngineInput.h"
#include "core/engine/ListedThing.h"
#include "core/engine/Occurrence.h"
#include "core/engine/OccurrenceBrief.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"
#include "core/values/MonthDay.h"

namespace sorrelby::Engine {

// The days the computation works with, those of four-digit years: a stored span that puts a
// day of the plan beyond them fails the thing, and the layout leaves such a day out.
inline constexpr CalendarDate firstComputableDay{-719162};  // 0001-01-01
inline constexpr CalendarDate lastComputableDay{2932896};   // 9999-12-31
constexpr bool isComputable(CalendarDate day) noexcept {
  return day >= firstComputableDay && day <= lastComputableDay;
}

// The anchor key under which a thing that is not an anchor thing keeps the first due day given for it.
inline constexpr std::string_view dueAnchorKey = "due";

// The thing's current cycle. Throws EngineError::openOccurrenceExists when more than one
// counted occurrence is open, and EngineError::invalidState when the thing's stored
// numbers or spans are too large to compute with: a day sum overflows, or a day of the
// plan falls outside the years 1 to 9999. Either fails this thing only.
Cycle computeCycle(const EngineInput& input);

// One thing read in place, as a listing reads it off the state: its occurrences given by
// their briefs, in the order an EngineInput would hold them. The tracker, the anchor days,
// the briefs' records and the tally are only referred to.
struct InPlaceInput {
  CalendarDate today;
  const Tracker& tracker;
  std::span<const OccurrenceBrief> occurrences;
  const AnchorDays& anchors;
  std::optional<LocalDateTime> now;
  // tally(occurrences), when the caller keeps it; else it is gathered from the briefs.
  const BriefTally* tally = nullptr;
};

// What the computation gathers first from these briefs.
BriefTally tally(std::span<const OccurrenceBrief> briefs);

// The cycle computeCycle gives for the EngineInput of the same thing, byte for byte, and
// failing as it does; of each occurrence it reads the brief, and the open one's record.
Cycle computeCycle(const InPlaceInput& input);

// Asks for the memory that the computation of `input` reads, without waiting for it: with
// `far`, what the input refers to (the tracker, the briefs); otherwise what those refer to
// (the tracker id's text, the open occurrence's record), which reads the tracker and the
// briefs themselves. Harmless either way: only a hint to the processor.
void prefetch(const InPlaceInput& input, bool far) noexcept;

// The cycle of a thing as a value that becomes it: an optional's emplace builds the
// cycle in its own room from this, where a cycle handed over would be moved in.
struct ComputedCycle {
  const InPlaceInput& input;
  operator Cycle() const { return computeCycle(input); }
};

// The cycles of many things, in turn, each as computeCycle(inputs[i]) answers: onCycle(i,
// cycle) for each that computes, onFailure(i, error) for each that fails. A listing's
// trackers and records lie all over memory, and one thing's computation mostly waits on
// it: the memory of each thing is asked for some things ahead, so that the waits overlap.
template <class OnCycle, class OnFailure>
void computeCycles(std::span<const InPlaceInput> inputs, OnCycle&& onCycle, OnFailure&& onFailure) {
  constexpr std::size_t near = 4, far = 8;
  const std::size_t n = inputs.size();
  for (std::size_t i = 0; i < n && i < far; ++i) prefetch(inputs[i], true);
  for (std::size_t i = 0; i < n && i < near; ++i) prefetch(inputs[i], false);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + far < n) prefetch(inputs[i + far], true);
    if (i + near < n) prefetch(inputs[i + near], false);
    std::optional<Cycle> cycle;
    try {
      // Computed straight into its place, not moved there.
      cycle.emplace(ComputedCycle{inputs[i]});
    } catch (const EngineError& error) {
      onFailure(i, error);
      continue;
    }
    onCycle(i, std::move(*cycle));
  }
}

// The cycle that follows the open booked appointment (passed or not), or none when
// there is no such appointment or the thing then ends. Fails as computeCycle.
std::optional<Cycle> next(const EngineInput& input);

// The occurrences without the open ones that a done occurrence `closes`.
std::vector<Occurrence> counting(std::span<const Occurrence> occurrences);
// The same over occurrences read in place: the ones that count, in their order.
std::vector<const Occurrence*> counting(std::span<const Occurrence* const> occurrences);

// Whether the occurrence's appointment has passed: with a readable time and a moment,
// from the minute after it; otherwise once its day is over.
bool isPast(const Occurrence& occurrence, CalendarDate today, const std::optional<LocalDateTime>& now);

// The position of the first open occurrence whose appointment has passed.
std::optional<std::size_t> passedAppointmentIndex(const EngineInput& input);

// The occurrence closed as done on its appointment day (with the anchor day for an anchor thing).
Occurrence closingPassedAppointment(const Occurrence& occurrence, const EngineInput& input);

// Days before the due day at which a cycle's window opens: the tracker's own, or the usual
// wait plus a margin, within 0...EngineConfig::leadTimeMaxDays. A wait or interval too long
// to count with throws EngineError::invalidState.
std::int64_t leadTimeDays(const Tracker& tracker);

// The latest completion of a done occurrence or due day of a skipped one.
std::optional<CalendarDate> lastClosingDay(std::span<const Occurrence> occurrences);

// The season (first and last day) that the current cycle belongs to: the first one,
// starting from last year's, that is neither done nor over. Throws EngineError::invalidState
// when the season lies beyond the years 1 to 9999.
std::pair<CalendarDate, CalendarDate> seasonWindow(MonthDay start, MonthDay end,
                                                   std::span<const Occurrence> occurrences, CalendarDate today);

// One thing with its cycle, as the lists order them.
using TrackerAndCycle = std::pair<Tracker, Cycle>;

// Whether a comes before b in the lists: bookmarked first, then by urgency (absent as later),
// due day (absent last), person (contactId, else groupId, else empty) and title.
bool thingOrder(const Tracker& aTracker, const Cycle& aCycle, const Tracker& bTracker, const Cycle& bCycle);

// The pairs in list order; pairs that thingOrder leaves unordered keep their input order.
std::vector<TrackerAndCycle> sortedForList(std::vector<TrackerAndCycle> pairs);

// The same order over positions: the indexes of `things` in list order, each thing keyed
// once and nothing copied.
std::vector<std::size_t> listOrder(std::span<const ListedThing> things);

}  // namespace sorrelby::Engine
