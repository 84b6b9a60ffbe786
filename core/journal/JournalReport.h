#pragma once
// The result of one journal pass: the device's new state and journal memory,
// what was read and sent, what happened, a held mass deletion, and the
// service's date. Built only for a pass that succeeded as a whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/journal/JournalMemory.h"
#include "core/journal/MassDeletion.h"
#include "core/state/GlobalState.h"
#include "core/values/Instant.h"

namespace sorrelby {

struct JournalReport {
  // The device's state after everything read, caught up and merged.
  GlobalState state;
  // The memory after the pass; stored by the caller.
  JournalMemory memory;
  // Batches applied.
  std::int64_t read = 0;
  // Lines sent (records, tombstones and carried rows).
  std::int64_t sent = 0;
  // Batches appended.
  std::int64_t sentBatches = 0;
  bool loadedSnapshot = false;
  bool wroteSnapshot = false;
  // The account held lines the state lacked and was merged into it.
  bool caughtUp = false;
  // The reading started over from scratch after having read before.
  bool rebuilt = false;
  // A batch or snapshot of a newer format stopped the pass.
  bool needsUpdate = false;
  // A snapshot was due but came out larger than the service takes: it was not
  // written, and the journal is not trimmed while the account stays this large.
  bool snapshotTooLarge = false;
  // Nothing was sent: the journal since its last snapshot is past
  // JournalPass::maxJournalShare snapshots' worth of bytes, and grows no further
  // while no snapshot can trim it. What the state holds is sent once one can.
  bool journalFull = false;
  // The deletion held for the user's answer; nothing was read or sent.
  std::optional<MassDeletion> massDeletion;
  // Line keys of the rows left out of the batches and snapshot read, beyond
  // LineBounds; in the order read, a key repeated where several sent it.
  std::vector<std::string> refusedRows;
  // Line keys of this device's own lines beyond LineBounds, in key order: kept
  // in its state but never sent, since every reader of the journal refuses
  // them. Listed again by each pass while the lines stay so large.
  std::vector<std::string> keptLocal;
  // The service's date of the journal listing, when it gave one.
  std::optional<Instant> serverDate;

  // A pass's starting report: its state and memory, nothing counted or flagged.
  JournalReport(GlobalState start, JournalMemory startMemory)
      : state(std::move(start)), memory(std::move(startMemory)) {}
};

}  // namespace sorrelby
