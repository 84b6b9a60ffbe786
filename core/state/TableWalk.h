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
  const auto end = table.end();
  auto nearAt = table.begin(), farAt = table.begin();
  for (std::size_t i = 0; i < far && farAt != end; ++i, ++farAt) __builtin_prefetch(&*farAt);
  for (std::size_t i = 0; i < near && nearAt != end; ++i, ++nearAt) __builtin_prefetch(nearAt->first.data());
  for (auto at = table.begin(); at != end; ++at) {
    if (farAt != end) {
      __builtin_prefetch(&*farAt);
      ++farAt;
    }
    if (nearAt != end) {
      __builtin_prefetch(nearAt->first.data());
      ++nearAt;
    }
    f(at->first, at->second);
  }
}

}  // namespace sorrelby
