#pragma once
// A book of many things as years of use leave it, written through the program's own
// store: each thing done 19 times over the years before, its next one open.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "Sorrelby/store/BookDatabase.h"
#include "bench/Ids.h"
#include "core/state/GlobalState.h"

namespace sorrelby::bench {

inline constexpr int generatedOccurrencesPerThing = 20;

inline GlobalState generatedBookState(int thingCount) {
  GlobalState state;
  std::mt19937_64 random(89);
  const std::string when = "2026-01-02T10:00:00.000Z";
  const int today = static_cast<int>(std::chrono::duration_cast<std::chrono::days>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count());
  for (int t = 0; t < thingCount; ++t) {
    Tracker tracker;
    tracker.id = uuidLike(random, "tracker-");
    tracker.title = "Contrôle technique n°" + std::to_string(t);
    tracker.category = "car";
    tracker.startDate = CalendarDate(today - 20 * 365 + t % 365);
    state.trackers.set(tracker.id, Stamped<Tracker>(tracker, when, "mac-1a2b3c4d"));
    for (int k = 0; k < generatedOccurrencesPerThing; ++k) {
      OccurrenceRecord record;
      record.trackerId = tracker.id;
      record.occurrence.id = uuidLike(random, "occurrence-");
      record.occurrence.dueDate = CalendarDate(today - (generatedOccurrencesPerThing - 1 - k) * 365 + t % 365);
      if (k + 1 < generatedOccurrencesPerThing) {
        record.occurrence.outcome = Outcome::done;
        record.occurrence.completedOn = record.occurrence.dueDate;
      }
      state.occurrences.set(record.occurrence.id, Stamped<OccurrenceRecord>(record, when, "mac-1a2b3c4d"));
    }
  }
  return state;
}

// Writes that book of `thingCount` things into `file`.
inline void writeGeneratedBook(const std::filesystem::path& file, int thingCount) {
  BookDatabase book(file);
  if (book.writeBook(generatedBookState(thingCount))) throw std::runtime_error("the book could not be written");
}

}  // namespace sorrelby::bench
