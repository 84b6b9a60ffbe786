#pragma once
// A walk of a table's rows in key order that asks for the rows some places ahead. A
// table's rows, and their keys' texts, lie all over memory: a walk that reads each row
// only when it gets there waits on memory at every row, where one that asks ahead
// overlaps the waits.

#include <cstddef>

namespace sorrelby {

// Calls f(key, value) for every row of `table` (a CowTable), in its order.
template <class Table, class F>
void walkAhead(const Table& table, F&& f) {
  // Rows `far` places ahead are asked for; `near` places ahead, the rows are read (they
  // have come by then) and their keys' texts asked for.
  constexpr std::size_t near = 8, far = 16;
  // Counted rather than compared with the end: a table's iterators are paths down its tree.
  const std::size_t n = table.size();
  auto at = table.begin(), nearAt = at, farAt = at;
  for (std::size_t i = 0; i < far && i < n; ++i, ++farAt) __builtin_prefetch(&*farAt);
  for (std::size_t i = 0; i < near && i < n; ++i, ++nearAt) __builtin_prefetch(nearAt->first.data());
  for (std::size_t i = 0; i < n; ++i, ++at) {
    if (i + far < n) {
      __builtin_prefetch(&*farAt);
      ++farAt;
    }
    if (i + near < n) {
      __builtin_prefetch(nearAt->first.data());
      ++nearAt;
    }
    f(at->first, at->second);
  }
}

}  // namespace sorrelby
