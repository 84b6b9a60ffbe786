#pragma once
// The four tuning values of the journal, read from the "journal" object of the
// sync timing resource: when a deletion is held as a mass deletion, and when a
// snapshot is due.

#include <cstdint>

namespace sorrelby {

class JSONValue;

struct JournalSettings {
  // The least number of deleted lines that can count as a mass deletion.
  std::int64_t massDeletionLines = 0;
  // The least share of the account's lines that the deleted lines must reach.
  double massDeletionShare = 0;
  // Bytes appended before the first snapshot is due.
  std::int64_t snapshotAfterBytes = 0;
  // Share of the current snapshot's size appended before the next one is due.
  double snapshotAfterShare = 0;

  friend bool operator==(const JournalSettings&, const JournalSettings&) = default;
};

// {"massDeletionLines", "massDeletionShare", "snapshotAfterBytes",
// "snapshotAfterShare"}: all four required, the counts whole numbers, the shares
// numbers; other keys ignored. No defaults and no range checks: the values are
// used as they stand.
void fromJSON(const JSONValue& json, JournalSettings& out);

}  // namespace sorrelby
