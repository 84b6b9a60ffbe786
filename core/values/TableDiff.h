#pragma once
// Walking two versions of one table side by side, in key order.

#include <string>
#include <string_view>

#include "core/values/CowTable.h"
#include "core/values/CowTableDiff.h"

namespace sorrelby::detail {

// The order of the rows of a table: by the composed (NFC) forms of the keys.
inline int compareTableKeys(std::string_view a, std::string_view b) {
  const std::string composedA = composedKeyIfDifferent(a);
  const std::string composedB = composedKeyIfDifferent(b);
  return (composedA.empty() ? a : std::string_view(composedA))
      .compare(composedB.empty() ? b : std::string_view(composedB));
}

// Calls changed(id, row) for each row of `newer` that `older` lacks or holds
// unequal, and gone(id) for each row of `older` that `newer` lacks, in key
// order. Subtrees and rows that the two versions share are skipped without a
// comparison (CowTableDiff.h), so a diff of a table against its lightly edited
// copy reads only the paths the edits went through.
template <class V, class Changed, class Gone>
void diffTables(const CowTable<V>& newer, const CowTable<V>& older, Changed&& changed, Gone&& gone) {
  diffCowTables(newer, older, changed, gone);
}

}  // namespace sorrelby::detail
