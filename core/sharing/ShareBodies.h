#pragma once
// The share service's answers: the account's shares, the receipt of a card, and the
// news of completions recorded on shared cards. Keys are the field names, unknown keys
// ignored, every key required. A share link is also written: the share memory keeps them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/sharing/ShareCompletion.h"

namespace sorrelby {

class JSONValue;

// One share of the account: a link that shows one thing's card to one recipient.
struct SharedLink {
  // The id in the path "shares/" + id.
  std::string id;
  std::string thingId;
  // For whom it was shared, as the user wrote it.
  std::string recipient;
  std::string url;
  std::string createdAt;

  friend bool operator==(const SharedLink&, const SharedLink&) = default;
};
// Exactly the five keys.
JSONValue toJSON(const SharedLink& link);
void fromJSON(const JSONValue& json, SharedLink& out);

// The answer to a card written.
struct CardReceipt {
  bool stored = false;
  // The written time the service holds for the card.
  std::string writtenAt;

  friend bool operator==(const CardReceipt&, const CardReceipt&) = default;
};
void fromJSON(const JSONValue& json, CardReceipt& out);

// Completions recorded after a news position, in the service's order, and the
// position the answer reaches: the one to ask after next time. Completions are
// written by other people: one that does not read is passed over and counted,
// so that it never holds the position, and the others, back.
struct ShareNews {
  std::vector<ShareCompletion> completions;
  std::int64_t last = 0;
  // Items of "completions" that did not read as a completion.
  std::int64_t unreadable = 0;

  friend bool operator==(const ShareNews&, const ShareNews&) = default;
};
// "completions" (an array) and "last" are required; an item of the array that
// does not read is counted in `unreadable`.
void fromJSON(const JSONValue& json, ShareNews& out);

}  // namespace sorrelby
