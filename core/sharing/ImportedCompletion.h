#pragma once
// Completions that recipients of shared things recorded, as records of the sharer's
// state: a done occurrence of the thing and a whole-day event on the day for each
// completion, the tombstones of both for a cancellation. Everything is stamped with
// the completion's own time and the writer "share", so the merge decides between them
// and the sharer's edits like between the writes of any two devices.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/sharing/ShareCompletion.h"
#include "core/state/Event.h"
#include "core/state/GlobalState.h"
#include "core/state/Stamped.h"
#include "core/state/TrackerRecords.h"

namespace sorrelby {

class JSONValue;

// The occurrence record of one completion, or its tombstone for a cancellation.
struct ImportedCompletion {
  // The completion's id.
  std::string key;
  std::optional<Stamped<OccurrenceRecord>> record;
  std::optional<Tombstone> tombstone;

  // ImportedCompletion.init(completion): the done occurrence (id, eventId = the
  // completion's id; done on its day by its doer; closing what it closes), stamped
  // with the normalised recordedAt, or the tombstone of the normalised cancelledAt.
  static ImportedCompletion of(const ShareCompletion& completion);

  friend bool operator==(const ImportedCompletion&, const ImportedCompletion&) = default;
};

// {"key", "record", "tombstone"}, the last two left out when absent.
JSONValue toJSON(const ImportedCompletion& imported);
void fromJSON(const JSONValue& json, ImportedCompletion& out);

namespace Sharing {

// The event of a completion that is no cancellation: whole-day on its day under its id,
// titled with the thing's title, stamped with the normalised recordedAt by "share".
Stamped<Event> completionEvent(const ShareCompletion& completion, std::string title);

// The tombstone that a cancellation leaves: its normalised cancelledAt, by "share".
// Only for a completion that has cancelledAt.
Tombstone cancellationTombstone(const ShareCompletion& completion);

// A state holding only the records and tombstones of the completions, in list order (a
// later completion with the same id replaces an earlier one's entries). The event of a
// completion is made only for a thing named in `titles`.
GlobalState importCompletions(const std::vector<ShareCompletion>& completions,
                              const std::map<std::string, std::string>& titles);

// Thing id -> title, for every thing of the state whatever its state.
std::map<std::string, std::string> titlesById(const GlobalState& state);

}  // namespace Sharing
}  // namespace sorrelby
