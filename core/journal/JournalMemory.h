#pragma once
// Where this device stands in the backup journal, carried from one journal pass
// to the next. A plain value: construction, equality and JSON coding.

#include <cstdint>
#include <set>

#include "core/state/GlobalState.h"

namespace sorrelby {

class JSONValue;

struct JournalMemory {
  // The journal epoch this memory belongs to; 0 until the device has followed one.
  std::int64_t epoch = 0;
  // Sequence number of the last journal entry dealt with (applied, voided or stepped over).
  std::int64_t cursor = 0;
  // Sequence number of the snapshot the account was last loaded from; 0 for none.
  std::int64_t base = 0;
  // The highest batch version applied since `base`, or the loaded snapshot's version.
  std::int64_t version = 1;
  // Sequence numbers found voided while reading, never applied.
  std::set<std::int64_t> skipped;
  // The book as the journal holds it.
  GlobalState account;

  friend bool operator==(const JournalMemory&, const JournalMemory&) = default;
};

// {"epoch", "cursor", "base", "version", "skipped", "account"}; "skipped" in
// ascending order. Reading requires all six keys, ignores any other key and
// collapses repeated skipped numbers; integers must be whole and within 64 bits.
JSONValue toJSON(const JournalMemory& memory);
void fromJSON(const JSONValue& json, JournalMemory& out);

}  // namespace sorrelby
