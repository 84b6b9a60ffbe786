#pragma once
// Every occurrence and every own event of a state, in table order: the lists the
// booking-event rules take.

#include <vector>

#include "core/state/GlobalState.h"

namespace sorrelby {

inline std::vector<Occurrence> occurrencesOf(const GlobalState& state) {
  std::vector<Occurrence> result;
  result.reserve(state.occurrences.size());
  for (const auto& [id, record] : state.occurrences) result.push_back(record.value.occurrence);
  return result;
}

inline std::vector<Event> eventsOf(const GlobalState& state) {
  std::vector<Event> result;
  result.reserve(state.events.size());
  for (const auto& [id, record] : state.events) result.push_back(record.value);
  return result;
}

}  // namespace sorrelby
