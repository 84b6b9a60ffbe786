#pragma once
// Walking two versions of one table side by side, in key order.

#include <string>
#include <string_view>

#include "core/values/CowTable.h"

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
// order. Tables and rows that the two versions share are skipped without a
// comparison, so a diff of a table against its lightly edited copy is a walk
// of pointer tests.
template <class V, class Changed, class Gone>
void diffTables(const CowTable<V>& newer, const CowTable<V>& older, Changed&& changed, Gone&& gone) {
  if (newer.sharesRowsWith(older)) return;
  auto i = newer.begin();
  auto j = older.begin();
  const auto iEnd = newer.end();
  const auto jEnd = older.end();
  while (i != iEnd || j != jEnd) {
    if (i != iEnd && j != jEnd && &*i == &*j) {  // a row both versions share
      ++i;
      ++j;
      continue;
    }
    const int order = i == iEnd ? 1 : j == jEnd ? -1 : compareTableKeys(i->first, j->first);
    if (order < 0) {
      changed(i->first, i->second);
      ++i;
    } else if (order > 0) {
      gone(j->first);
      ++j;
    } else {
      if (!(i->second == j->second)) changed(i->first, i->second);
      ++i;
      ++j;
    }
  }
}

}  // namespace sorrelby::detail
