#pragma once
// When the sync driver syncs, retries and gives up waiting, read from the required
// resource "sync.json"; and the journal settings it hands to every journal pass.
// All durations are whole seconds.

#include <cstdint>
#include <vector>

#include "core/journal/JournalSettings.h"

namespace sorrelby {

class JSONValue;
class ResourceBundle;

struct SyncTiming {
  // The change timer after a local edit.
  struct AfterChange {
    // A run starts once edits have been quiet this long...
    std::int64_t quietSeconds = 0;
    // ... but no later than this long after the first unsent edit.
    std::int64_t maxSeconds = 0;

    friend bool operator==(const AfterChange&, const AfterChange&) = default;
  };

  AfterChange afterChange;
  // On return to the foreground: the least age of the last account read, and of the
  // last successful run, before each is done again.
  std::int64_t foregroundAfterSeconds = 0;
  // The interval of the background wake-up that asks for a run.
  std::int64_t backgroundEverySeconds = 0;
  // The waits before retrying after failed runs, by the number of failures in a row
  // (the last one for every failure past the end). Read as written, even when empty:
  // the shipped file must hold at least one.
  std::vector<std::int64_t> retrySeconds;
  // The longest time quitting waits for a last run.
  std::int64_t quitWaitSeconds = 0;
  // How long a series of failing runs lasts before it counts as stalled.
  std::int64_t stalledAfterSeconds = 0;
  // Handed unchanged to the journal pass.
  JournalSettings journal;

  friend bool operator==(const SyncTiming&, const SyncTiming&) = default;

  // Reads "sync.json" of the bundle: every key required, the counts and durations
  // JSON integers (1.5 or "5" refused), other keys ignored; no range is checked.
  // Throws ResourceFault.
  static SyncTiming load(const ResourceBundle& bundle);
  // The one value of the process, from the main bundle; a fault stops the program.
  static const SyncTiming& shared();
};

void fromJSON(const JSONValue& json, SyncTiming::AfterChange& out);
void fromJSON(const JSONValue& json, SyncTiming& out);

}  // namespace sorrelby
