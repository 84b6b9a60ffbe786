#pragma once
// The most common record lines of a book (occurrences, events and trackers, as
// the canonical writer writes them) read straight from their text into the typed
// record, with no JSON tree between.
//
// The direct reading takes a narrow form only: an object of the record's own
// members, each once, texts without \u escapes, no null, numbers only as plain
// integers of up to fifteen digits. It gives up
// on anything else (and on every bad line), leaving the line to the reading
// through the tree, which reads what it reads and refuses what it refuses. Where
// it gives a record, that is exactly the record the tree's reading gives: same
// values, same stamps, nothing unknown.

#include <optional>
#include <string_view>

#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/state/Event.h"
#include "core/state/Stamped.h"
#include "core/state/TrackerRecords.h"

namespace sorrelby::detail {

// A record line read directly. Its texts that rows repeat (the stamps, an
// occurrence's tracker id) are views of the line's text, so that the reader
// holds them once.
template <class T>
struct DirectLine {
  T value{};
  // Occurrences only: the tracker the occurrence belongs to.
  std::string_view trackerId;
  std::string_view updatedAt;
  std::string_view updatedBy;
};

// False where the line is left to the tree's reading; `out` then holds no meaning.
bool readOccurrenceLine(std::string_view text, DirectLine<Occurrence>& out);
bool readEventLine(std::string_view text, DirectLine<Event>& out);
bool readTrackerLine(std::string_view text, DirectLine<Tracker>& out);

// The stamped records of the direct readings, or none where they give up.
std::optional<Stamped<OccurrenceRecord>> directOccurrenceRecord(std::string_view text);
std::optional<Stamped<Event>> directEvent(std::string_view text);
std::optional<Stamped<Tracker>> directTracker(std::string_view text);

}  // namespace sorrelby::detail
