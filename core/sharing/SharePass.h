#pragma once
// The program's side of the share service. One pass reads the completions recorded
// since the last pass and turns them into records of the user's state, lists the
// account's shares, and uploads the card of every shared thing whose card changed;
// ending a share deletes it, reading and importing the news the service holds back
// first. Both keep no state: they take a share memory and return a report holding the
// new one. Synchronous, for a worker thread, with a stop token.
//
// Completions are written by other people. Before anything is imported, a completion
// is left out (of the records and of the completions reported done) when its id names
// an occurrence, an event or a tombstone of the user's state that the share import did
// not write (it would overwrite, delete or bring back the user's own record), when its
// recordedAt or cancelledAt does not read as an internet date-time, or when one of them
// lies more than maxStampLead after `now` (it would win every later edit of its record).
// A thing whose card cannot be built is passed over, its stored digest kept, so that
// one broken thing never stops the news and the other cards.

#include <chrono>
#include <cstdint>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

#include "core/cloud/CloudClient.h"
#include "core/sharing/ShareBodies.h"
#include "core/sharing/ShareCard.h"
#include "core/sharing/ShareCompletion.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

// What the passes remember between runs.
struct ShareMemory {
  // The news position read up to.
  std::int64_t cursor = 0;
  // Thing id -> the digest of the card last uploaded.
  std::map<std::string, std::string> published;
  // The account's shares as last listed, and those made here since.
  std::vector<SharedLink> links;

  // Cursor 0, no digests, no links.
  static ShareMemory empty() { return {}; }

  friend bool operator==(const ShareMemory&, const ShareMemory&) = default;
};

// {"cursor": integer, "published": {thing id: digest}, "links": [SharedLink]}, all required.
JSONValue toJSON(const ShareMemory& memory);
void fromJSON(const JSONValue& json, ShareMemory& out);

// What a pass gives back.
struct ShareReport {
  // The records made from the completions read (an empty state when none).
  GlobalState imported;
  // The completions read that are no cancellations, in the order received.
  std::vector<ShareCompletion> done;
  // The things whose cards were uploaded, in upload order.
  std::vector<std::string> published;
  // The memory to keep.
  ShareMemory memory;
  // Completions of the news read that did not read or were left out (see above).
  std::int64_t passedOver = 0;
};

class SharePass {
 public:
  // How far after `now` a completion's time may lie.
  static constexpr std::chrono::milliseconds maxStampLead = std::chrono::hours(24);
  // How many times stopSharing asks for the deletion while the service holds news back.
  static constexpr int deletionAttempts = 3;

  explicit SharePass(CloudClient client) : client_(std::move(client)) {}

  const CloudClient& client() const noexcept { return client_; }

  // One pass over the user's `state`, from `memory`. `now` is the stamp written into
  // uploaded cards (the current time with the clock offset); `labels` holds the labels
  // of every thing that may have a card. Throws the first CloudError it cannot handle
  // (an upload answered "share_not_found" passes that thing over); nothing of a failed
  // pass is kept.
  ShareReport run(const GlobalState& state, const ShareMemory& memory, CalendarDate today, const std::string& now,
                  const std::map<std::string, ShareCardLabels>& labels, std::stop_token stop = {}) const;

  // Ends the share `shareId`. While the service answers "share_has_news", reads and
  // imports that news and asks again, deletionAttempts times in all. `now` bounds the
  // completions' times as in run. The report's links lose every link of that id.
  ShareReport stopSharing(const std::string& shareId, const ShareMemory& memory, const GlobalState& state,
                          const std::string& now, std::stop_token stop = {}) const;

  // The completions that may be imported into `state`, in order (see above).
  static std::vector<ShareCompletion> acceptable(const std::vector<ShareCompletion>& completions,
                                                 const GlobalState& state, const std::string& now);

 private:
  CloudClient client_;
};

}  // namespace sorrelby
