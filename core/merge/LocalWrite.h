#pragma once
// The last step of every local save: each record and tombstone the save wrote
// is moved, where needed, to sort after the earlier version of its key, so that
// the last-writer-wins merge keeps the local edit even against a peer whose
// clock runs ahead or a write made earlier in the same millisecond.

#include <optional>
#include <string>
#include <string_view>

#include "core/merge/RecordStamp.h"
#include "core/state/GlobalState.h"

namespace sorrelby::LocalWrite {

// The stamp one millisecond after `stamp`, or none when `stamp` is not a
// 24-character record stamp whose date and time read. The result always has
// the same form and sorts after `stamp`; none is also given where the step
// would leave the year 9999.
std::optional<std::string> nextStamp(std::string_view stamp);

// The stamp an entry written by the save (at, by) must carry instead of `at`,
// given the previous state's record pair and tombstone pair under its key:
// none when (at, by) already sorts after the later of the two, otherwise the
// step after that later stamp (none again when it is not a 24-character stamp).
std::optional<std::string> stampAfterLatest(std::string_view at, std::string_view by,
                                            std::optional<RecordStamp::Pair> previousRecord,
                                            std::optional<RecordStamp::Pair> previousTombstone);

// The edited state with every record and tombstone that carries exactly the
// save's stamp and device id, and differs from the previous state's entry,
// moved after the previous version of its key where that version is not
// earlier than (at, by). Nothing is added or removed; every other entry, the
// carried rows and the tombstones of other tables come back as they were.
GlobalState settle(const GlobalState& edited, const GlobalState& previous, const std::string& at,
                   const std::string& by);  // settle(_:previous:at:by:)

}  // namespace sorrelby::LocalWrite
