#pragma once
// The rows in which two versions of one table differ, found without walking what
// they share.
//
// Two versions of a table (one an edited copy of the other) share every subtree
// that no edit went through: an edit of k rows builds new nodes along k paths and
// keeps the rest. The walk below goes down both trees side by side and passes over
// a subtree as soon as both sides hold the very same one, so it reads the k paths
// and what lies beside them, about k log n nodes, not the n rows; within a leaf
// both hold copies of, the rows they share are passed over without a visit. Two tables that
// share nothing are walked row by row, as a plain side-by-side walk would.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/values/CowTable.h"

namespace sorrelby {
namespace detail {

template <class V>
struct CowTableNodes {
  using Table = CowTable<V>;
  using Node = typename Table::Node;
  using Row = typename Table::value_type;

  // What is left of one table to walk, next first: whole subtrees, and single rows
  // of leaves already opened.
  class Cursor {
   public:
    explicit Cursor(const Table& table) {
      if (table.root_) pending_.push_back({table.root_.get(), 0, true});
    }
    bool done() const noexcept { return pending_.empty(); }
    const Node& node() const noexcept { return *pending_.back().node; }
    bool whole() const noexcept { return pending_.back().whole; }
    bool samePlace(const Cursor& other) const noexcept {
      const Pending& a = pending_.back();
      const Pending& b = other.pending_.back();
      return a.node == b.node && a.whole == b.whole && (a.whole || a.at == b.at);
    }
    void pass() { pending_.pop_back(); }
    // The whole subtree next becomes its children, or a leaf its rows, in order.
    void open() {
      const Node* node = pending_.back().node;
      pending_.pop_back();
      if (node->height == 0) {
        for (std::uint32_t i = node->count; i-- > 0;) pending_.push_back({node, i, false});
      } else {
        const auto& children = Table::inner(*node).children;
        for (std::uint32_t i = node->count; i-- > 0;) pending_.push_back({children[i], 0, true});
      }
    }
    // The next row, the subtrees before it opened.
    const typename Table::RowPtr& rowPtr() {
      while (whole()) open();
      return Table::leaf(node()).rows[pending_.back().at];
    }
    const Row& row() { return rowPtr()->row; }
    int compareKeys(const Cursor& other) const noexcept {
      const Pending& a = pending_.back();
      const Pending& b = other.pending_.back();
      return detail::compareKeys(a.node->keys[a.at], a.node->heads[a.at], b.node->keys[b.at], b.node->heads[b.at]);
    }

   private:
    struct Pending {
      const Node* node;
      std::uint32_t at;  // the row, for a single row
      bool whole;
    };
    std::vector<Pending> pending_;
  };

  template <class Visit>
  static bool walk(const Table& newer, const Table& older, Visit& visit) {
    if (newer.root_ == older.root_) return true;
    Cursor a(newer);
    Cursor b(older);
    // Both cursors have passed exactly the keys before their next rows: a subtree
    // (or row) both have next holds the same rows on both sides.
    while (!a.done() || !b.done()) {
      if (b.done()) {
        if (!visit(&a.row(), static_cast<const Row*>(nullptr))) return false;
        a.pass();
        continue;
      }
      if (a.done()) {
        if (!visit(static_cast<const Row*>(nullptr), &b.row())) return false;
        b.pass();
        continue;
      }
      if (a.samePlace(b)) {
        a.pass();
        b.pass();
        continue;
      }
      if (a.whole() || b.whole()) {
        // The larger subtree is opened first: what the other side shares lies within it.
        const bool openA = a.whole() && (!b.whole() || a.node().size >= b.node().size);
        if (openA) {
          a.open();
        } else {
          b.open();
        }
        continue;
      }
      const int order = a.compareKeys(b);
      if (order < 0) {
        if (!visit(&a.row(), static_cast<const Row*>(nullptr))) return false;
        a.pass();
      } else if (order > 0) {
        if (!visit(static_cast<const Row*>(nullptr), &b.row())) return false;
        b.pass();
      } else {
        // A row both hold may sit in leaves of their own after an edit near it.
        const auto& x = a.rowPtr();
        const auto& y = b.rowPtr();
        if (x != y && !visit(&x->row, &y->row)) return false;
        a.pass();
        b.pass();
      }
    }
    return true;
  }
};

}  // namespace detail

// Calls visit(newer, older) for each key under which the two tables do not hold the
// very same row, in key order, with pointers to each table's row under the key (null
// where it has none). Rows put in again with equal values are visited too: an equal
// value is a different row. A visit returns whether to go on; the result is false
// when one stopped the walk.
template <class V, class Visit>
bool forEachRowChange(const CowTable<V>& newer, const CowTable<V>& older, Visit&& visit) {
  return detail::CowTableNodes<V>::walk(newer, older, visit);
}

// Calls changed(key, value) for each row of `newer` that `older` lacks or holds
// unequal, and gone(key) for each row of `older` that `newer` lacks, in key order.
template <class V, class Changed, class Gone>
void diffCowTables(const CowTable<V>& newer, const CowTable<V>& older, Changed&& changed, Gone&& gone) {
  forEachRowChange(newer, older, [&](const auto* mine, const auto* theirs) {
    if (mine == nullptr) {
      gone(theirs->first);
    } else if (theirs == nullptr || !(mine->second == theirs->second)) {
      changed(mine->first, mine->second);
    }
    return true;
  });
}

// The tables' equality (canonically equivalent keys, equal values), reading only what
// they do not share.
template <class V>
bool sameRows(const CowTable<V>& a, const CowTable<V>& b) {
  if (a.size() != b.size()) return false;
  return forEachRowChange(a, b, [](const auto* mine, const auto* theirs) {
    return mine != nullptr && theirs != nullptr && mine->second == theirs->second;
  });
}

}  // namespace sorrelby
