#pragma once
// An ordered table of rows keyed by text, with value semantics and cheap copies.
//
// The rows live in a persistent weight-balanced binary tree whose nodes are
// immutable and shared between copies. Copying a table copies one pointer;
// setting or erasing a row builds O(log n) new nodes along one path and shares
// every other node with the table it came from, so an edit never walks the table
// and never shows in another copy.
//
// Keys are texts and, like every text of the system, equal when canonically
// equivalent: a table never holds two keys that differ only in Unicode
// normalisation (a JSON object cannot hold them either). Rows are ordered by the
// Unicode scalars of the composed (NFC) forms of their keys, which for ASCII keys
// is plain byte order, so every walk over a table goes in one fixed order on every device.
//
// Nodes are never changed after they are built and their counts are atomic, so
// copies may be read and edited on different threads at the same time.
//
// A table may carry an index of its rows (CowTableIndex<V>): a persistent
// value kept beside the tree, told of every row that comes or goes by the very
// edits that change the table, so it never has to walk the table to stay true.
// It is copied with the table and plays no part in comparing tables.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/values/OptionalText.h"
#include "core/values/Tasks.h"

namespace sorrelby {

// The index of a table that keeps none.
struct NoRowIndex {
  template <class RowPtr>
  void update(const RowPtr&, const RowPtr&) noexcept {}
  template <class RowPtr>
  static NoRowIndex built(const std::vector<RowPtr>&, const TaskRunner&) noexcept {
    return {};
  }
};

// The index that a table of V keeps: none, unless specialised for V (where V is
// declared, so that every table of V carries the same index).
template <class V>
struct CowTableIndex {
  using type = NoRowIndex;
};

template <class V>
class CowTable;

namespace detail {
// The composed (NFC) form of a key that is not already composed; empty for a key
// that is its own composed form (every ASCII key).
std::string composedKeyIfDifferent(std::string_view key);
// The same, absent for a key that is its own composed form.
inline OptionalText composedFormIfDifferent(std::string_view key) {
  std::string composed = composedKeyIfDifferent(key);
  return composed.empty() ? OptionalText() : OptionalText(std::move(composed));
}

// Said of a key already known to be ASCII, and so its own composed form: a row
// made with it does not look at the key again.
struct ASCIIKey {};

// One row of a table, with the form of its key that the table orders by. Rows are
// immutable and shared, by the tables that hold them and by their indexes.
template <class V>
struct CowRow {
  template <class Key, class Value>
  CowRow(Key&& key, Value&& value)
      : row(std::forward<Key>(key), std::forward<Value>(value)), composed(composedFormIfDifferent(row.first)) {}
  template <class Key, class Value>
  CowRow(ASCIIKey, Key&& key, Value&& value) : row(std::forward<Key>(key), std::forward<Value>(value)) {}
  std::string_view sortKey() const noexcept { return composed ? std::string_view(*composed) : std::string_view(row.first); }
  std::pair<const std::string, V> row;
  // The composed form of the key, when it differs from the key.
  OptionalText composed;
};
template <class V>
struct CowTableNodes;  // the side-by-side walk of two tables (CowTableDiff.h)
template <class V>
class PreparedCowRow {
 public:
  template <class Key, class Value>
  PreparedCowRow(Key&& key, Value&& value)
      : entry_(std::make_shared<const CowRow<V>>(std::forward<Key>(key), std::forward<Value>(value))) {}
  template <class Key, class Value>
  PreparedCowRow(ASCIIKey ascii, Key&& key, Value&& value)
      : entry_(std::make_shared<const CowRow<V>>(ascii, std::forward<Key>(key), std::forward<Value>(value))) {}

 private:
  template <class>
  friend class sorrelby::CowTable;
  std::shared_ptr<const CowRow<V>> entry_;
};
}  // namespace detail

template <class V>
class CowTable {
 public:
  // Told of each row that goes and comes, update(before, after) with either one
  // null, and built at once from the sorted unique rows by built(rows, runner).
  using Index = typename CowTableIndex<V>::type;
  using key_type = std::string;
  using mapped_type = V;
  using value_type = std::pair<const std::string, V>;
  using Row = detail::CowRow<V>;
  using RowPtr = std::shared_ptr<const Row>;

 private:
  struct Node;
  using Entry = Row;
  using NodePtr = std::shared_ptr<const Node>;

  // The form of a probe key to compare with Entry::sortKey(): itself or its composed form.
  class Probe {
   public:
    explicit Probe(std::string_view key)
        : composed_(detail::composedKeyIfDifferent(key)), key_(composed_.empty() ? key : std::string_view(composed_)) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    int compare(const Entry& entry) const noexcept { return key_.compare(entry.sortKey()); }
    int compare(const Node& node) const noexcept { return key_.compare(node.key); }

   private:
    std::string composed_;
    std::string_view key_;
  };

  struct Node {
    RowPtr row;
    NodePtr left;
    NodePtr right;
    std::size_t size;
    // row->sortKey(), kept beside the links so that a descent reads the key's
    // bytes without first loading the row (the row outlives the node).
    std::string_view key;
  };

 public:
  // Walks the rows in key order. Invalidated by nothing: it holds no reference to
  // the table object, only to nodes, which stay alive as long as some table uses them.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CowTable::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return path_.back()->row->row; }
    pointer operator->() const { return &path_.back()->row->row; }
    const_iterator& operator++() {
      const Node* node = path_.back();
      path_.pop_back();
      descendLeft(node->right.get());
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      if (a.path_.empty() || b.path_.empty()) return a.path_.empty() == b.path_.empty();
      return a.path_.back() == b.path_.back();
    }

   private:
    friend class CowTable;
    explicit const_iterator(const Node* root) { descendLeft(root); }
    const Entry& entry() const { return *path_.back()->row; }
    void descendLeft(const Node* node) {
      for (; node != nullptr; node = node->left.get()) path_.push_back(node);
    }
    // The nodes whose rows are still to come, the current one last.
    std::vector<const Node*> path_;
  };
  using iterator = const_iterator;

  CowTable() noexcept = default;

  // A row made ahead of its table, on any thread: fromPreparedRows then builds
  // the table without moving any value again.
  using PreparedRow = detail::PreparedCowRow<V>;

  // Rows in any order; where two rows share a key, the later one is kept.
  CowTable(std::initializer_list<value_type> rows) {
    std::vector<std::pair<std::string, V>> list;
    list.reserve(rows.size());
    for (const auto& row : rows) list.emplace_back(row.first, row.second);
    *this = fromRows(std::move(list));
  }

  // Builds a table in O(n log n) (O(n) when the rows come sorted); where two rows
  // share a key, the later one is kept.
  static CowTable fromRows(std::vector<std::pair<std::string, V>> rows, const TaskRunner& runner = {}) {
    std::vector<PreparedRow> prepared;
    prepared.reserve(rows.size());
    for (auto& row : rows) prepared.emplace_back(std::move(row.first), std::move(row.second));
    return fromPreparedRows(std::move(prepared), runner);
  }

  // The same, from rows made ahead. With a runner, the parts of a large table
  // (and its index) are built side by side; the table is the same either way.
  static CowTable fromPreparedRows(std::vector<PreparedRow> rows, const TaskRunner& runner = {}) {
    const auto keyLess = [](const PreparedRow& a, const PreparedRow& b) {
      return a.entry_->sortKey() < b.entry_->sortKey();
    };
    if (!std::is_sorted(rows.begin(), rows.end(), keyLess)) std::stable_sort(rows.begin(), rows.end(), keyLess);
    // Keep the last of each run of equal keys.
    std::vector<RowPtr> unique;
    unique.reserve(rows.size());
    for (auto& row : rows) {
      if (!unique.empty() && unique.back()->sortKey() == row.entry_->sortKey()) {
        unique.back() = std::move(row.entry_);
      } else {
        unique.push_back(std::move(row.entry_));
      }
    }
    rows = {};
    CowTable table;
    if (!runner || unique.size() < 2 * piecesOfAtLeast) {
      table.index_ = Index::built(unique, runner);
      table.root_ = build(unique, 0, unique.size());
      return table;
    }
    // The subtrees under the top levels are built side by side, and the index
    // beside them; the top levels then join them, in the very shape that build gives.
    constexpr bool indexed = !std::is_same_v<Index, NoRowIndex>;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    cut(0, unique.size(), pieces);
    std::vector<NodePtr> built(pieces.size());
    std::vector<Task> tasks;
    tasks.reserve(pieces.size() + 1);
    if constexpr (indexed) tasks.emplace_back([&] { table.index_ = Index::built(unique, runner); });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      tasks.emplace_back([&, i] {
        // Beside the index, which reads the rows, the subtrees share them rather than take them.
        built[i] = indexed ? buildSharing(unique, pieces[i].first, pieces[i].second)
                           : build(unique, pieces[i].first, pieces[i].second);
      });
    }
    runTasks(runner, tasks);
    std::size_t next = 0;
    table.root_ = joinPieces(unique, 0, unique.size(), built, next);
    return table;
  }

  std::size_t size() const noexcept { return sizeOf(root_); }
  bool empty() const noexcept { return root_ == nullptr; }

  const_iterator begin() const { return const_iterator(root_.get()); }
  const_iterator end() const { return const_iterator(); }

  // The value of the row whose key is canonically equivalent to `key`, or null.
  const V* lookup(std::string_view key) const {
    const Probe probe(key);
    const Node* node = root_.get();
    while (node != nullptr) {
      const int order = probe.compare(*node);
      if (order == 0) return &node->row->row.second;
      node = order < 0 ? node->left.get() : node->right.get();
    }
    return nullptr;
  }
  bool contains(std::string_view key) const { return lookup(key) != nullptr; }
  // Throws std::out_of_range when there is no such row.
  const V& at(std::string_view key) const {
    if (const V* value = lookup(key)) return *value;
    throw std::out_of_range("no row \"" + std::string(key) + "\"");
  }

  // Inserts the row, or replaces the row whose key is canonically equivalent
  // (its key spelling too).
  void set(std::string key, V value) {
    RowPtr row = std::make_shared<const Entry>(std::move(key), std::move(value));
    RowPtr replaced;
    NodePtr root = inserting(root_, row, replaced);
    // The index is edited on a copy, so that a failure leaves the table as it was.
    Index index = index_;
    index.update(replaced, row);
    root_ = std::move(root);
    index_ = std::move(index);
  }

  // Removes the row whose key is canonically equivalent to `key`; returns whether there was one.
  bool erase(std::string_view key) {
    RowPtr removed;
    NodePtr root = erasing(root_, Probe(key), removed);
    if (!removed) return false;
    Index index = index_;
    index.update(removed, RowPtr());
    root_ = std::move(root);
    index_ = std::move(index);
    return true;
  }

  // Writes made ahead and then taken by a table together (edit): sets and erases
  // as the table's own, in the order they are made.
  class Edits {
   public:
    void set(std::string key, V value) {
      writes_.push_back({std::make_shared<const Entry>(std::move(key), std::move(value)), {}});
    }
    void erase(std::string_view key) {
      std::string composed = detail::composedKeyIfDifferent(key);
      writes_.push_back({nullptr, composed.empty() ? std::string(key) : std::move(composed)});
    }
    std::size_t size() const noexcept { return writes_.size(); }
    bool empty() const noexcept { return writes_.empty(); }

   private:
    friend class CowTable;
    struct Write {
      RowPtr row;         // the row set, or null for an erase
      std::string erased; // the key erased, in the form the table orders by
      std::string_view sortKey() const noexcept { return row ? row->sortKey() : std::string_view(erased); }
    };
    std::vector<Write> writes_;
  };

  // Makes the writes of `edits` as set and erase would, one after the other, in
  // one walk down the tree: the last write to a key decides, every node above
  // the keys written is copied once, and the index is told of each row that
  // comes or goes once. Nothing changes when a write fails.
  void edit(Edits edits) {
    auto& writes = edits.writes_;
    if (writes.empty()) return;
    const auto keyLess = [](const typename Edits::Write& a, const typename Edits::Write& b) {
      return a.sortKey() < b.sortKey();
    };
    if (!std::is_sorted(writes.begin(), writes.end(), keyLess)) std::stable_sort(writes.begin(), writes.end(), keyLess);
    // Keep the last write of each run of equal keys.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < writes.size(); ++i) {
      if (kept > 0 && writes[kept - 1].sortKey() == writes[i].sortKey()) {
        writes[kept - 1] = std::move(writes[i]);
      } else if (kept != i) {
        writes[kept++] = std::move(writes[i]);
      } else {
        ++kept;
      }
    }
    writes.resize(kept);
    std::vector<std::pair<RowPtr, RowPtr>> changes;
    NodePtr root = editing(root_, writes.data(), writes.data() + writes.size(), changes);
    if (changes.empty()) return;
    Index index = index_;
    if constexpr (requires { index.update(changes); }) {
      index.update(changes);
    } else {
      for (const auto& [before, after] : changes) index.update(before, after);
    }
    root_ = std::move(root);
    index_ = std::move(index);
  }

  void clear() noexcept {
    root_.reset();
    index_ = Index();
  }

  // The index of the rows, as the last edit left it.
  const Index& index() const noexcept { return index_; }

  // True when both tables hold the very same rows without having copied them
  // (the one is a copy of the other, and neither was edited since).
  bool sharesRowsWith(const CowTable& other) const noexcept { return root_ == other.root_; }

  // A table remembered by its rows without keeping them alive: it tells whether
  // a table holds the very rows this one held (sharesRowsWith), for as long as
  // some table still holds them; once none does, it matches no table again.
  class Identity {
   public:
    Identity() = default;
    bool matches(const CowTable& table) const noexcept {
      if (empty_) return table.empty();
      const NodePtr root = root_.lock();
      return root != nullptr && root == table.root_;
    }
    // True when no table can match any more.
    bool expired() const noexcept { return !empty_ && root_.expired(); }

   private:
    friend class CowTable;
    std::weak_ptr<const Node> root_;
    bool empty_ = true;
  };
  Identity identity() const noexcept {
    Identity id;
    id.root_ = root_;
    id.empty_ = root_ == nullptr;
    return id;
  }

  // Canonically equivalent keys, and equal values under each key. Rows that both
  // tables share are not compared.
  friend bool operator==(const CowTable& a, const CowTable& b) { return a.equals(b); }

 private:
  template <class>
  friend struct detail::CowTableNodes;

  bool equals(const CowTable& other) const {
    if (root_ == other.root_) return true;
    if (size() != other.size()) return false;
    for (auto i = begin(), j = other.begin(); i != end(); ++i, ++j) {
      const Entry& x = i.entry();
      const Entry& y = j.entry();
      if (&x == &y) continue;
      if (x.sortKey() != y.sortKey() || !(x.row.second == y.row.second)) return false;
    }
    return true;
  }

  // Balance parameters of the weight-balanced tree: no subtree holds more than
  // `delta` times the rows of its sibling; `ratio` picks a single or double rotation.
  static constexpr std::size_t delta = 3;
  static constexpr std::size_t ratio = 2;

  static std::size_t sizeOf(const NodePtr& node) noexcept { return node ? node->size : 0; }

  static NodePtr node(RowPtr row, NodePtr left, NodePtr right) {
    const std::size_t size = 1 + sizeOf(left) + sizeOf(right);
    const std::string_view key = row->sortKey();
    return std::make_shared<const Node>(Node{std::move(row), std::move(left), std::move(right), size, key});
  }

  // The balanced tree of rows[from..<to], sorted and unique; takes the rows over.
  static NodePtr build(std::vector<RowPtr>& rows, std::size_t from, std::size_t to) {
    if (from == to) return nullptr;
    const std::size_t middle = from + (to - from) / 2;
    NodePtr left = build(rows, from, middle);
    NodePtr right = build(rows, middle + 1, to);
    return node(std::move(rows[middle]), std::move(left), std::move(right));
  }
  // The same tree, leaving the rows in place.
  static NodePtr buildSharing(const std::vector<RowPtr>& rows, std::size_t from, std::size_t to) {
    if (from == to) return nullptr;
    const std::size_t middle = from + (to - from) / 2;
    NodePtr left = buildSharing(rows, from, middle);
    NodePtr right = buildSharing(rows, middle + 1, to);
    return node(rows[middle], std::move(left), std::move(right));
  }

  // A table is cut into subtrees of at least this many rows to be built side by
  // side, at most eight of them.
  static constexpr std::size_t piecesOfAtLeast = 4096;
  static constexpr int pieceLevels = 3;
  // Whether build(rows, from, to), `level` levels under the root, is one piece
  // (a subtree built whole).
  static bool isPiece(std::size_t from, std::size_t to, int level) noexcept {
    return level == pieceLevels || to - from < 2 * piecesOfAtLeast;
  }
  // The pieces of rows[from..<to], in key order.
  static void cut(std::size_t from, std::size_t to, std::vector<std::pair<std::size_t, std::size_t>>& pieces,
                  int level = 0) {
    if (isPiece(from, to, level)) {
      pieces.emplace_back(from, to);
      return;
    }
    const std::size_t middle = from + (to - from) / 2;
    cut(from, middle, pieces, level + 1);
    cut(middle + 1, to, pieces, level + 1);
  }
  // The top levels over the pieces built, as build would make them.
  static NodePtr joinPieces(std::vector<RowPtr>& rows, std::size_t from, std::size_t to, std::vector<NodePtr>& built,
                            std::size_t& next, int level = 0) {
    if (isPiece(from, to, level)) return std::move(built[next++]);
    const std::size_t middle = from + (to - from) / 2;
    NodePtr left = joinPieces(rows, from, middle, built, next, level + 1);
    NodePtr right = joinPieces(rows, middle + 1, to, built, next, level + 1);
    return node(std::move(rows[middle]), std::move(left), std::move(right));
  }

  // A node of `row` over `left` and `right`, rotated back into balance when one
  // side outweighs the other after a single insertion or removal.
  static NodePtr balanced(RowPtr row, NodePtr left, NodePtr right) {
    const std::size_t sl = sizeOf(left);
    const std::size_t sr = sizeOf(right);
    if (sl + sr <= 1) return node(std::move(row), std::move(left), std::move(right));
    if (sr > delta * sl) {
      const Node& r = *right;
      if (sizeOf(r.left) < ratio * sizeOf(r.right)) {
        return node(r.row, node(std::move(row), std::move(left), r.left), r.right);
      }
      const Node& rl = *r.left;
      return node(rl.row, node(std::move(row), std::move(left), rl.left), node(r.row, rl.right, r.right));
    }
    if (sl > delta * sr) {
      const Node& l = *left;
      if (sizeOf(l.right) < ratio * sizeOf(l.left)) {
        return node(l.row, l.left, node(std::move(row), l.right, std::move(right)));
      }
      const Node& lr = *l.right;
      return node(lr.row, node(l.row, l.left, lr.left), node(std::move(row), lr.right, std::move(right)));
    }
    return node(std::move(row), std::move(left), std::move(right));
  }

  // `replaced` receives the row that `row` replaces, if any.
  static NodePtr inserting(const NodePtr& at, const RowPtr& row, RowPtr& replaced) {
    if (!at) return node(row, nullptr, nullptr);
    const int order = row->sortKey().compare(at->key);
    if (order < 0) return balanced(at->row, inserting(at->left, row, replaced), at->right);
    if (order > 0) return balanced(at->row, at->left, inserting(at->right, row, replaced));
    replaced = at->row;
    return node(row, at->left, at->right);
  }

  // Removes the smallest row of a non-empty subtree into `row`.
  static NodePtr withoutFirst(const NodePtr& at, RowPtr& row) {
    if (!at->left) {
      row = at->row;
      return at->right;
    }
    NodePtr left = withoutFirst(at->left, row);
    return balanced(at->row, std::move(left), at->right);
  }

  static NodePtr withoutLast(const NodePtr& at, RowPtr& row) {
    if (!at->right) {
      row = at->row;
      return at->left;
    }
    NodePtr right = withoutLast(at->right, row);
    return balanced(at->row, at->left, std::move(right));
  }

  // Joins two subtrees that were siblings in a balanced tree.
  static NodePtr joined(const NodePtr& left, const NodePtr& right) {
    if (!left) return right;
    if (!right) return left;
    RowPtr row;
    if (left->size > right->size) {
      NodePtr rest = withoutLast(left, row);
      return balanced(std::move(row), std::move(rest), right);
    }
    NodePtr rest = withoutFirst(right, row);
    return balanced(std::move(row), left, std::move(rest));
  }

  // Returns `at` itself when the key is not there, so nothing is copied; `removed`
  // receives the row taken out.
  static NodePtr erasing(const NodePtr& at, const Probe& key, RowPtr& removed) {
    if (!at) return nullptr;
    const int order = key.compare(*at);
    if (order == 0) {
      removed = at->row;
      return joined(at->left, at->right);
    }
    if (order < 0) {
      NodePtr left = erasing(at->left, key, removed);
      return removed ? balanced(at->row, std::move(left), at->right) : at;
    }
    NodePtr right = erasing(at->right, key, removed);
    return removed ? balanced(at->row, at->left, std::move(right)) : at;
  }

  // Bulk edits (edit): `link` joins two trees of any sizes, every key of `left`
  // before `row` and every key of `right` after it; `linked` joins them without a row.
  static NodePtr withFirst(RowPtr row, const NodePtr& at) {
    if (!at) return node(std::move(row), nullptr, nullptr);
    return balanced(at->row, withFirst(std::move(row), at->left), at->right);
  }
  static NodePtr withLast(RowPtr row, const NodePtr& at) {
    if (!at) return node(std::move(row), nullptr, nullptr);
    return balanced(at->row, at->left, withLast(std::move(row), at->right));
  }
  static NodePtr link(RowPtr row, const NodePtr& left, const NodePtr& right) {
    if (!left) return withFirst(std::move(row), right);
    if (!right) return withLast(std::move(row), left);
    if (delta * left->size < right->size) return balanced(right->row, link(std::move(row), left, right->left), right->right);
    if (delta * right->size < left->size) return balanced(left->row, left->left, link(std::move(row), left->right, right));
    return node(std::move(row), left, right);
  }
  static NodePtr linked(const NodePtr& left, const NodePtr& right) {
    if (!left) return right;
    if (!right) return left;
    if (delta * left->size < right->size) return balanced(right->row, linked(left, right->left), right->right);
    if (delta * right->size < left->size) return balanced(left->row, left->left, linked(left->right, right));
    return joined(left, right);
  }

  // The subtree `at` with the writes [from, to) made (sorted, one per key);
  // `changes` receives each row that goes or comes, in key order. Returns `at`
  // itself when no write changes it.
  using Write = typename Edits::Write;
  static NodePtr editing(const NodePtr& at, Write* from, Write* to, std::vector<std::pair<RowPtr, RowPtr>>& changes) {
    if (from == to) return at;
    if (!at) {
      std::vector<RowPtr> rows;
      for (Write* w = from; w != to; ++w) {
        if (!w->row) continue;
        changes.emplace_back(nullptr, w->row);
        rows.push_back(w->row);
      }
      return build(rows, 0, rows.size());
    }
    const std::string_view key = at->key;
    Write* middle = std::lower_bound(from, to, key, [](const Write& w, std::string_view k) { return w.sortKey() < k; });
    Write* after = middle != to && middle->sortKey() == key ? middle + 1 : middle;
    NodePtr left = editing(at->left, from, middle, changes);
    const bool hit = after != middle;
    if (hit) changes.emplace_back(at->row, middle->row);
    NodePtr right = editing(at->right, after, to, changes);
    if (hit && !middle->row) return linked(left, right);
    if (!hit && left == at->left && right == at->right) return at;
    return link(hit ? middle->row : at->row, left, right);
  }

  NodePtr root_;
  [[no_unique_address]] Index index_;
};

}  // namespace sorrelby
