#pragma once
// The readers of a saved day from the backup service, one per store: the device
// files kept for that day, or the journal's snapshot and batches of that day.
// Each returns the whole day or throws: the CloudError of the request that
// failed as the client raises it, or Restore::DayFailure for a file or batch
// that does not read (the failing file is never skipped). They keep nothing
// between calls and send their requests one after another. Synchronous, for a
// worker thread.

#include <cstdint>
#include <optional>
#include <stop_token>

#include "core/cloud/CloudFiles.h"
#include "core/cloud/CloudJournal.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

// CloudFiles.dayState(_:): the merge of the device files the service lists for
// `day`, in the listed order; none when it lists no file. An entry of source
// "file" (exactly) is the device's current file, read from the file store; any
// other is a kept copy, read from "versions/" + device id + "/" + day + ".bin".
// Both are read as the device file "devices/" + device id + ".bin": a file of a
// newer version fails with newerFormat, any other set-aside with unreadable.
std::optional<GlobalState> dayState(const CloudFiles& files, CalendarDate day, std::stop_token stop = {});

// CloudJournal.dayState(_:readsVersion:): the journal day of `day` read by
// Restore::dayState(day, readsVersion).
std::optional<GlobalState> dayState(const CloudJournal& journal, CalendarDate day, std::int64_t readsVersion,
                                    std::stop_token stop = {});

}  // namespace sorrelby
