#pragma once
// An ordered table of rows keyed by text, with value semantics and cheap copies.
//
// The rows live in a persistent B-tree whose nodes are immutable and shared
// between copies: leaves of up to `fanout` rows, inner nodes of up to `fanout`
// children, every leaf at the same depth. Copying a table copies one pointer;
// setting or erasing a row builds new nodes along one path (a handful of levels
// even for millions of rows) and shares every other node with the table it came
// from, so an edit never walks the table and never shows in another copy. A node
// keeps the first bytes of each of its keys in itself, so a descent reads the
// node and seldom the key's own text.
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
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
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

// The first bytes of a key, as three big-endian words padded with zeros: two
// keys whose heads differ are ordered by their heads alone, so a node that keeps
// its keys' heads is searched without reading the keys' texts.
struct KeyHead {
  static constexpr std::size_t bytes = 24;
  std::uint64_t words[3];

  static KeyHead of(std::string_view key) noexcept {
    unsigned char text[bytes] = {};
    std::memcpy(text, key.data(), std::min(key.size(), bytes));
    KeyHead head;
    for (std::size_t i = 0; i < 3; ++i) {
      std::uint64_t word;
      std::memcpy(&word, text + 8 * i, 8);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      head.words[i] = word;
    }
    return head;
  }
};

// The order of key `a` (whose head is `ha`) and key `b`: negative, zero or positive,
// as a.compare(b). Where the heads differ, the first byte that differs lies within
// both keys, or past the end of the shorter one, which is then a prefix of the other.
inline int compareKeys(std::string_view a, const KeyHead& ha, std::string_view b, const KeyHead& hb) noexcept {
  for (std::size_t i = 0; i < 3; ++i) {
    if (ha.words[i] != hb.words[i]) return ha.words[i] < hb.words[i] ? -1 : 1;
  }
  if (a.size() <= KeyHead::bytes && b.size() <= KeyHead::bytes) {
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  }
  return a.compare(b);
}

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
  using Entry = Row;
  using KeyHead = detail::KeyHead;

  // The most rows a leaf holds, and children an inner node; every node but the
  // root holds at least `leastFill`.
  static constexpr std::uint32_t fanout = 16;
  static constexpr std::uint32_t leastFill = fanout / 2;

  // A node: its keys (a leaf's rows' keys; an inner node's children's first
  // keys), their heads, and a count of the tables and nodes that hold it (strong)
  // beside a count of those that only remember it (weak, one for all the strong).
  struct Node {
    mutable std::atomic<std::uint32_t> strong{1};
    mutable std::atomic<std::uint32_t> weak{1};
    std::uint32_t count = 0;
    std::uint32_t height = 0;  // 0 for a leaf
    std::size_t size = 0;      // the rows under it
    // keys[0], kept beside the counts (and heads[0] just after) so that a parent
    // made over the node reads one line of it.
    std::string_view firstKey;
    KeyHead heads[fanout];
    std::string_view keys[fanout];

    // Asks for the lines a search of the node reads (its heads, and an inner
    // node's children) all at once, rather than one after the other.
    void prefetch() const noexcept {
      const char* from = reinterpret_cast<const char*>(this);
      const std::size_t bytes = static_cast<std::size_t>(reinterpret_cast<const char*>(keys) - from);
      for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(from + offset);
    }

    int compare(std::string_view key, const KeyHead& head, std::uint32_t i) const noexcept {
      return detail::compareKeys(key, head, keys[i], heads[i]);
    }
  };
  struct Leaf : Node {
    RowPtr rows[fanout];
  };
  struct Inner : Node {
    // Each holds one strong count of its child.
    const Node* children[fanout];

    void prefetchChildren() const noexcept {
      const char* from = reinterpret_cast<const char*>(children);
      for (std::size_t offset = 0; offset < sizeof children; offset += 64) __builtin_prefetch(from + offset);
    }
  };
  static const Leaf& leaf(const Node& node) noexcept { return static_cast<const Leaf&>(node); }
  static const Inner& inner(const Node& node) noexcept { return static_cast<const Inner&>(node); }

  static void retain(const Node* node) noexcept {
    if (node != nullptr) node->strong.fetch_add(1, std::memory_order_relaxed);
  }
  static void release(const Node* node) noexcept {
    if (node != nullptr && node->strong.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(node);
  }
  // Lets go of what a node holds once nothing holds it; frees it once nothing remembers it either.
  static void destroy(const Node* node) noexcept {
    Node* held = const_cast<Node*>(node);
    if (held->height == 0) {
      Leaf* l = static_cast<Leaf*>(held);
      for (std::uint32_t i = 0; i < l->count; ++i) l->rows[i].reset();
    } else {
      Inner* n = static_cast<Inner*>(held);
      for (std::uint32_t i = 0; i < n->count; ++i) release(n->children[i]);
    }
    held->count = 0;
    forget(node);
  }
  static void forget(const Node* node) noexcept {
    if (node->weak.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      Node* held = const_cast<Node*>(node);
      if (held->height == 0) {
        delete static_cast<Leaf*>(held);
      } else {
        delete static_cast<Inner*>(held);
      }
    }
  }

  // A strong hold of a node, or of none.
  class NodeRef {
   public:
    NodeRef() noexcept = default;
    // Takes over a count already held.
    static NodeRef adopt(const Node* node) noexcept {
      NodeRef ref;
      ref.node_ = node;
      return ref;
    }
    static NodeRef share(const Node* node) noexcept {
      retain(node);
      return adopt(node);
    }
    NodeRef(const NodeRef& other) noexcept : node_(other.node_) { retain(node_); }
    NodeRef(NodeRef&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    NodeRef& operator=(const NodeRef& other) noexcept {
      if (node_ != other.node_) {
        retain(other.node_);
        release(std::exchange(node_, other.node_));
      }
      return *this;
    }
    NodeRef& operator=(NodeRef&& other) noexcept {
      if (this != &other) release(std::exchange(node_, std::exchange(other.node_, nullptr)));
      return *this;
    }
    ~NodeRef() { release(node_); }
    const Node* get() const noexcept { return node_; }
    const Node* operator->() const noexcept { return node_; }
    const Node& operator*() const noexcept { return *node_; }
    explicit operator bool() const noexcept { return node_ != nullptr; }
    // Gives up the hold without letting go of the count.
    const Node* take() noexcept { return std::exchange(node_, nullptr); }
    friend bool operator==(const NodeRef& a, const NodeRef& b) noexcept { return a.node_ == b.node_; }

   private:
    const Node* node_ = nullptr;
  };
  using Nodes = std::vector<NodeRef>;

  // The form of a probe key to compare with a row's sortKey(): itself or its composed form.
  class Probe {
   public:
    explicit Probe(std::string_view key)
        : composed_(detail::composedKeyIfDifferent(key)),
          key_(composed_.empty() ? key : std::string_view(composed_)),
          head_(KeyHead::of(key_)) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    int compare(const Node& node, std::uint32_t i) const noexcept { return node.compare(key_, head_, i); }

   private:
    std::string composed_;
    std::string_view key_;
    KeyHead head_;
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
    reference operator*() const { return entry().row; }
    pointer operator->() const { return &entry().row; }
    // The row itself, as tables share it (Edits::share).
    const RowPtr& shared() const { return leaf(*path_.back().node).rows[path_.back().at]; }
    const_iterator& operator++() {
      if (++path_.back().at < path_.back().node->count) return *this;
      path_.pop_back();
      while (!path_.empty()) {
        Step& step = path_.back();
        if (++step.at < step.node->count) {
          descendLeft(inner(*step.node).children[step.at]);
          return *this;
        }
        path_.pop_back();
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      if (a.path_.empty() || b.path_.empty()) return a.path_.empty() == b.path_.empty();
      return a.path_.back().node == b.path_.back().node && a.path_.back().at == b.path_.back().at;
    }

   private:
    friend class CowTable;
    explicit const_iterator(const Node* root) {
      if (root != nullptr) {
        path_.reserve(root->height + 1);
        descendLeft(root);
      }
    }
    const Entry& entry() const { return *leaf(*path_.back().node).rows[path_.back().at]; }
    void descendLeft(const Node* node) {
      for (;;) {
        path_.push_back({node, 0});
        if (node->height == 0) return;
        node = inner(*node).children[0];
      }
    }
    // The nodes from the root down to the current row's leaf, with the place taken in each.
    struct Step {
      const Node* node;
      std::uint32_t at;
    };
    std::vector<Step> path_;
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

  // The same, from rows made ahead. With a runner, the leaves of a large table
  // (and its index) are built side by side; the table is the same either way.
  static CowTable fromPreparedRows(std::vector<PreparedRow> rows, const TaskRunner& runner = {}) {
    std::vector<RowPtr> unique = uniqueRows(std::move(rows));
    CowTable table;
    if (!runner || unique.size() < 2 * piecesOfAtLeast) {
      table.index_ = Index::built(unique, runner);
      table.root_ = built(unique, true);
      return table;
    }
    // The leaves are built side by side, in pieces, and the index beside them;
    // the levels above then join them, in the very shape that one piece gives.
    constexpr bool indexed = !std::is_same_v<Index, NoRowIndex>;
    const std::size_t leaves = piecesOf(unique.size());
    Nodes level(leaves);
    const std::size_t pieces = std::min<std::size_t>(8, unique.size() / piecesOfAtLeast);
    std::vector<Task> tasks;
    tasks.reserve(pieces + 1);
    if constexpr (indexed) tasks.emplace_back([&] { table.index_ = Index::built(unique, runner); });
    for (std::size_t p = 0; p < pieces; ++p) {
      tasks.emplace_back([&, p] {
        // Beside the index, which reads the rows, the leaves share them rather than take them.
        for (std::size_t j = leaves * p / pieces; j < leaves * (p + 1) / pieces; ++j) {
          level[j] = leafOf(unique, unique.size() * j / leaves, unique.size() * (j + 1) / leaves, !indexed);
        }
      });
    }
    runTasks(runner, tasks);
    table.root_ = levelsOver(std::move(level));
    return table;
  }

  std::size_t size() const noexcept { return root_ ? root_->size : 0; }
  bool empty() const noexcept { return !root_; }

  const_iterator begin() const { return const_iterator(root_.get()); }
  const_iterator end() const { return const_iterator(); }

  // The value of the row whose key is canonically equivalent to `key`, or null.
  const V* lookup(std::string_view key) const {
    const Node* node = root_.get();
    if (node == nullptr) return nullptr;
    const Probe probe(key);
    node->prefetch();
    while (node->height > 0) {
      inner(*node).prefetchChildren();
      node = inner(*node).children[childFor(*node, probe)];
      node->prefetch();
    }
    const std::uint32_t at = firstNotBefore(*node, probe);
    if (at == node->count || probe.compare(*node, at) != 0) return nullptr;
    return &leaf(*node).rows[at]->row.second;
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
    Edits edits;
    edits.set(std::move(key), std::move(value));
    apply(edits);
  }

  // Removes the row whose key is canonically equivalent to `key`; returns whether there was one.
  bool erase(std::string_view key) {
    Edits edits;
    edits.erase(key);
    return apply(edits);
  }

  // Writes made ahead and then taken by a table together (edit): sets and erases
  // as the table's own, in the order they are made.
  class Edits {
   public:
    void set(std::string key, V value) { share(std::make_shared<const Entry>(std::move(key), std::move(value))); }
    // The same as set(row's key, row's value), with the row held by another
    // table shared rather than copied.
    void share(RowPtr row) {
      const KeyHead head = KeyHead::of(row->sortKey());
      writes_.push_back({std::move(row), {}, head});
    }
    void erase(std::string_view key) {
      std::string composed = detail::composedKeyIfDifferent(key);
      std::string erased = composed.empty() ? std::string(key) : std::move(composed);
      const KeyHead head = KeyHead::of(erased);
      writes_.push_back({nullptr, std::move(erased), head});
    }
    std::size_t size() const noexcept { return writes_.size(); }
    bool empty() const noexcept { return writes_.empty(); }

   private:
    friend class CowTable;
    struct Write {
      RowPtr row;         // the row set, or null for an erase
      std::string erased; // the key erased, in the form the table orders by
      KeyHead head;       // of sortKey()
      std::string_view sortKey() const noexcept { return row ? row->sortKey() : std::string_view(erased); }
    };
    std::vector<Write> writes_;
  };

  // Makes the writes of `edits` as set and erase would, one after the other, in
  // one walk down the tree: the last write to a key decides, every node above
  // the keys written is copied once, and the index is told of each row that
  // comes or goes once. Nothing changes when a write fails.
  void edit(Edits edits) { apply(edits); }

  void clear() noexcept {
    root_ = NodeRef();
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
    Identity(const Identity& other) noexcept : root_(other.root_), empty_(other.empty_) { remember(); }
    Identity(Identity&& other) noexcept : root_(std::exchange(other.root_, nullptr)), empty_(other.empty_) {}
    Identity& operator=(const Identity& other) noexcept {
      if (this != &other) {
        Identity copy(other);
        swap(copy);
      }
      return *this;
    }
    Identity& operator=(Identity&& other) noexcept {
      if (this != &other) {
        Identity taken(std::move(other));
        swap(taken);
      }
      return *this;
    }
    ~Identity() {
      if (root_ != nullptr) forget(root_);
    }
    bool matches(const CowTable& table) const noexcept {
      if (empty_) return table.empty();
      return root_ != nullptr && !expired() && root_ == table.root_.get();
    }
    // True when no table can match any more.
    bool expired() const noexcept {
      return !empty_ && (root_ == nullptr || root_->strong.load(std::memory_order_acquire) == 0);
    }

   private:
    friend class CowTable;
    void remember() noexcept {
      if (root_ != nullptr) root_->weak.fetch_add(1, std::memory_order_relaxed);
    }
    void swap(Identity& other) noexcept {
      std::swap(root_, other.root_);
      std::swap(empty_, other.empty_);
    }
    const Node* root_ = nullptr;
    bool empty_ = true;
  };
  Identity identity() const noexcept {
    Identity id;
    id.root_ = root_.get();
    id.empty_ = !root_;
    id.remember();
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

  // The child of an inner node under which `probe` belongs: the last whose first
  // key is not after it, or the first.
  static std::uint32_t childFor(const Node& node, const Probe& probe) noexcept {
    std::uint32_t from = 1, to = node.count;
    while (from < to) {
      const std::uint32_t middle = (from + to) / 2;
      if (probe.compare(node, middle) < 0) {
        to = middle;
      } else {
        from = middle + 1;
      }
    }
    return from - 1;
  }
  // The first key of a leaf not before `probe`.
  static std::uint32_t firstNotBefore(const Node& node, const Probe& probe) noexcept {
    std::uint32_t from = 0, to = node.count;
    while (from < to) {
      const std::uint32_t middle = (from + to) / 2;
      if (probe.compare(node, middle) > 0) {
        from = middle + 1;
      } else {
        to = middle;
      }
    }
    return from;
  }

  // How many nodes of at most `fanout` entries `n` entries make: pieces as even as
  // can be, each of at least `leastFill` when there are more than `fanout`.
  static std::size_t piecesOf(std::size_t n) noexcept { return (n + fanout - 1) / fanout; }

  // A leaf of rows[from..<to], taken over or shared.
  static NodeRef leafOf(std::vector<RowPtr>& rows, std::size_t from, std::size_t to, bool take) {
    Leaf* node = new Leaf;
    for (std::size_t i = from; i < to; ++i) {
      const std::uint32_t at = node->count++;
      node->keys[at] = rows[i]->sortKey();
      node->heads[at] = KeyHead::of(node->keys[at]);
      node->rows[at] = take ? std::move(rows[i]) : rows[i];
    }
    node->size = node->count;
    node->firstKey = node->keys[0];
    return NodeRef::adopt(node);
  }
  // An inner node over kids[from..<to], taken over.
  static NodeRef innerOf(Nodes& kids, std::size_t from, std::size_t to) {
    Inner* node = new Inner;
    node->height = kids[from]->height + 1;
    for (std::size_t i = from; i < to; ++i) {
      const std::uint32_t at = node->count++;
      const Node* child = kids[i].take();
      node->children[at] = child;
      node->keys[at] = child->firstKey;
      node->heads[at] = child->heads[0];
      node->size += child->size;
    }
    node->firstKey = node->keys[0];
    return NodeRef::adopt(node);
  }
  // A row on its way into a new leaf, with its key and head as a leaf kept them.
  struct Slot {
    RowPtr row;
    std::string_view key;
    KeyHead head;
  };
  static Slot slotOf(const Leaf& from, std::uint32_t i) { return {from.rows[i], from.keys[i], from.heads[i]}; }
  // Appends to `out` the leaves of the sorted unique rows, taken over.
  static void leavesOf(std::vector<Slot>& taken, Nodes& out) {
    const std::size_t n = taken.size();
    const std::size_t k = piecesOf(n);
    for (std::size_t j = 0; j < k; ++j) {
      Leaf* node = new Leaf;
      for (std::size_t i = n * j / k; i < n * (j + 1) / k; ++i) {
        const std::uint32_t at = node->count++;
        node->keys[at] = taken[i].key;
        node->heads[at] = taken[i].head;
        node->rows[at] = std::move(taken[i].row);
      }
      node->size = node->count;
      node->firstKey = node->keys[0];
      out.push_back(NodeRef::adopt(node));
    }
  }
  // Appends to `out` the inner nodes over the nodes of one level, taken over.
  static void innersOf(Nodes& kids, Nodes& out) {
    const std::size_t n = kids.size();
    const std::size_t k = piecesOf(n);
    for (std::size_t j = 0; j < k; ++j) out.push_back(innerOf(kids, n * j / k, n * (j + 1) / k));
  }
  // The tree over one level of nodes, in order.
  static NodeRef levelsOver(Nodes level) {
    while (level.size() > 1) {
      Nodes above;
      above.reserve(piecesOf(level.size()));
      innersOf(level, above);
      level = std::move(above);
    }
    return level.empty() ? NodeRef() : std::move(level.front());
  }
  // The rows of `rows` in key order, the last of each run of equal keys kept.
  // Rows that come in key order (a book's do) are taken in one pass that reads
  // each key once, the rows ahead asked for early; the first row out of order
  // sends what is left to a stable sort. Rows dropped for a later one of the same
  // key before it are dropped by the sort's pass as well.
  static std::vector<RowPtr> uniqueRows(std::vector<PreparedRow> rows) {
    constexpr std::size_t ahead = 8;
    std::vector<RowPtr> unique;
    unique.reserve(rows.size());
    const std::size_t n = rows.size();
    std::string_view last;
    std::size_t i = 0;
    for (; i < n; ++i) {
      if (i + 2 * ahead < n) __builtin_prefetch(rows[i + 2 * ahead].entry_.get());
      if (i + ahead < n) __builtin_prefetch(rows[i + ahead].entry_->sortKey().data());
      const std::string_view key = rows[i].entry_->sortKey();
      if (!unique.empty()) {
        const int order = key.compare(last);
        if (order < 0) break;
        if (order == 0) {
          unique.back() = std::move(rows[i].entry_);
          last = key;
          continue;
        }
      }
      unique.push_back(std::move(rows[i].entry_));
      last = key;
    }
    if (i == n) return unique;
    for (; i < n; ++i) unique.push_back(std::move(rows[i].entry_));
    rows = {};
    std::stable_sort(unique.begin(), unique.end(),
                     [](const RowPtr& a, const RowPtr& b) { return a->sortKey() < b->sortKey(); });
    std::size_t kept = 0;
    for (std::size_t j = 0; j < unique.size(); ++j) {
      if (kept > 0 && unique[kept - 1]->sortKey() == unique[j]->sortKey()) {
        unique[kept - 1] = std::move(unique[j]);
      } else {
        if (kept != j) unique[kept] = std::move(unique[j]);
        ++kept;
      }
    }
    unique.resize(kept);
    return unique;
  }
  // The tree of sorted unique rows.
  static NodeRef built(std::vector<RowPtr>& rows, bool take) {
    const std::size_t n = rows.size();
    const std::size_t k = piecesOf(n);
    Nodes level;
    level.reserve(k);
    for (std::size_t j = 0; j < k; ++j) level.push_back(leafOf(rows, n * j / k, n * (j + 1) / k, take));
    return levelsOver(std::move(level));
  }

  // A table of at least twice this many rows is built in pieces side by side, at most eight of them.
  static constexpr std::size_t piecesOfAtLeast = 4096;

  using Write = typename Edits::Write;
  using Changes = std::vector<std::pair<RowPtr, RowPtr>>;

  bool apply(Edits& edits) {
    auto& writes = edits.writes_;
    if (writes.empty()) return false;
    const auto keyLess = [](const Write& a, const Write& b) {
      return detail::compareKeys(a.sortKey(), a.head, b.sortKey(), b.head) < 0;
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
    Changes changes;
    NodeRef root;
    if (!root_) {
      std::vector<RowPtr> rows;
      for (const Write& w : writes) {
        if (!w.row) continue;
        changes.emplace_back(nullptr, w.row);
        rows.push_back(w.row);
      }
      root = built(rows, true);
    } else {
      Nodes out;
      std::vector<Slot> scratch;
      root_->prefetch();
      editing(root_.get(), writes.data(), writes.data() + writes.size(), changes, out, scratch);
      if (changes.empty()) return false;
      root = levelsOver(std::move(out));
      // A root of one child gives way to the child.
      while (root && root->height > 0 && root->count == 1) root = NodeRef::share(inner(*root).children[0]);
    }
    if (changes.empty()) return false;
    Index index = index_;
    if constexpr (requires { index.update(changes); }) {
      index.update(changes);
    } else {
      for (const auto& [before, after] : changes) index.update(before, after);
    }
    root_ = std::move(root);
    index_ = std::move(index);
    return true;
  }

  // Appends to `out` the nodes, of the height of `at`, that hold the rows of `at`
  // with the writes [from, to) made (sorted, one per key, all belonging under
  // `at`): `at` itself when no write changes it, else new nodes, of which only a
  // lone one may hold fewer than leastFill. `changes` receives each row that goes
  // or comes, in key order.
  static void editing(const Node* at, Write* from, Write* to, Changes& changes, Nodes& out,
                      std::vector<Slot>& scratch) {
    if (at->height == 0) {
      editingLeaf(leaf(*at), from, to, changes, out, scratch);
      return;
    }
    const Inner& node = inner(*at);
    node.prefetchChildren();
    // The results of the children written under, each a run of `kids`.
    struct Edited {
      std::uint32_t child;
      std::size_t from, to;
    };
    Edited edited[fanout];
    std::uint32_t editedCount = 0;
    // The writes under each child, and the children written under asked for at once.
    Write* ends[fanout];
    Write* w = from;
    for (std::uint32_t i = 0; i < node.count; ++i) {
      Write* end = to;
      if (i + 1 < node.count && w != to) {
        end = std::partition_point(w, to, [&](const Write& write) {
          return node.compare(write.sortKey(), write.head, i + 1) < 0;
        });
      }
      if (end != w) node.children[i]->prefetch();
      ends[i] = end;
      w = end;
    }
    Nodes kids;
    bool changed = false;
    w = from;
    for (std::uint32_t i = 0; i < node.count && w != to; ++i) {
      Write* end = ends[i];
      if (end == w) continue;
      const std::size_t before = kids.size();
      editing(node.children[i], w, end, changes, kids, scratch);
      if (kids.size() != before + 1 || kids.back().get() != node.children[i]) changed = true;
      edited[editedCount++] = {i, before, kids.size()};
      w = end;
    }
    if (!changed) {
      out.push_back(NodeRef::share(at));
      return;
    }
    // The children: those written under as they came back, the others shared.
    for (std::uint32_t i = 0; i < node.count; ++i) __builtin_prefetch(node.children[i], 1);
    Nodes all;
    all.reserve(node.count + kids.size());
    std::uint32_t next = 0;
    for (std::uint32_t i = 0; i < node.count; ++i) {
      if (next < editedCount && edited[next].child == i) {
        for (std::size_t k = edited[next].from; k < edited[next].to; ++k) all.push_back(std::move(kids[k]));
        ++next;
      } else {
        all.push_back(NodeRef::share(node.children[i]));
      }
    }
    // A child left short takes in a neighbour (and splits again when they overflow one node).
    for (std::size_t i = 0; i < all.size() && all.size() > 1;) {
      if (all[i]->count >= leastFill) {
        ++i;
        continue;
      }
      const std::size_t first = i + 1 < all.size() ? i : i - 1;
      Nodes joined;
      joinPair(all[first], all[first + 1], joined);
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(first) + 1);
      all[first] = std::move(joined[0]);
      if (joined.size() > 1) all.insert(all.begin() + static_cast<std::ptrdiff_t>(first) + 1, std::move(joined[1]));
      i = first;
      if (joined.size() > 1 || all[first]->count >= leastFill) ++i;
    }
    if (!all.empty()) innersOf(all, out);
  }

  // Two neighbours of one height as one node, or two when they overflow one.
  static void joinPair(const NodeRef& a, const NodeRef& b, Nodes& out) {
    if (a->height == 0) {
      std::vector<Slot> rows;
      rows.reserve(a->count + b->count);
      for (std::uint32_t i = 0; i < a->count; ++i) rows.push_back(slotOf(leaf(*a), i));
      for (std::uint32_t i = 0; i < b->count; ++i) rows.push_back(slotOf(leaf(*b), i));
      leavesOf(rows, out);
      return;
    }
    Nodes kids;
    kids.reserve(a->count + b->count);
    for (std::uint32_t i = 0; i < a->count; ++i) kids.push_back(NodeRef::share(inner(*a).children[i]));
    for (std::uint32_t i = 0; i < b->count; ++i) kids.push_back(NodeRef::share(inner(*b).children[i]));
    innersOf(kids, out);
  }

  static void editingLeaf(const Leaf& at, Write* from, Write* to, Changes& changes, Nodes& out,
                          std::vector<Slot>& rows) {
    rows.clear();
    // The rows' counts lie beside the rows, far apart: ask for them all at once.
    for (std::uint32_t k = 0; k < at.count; ++k) {
      __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at.rows[k].get()) - 16), 1);
    }
    bool changed = false;
    std::uint32_t i = 0;
    Write* w = from;
    while (i < at.count || w != to) {
      const int order = i == at.count ? 1 : (w == to ? -1 : at.compare(w->sortKey(), w->head, i) * -1);
      if (order < 0) {
        rows.push_back(slotOf(at, i++));
      } else if (order > 0) {
        if (w->row) {
          changes.emplace_back(nullptr, w->row);
          rows.push_back({w->row, w->row->sortKey(), w->head});
          changed = true;
        }
        ++w;
      } else {
        changes.emplace_back(at.rows[i], w->row);
        if (w->row) rows.push_back({w->row, w->row->sortKey(), w->head});
        changed = true;
        ++i;
        ++w;
      }
    }
    if (!changed) {
      out.push_back(NodeRef::share(&at));
      return;
    }
    leavesOf(rows, out);
  }

  NodeRef root_;
  [[no_unique_address]] Index index_;
};

}  // namespace sorrelby
