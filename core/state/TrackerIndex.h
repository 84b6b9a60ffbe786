#pragma once
// The records of each tracker, kept by a table of the synced state as its index
// (see CowTable): every record of the occurrences (or anchors) table filed under
// the tracker id it names. A tracker's occurrences come in the order of
// GlobalState::occurrencesOf (by the Unicode scalars of the composed occurrence
// ids, equal ids in row order); its anchors in row order.
//
// The index is itself a table of small lists, one per tracker: an edit of one
// record copies the list of its tracker and a path of that table, and a copy of
// the index copies one pointer. Reading one tracker's records walks only them.
// Beside a tracker's occurrences the list keeps their briefs (OccurrenceBrief), side
// by side, for the cycle computation; a record never changes once filed (an edit
// files a new one), so a brief made when its record came in stays true.
// Tracker ids that are canonically equivalent share one list (the merge counts
// them as one tracker), in which each exact spelling has a run of its own (the
// readers match the exact text).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/Occurrence.h"
#include "core/engine/OccurrenceBrief.h"
#include "core/state/Stamped.h"
#include "core/state/TableWalk.h"
#include "core/state/TrackerRecords.h"
#include "core/values/CowTable.h"
#include "core/values/Tasks.h"

namespace sorrelby {

// What an index reads of its records: the item a reader walks, and the id that
// orders a tracker's records before their row ids (none for anchors).
template <class Record>
struct TrackerIndexed;

template <>
struct TrackerIndexed<OccurrenceRecord> {
  using Item = Occurrence;
  static constexpr bool briefed = true;
  static const Occurrence& item(const OccurrenceRecord& record) noexcept { return record.occurrence; }
  static std::string_view sortId(const OccurrenceRecord& record) noexcept { return record.occurrence.id; }
};

template <>
struct TrackerIndexed<AnchorRecord> {
  using Item = AnchorRecord;
  static constexpr bool briefed = false;
  static const AnchorRecord& item(const AnchorRecord& record) noexcept { return record; }
  static std::string_view sortId(const AnchorRecord&) noexcept { return {}; }
};

template <class Record>
class TrackerIndex {
 public:
  using Row = detail::CowRow<Stamped<Record>>;
  using RowPtr = std::shared_ptr<const Row>;
  using Item = typename TrackerIndexed<Record>::Item;

  // One record of a tracker, shared with the table, and the form of its sort id
  // that it is ordered by, worked out once when the record came in.
  struct Entry {
    explicit Entry(RowPtr from)
        : row(std::move(from)), composedId(detail::composedFormIfDifferent(TrackerIndexed<Record>::sortId(record().value))) {}
    RowPtr row;
    // The composed form of the sort id, when it differs from the id.
    OptionalText composedId;

    const std::string& rowId() const noexcept { return row->row.first; }
    const std::string& trackerId() const noexcept { return row->row.second.value.trackerId; }
    const Stamped<Record>& record() const noexcept { return row->row.second; }
    const Item& item() const noexcept { return TrackerIndexed<Record>::item(row->row.second.value); }
    std::string_view sortId() const noexcept {
      return composedId ? std::string_view(*composedId) : TrackerIndexed<Record>::sortId(record().value);
    }
    // By the exact tracker id, then by sort id, then by row id (the table's order).
    friend bool operator<(const Entry& a, const Entry& b) noexcept {
      if (const int order = a.trackerId().compare(b.trackerId()); order != 0) return order < 0;
      if (const int order = a.sortId().compare(b.sortId()); order != 0) return order < 0;
      return a.row->sortKey() < b.row->sortKey();
    }
  };
  using Entries = std::vector<Entry>;

  // One tracker's records in order and, for occurrences, the brief of each beside it
  // (briefs[i] of entries[i]; none for anchors).
  struct List {
    Entries entries;
    std::vector<OccurrenceBrief> briefs;
    // Every record spells the tracker id exactly as the list's key: a walk of the
    // lists reads the id from the key, without going to the records.
    bool spelledAsKey = false;
    // For occurrences, Engine::tally(briefs).
    BriefTally tally;
  };

  // The records of one tracker, in order, read in place: valid while some state
  // holding these very records lives (a copy of the state will do).
  class Range {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Item;
      using difference_type = std::ptrdiff_t;
      using pointer = const Item*;
      using reference = const Item&;

      iterator() = default;
      explicit iterator(const Entry* at) : at_(at) {}
      reference operator*() const { return at_->item(); }
      pointer operator->() const { return &at_->item(); }
      iterator& operator++() {
        ++at_;
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++at_;
        return before;
      }
      difference_type operator-(const iterator& other) const { return at_ - other.at_; }
      friend bool operator==(const iterator&, const iterator&) = default;

     private:
      const Entry* at_ = nullptr;
    };

    Range() = default;
    explicit Range(std::span<const Entry> entries, std::span<const OccurrenceBrief> briefs = {},
                   const BriefTally* tally = nullptr)
        : entries_(entries), briefs_(briefs), tally_(tally) {}
    iterator begin() const { return iterator(entries_.data()); }
    iterator end() const { return iterator(entries_.data() + entries_.size()); }
    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const Item& operator[](std::size_t i) const { return entries_[i].item(); }
    std::span<const Entry> entries() const noexcept { return entries_; }
    // For occurrences, the brief of each record, in the same order.
    std::span<const OccurrenceBrief> briefs() const noexcept { return briefs_; }
    // For the occurrences of a whole list, Engine::tally(briefs()), kept with them; else null.
    const BriefTally* tally() const noexcept { return tally_; }
    // Copies of the items.
    std::vector<Item> copies() const { return std::vector<Item>(begin(), end()); }

   private:
    std::span<const Entry> entries_;
    std::span<const OccurrenceBrief> briefs_;
    const BriefTally* tally_ = nullptr;
  };

  // The index's side of CowTable: a record goes (before) and one comes (after),
  // either null; and the index of a whole table at once.
  void update(const RowPtr& before, const RowPtr& after) {
    if (before && after && before->row.second.value.trackerId == after->row.second.value.trackerId) {
      List list = without(before);
      insert(list, after);
      setList(after->row.second.value.trackerId, std::move(list));
      return;
    }
    if (before) {
      List list = without(before);
      if (list.entries.empty()) {
        byTracker_.erase(before->row.second.value.trackerId);
      } else {
        setList(before->row.second.value.trackerId, std::move(list));
      }
    }
    if (after) {
      List list;
      if (const List* held = byTracker_.lookup(after->row.second.value.trackerId)) {
        list.entries.reserve(held->entries.size() + 1);
        list.entries.assign(held->entries.begin(), held->entries.end());
        list.briefs.reserve(held->briefs.size() + 1);
        list.briefs.assign(held->briefs.begin(), held->briefs.end());
      }
      insert(list, after);
      setList(after->row.second.value.trackerId, std::move(list));
    }
  }

  // The same for many records at once (CowTable::edit): each list touched is
  // copied and filed once, and the lists are filed in one edit of the index's table.
  void update(const std::vector<std::pair<RowPtr, RowPtr>>& changes) {
    if (changes.size() == 1) {
      update(changes.front().first, changes.front().second);
      return;
    }
    // The changes of each list, by the list's key (the composed tracker id), with
    // the spelling the one-by-one updates would have filed it under: that of the last change.
    struct Touched {
      const std::string* spelling = nullptr;
      std::vector<const Row*> gone;
      std::vector<RowPtr> come;
    };
    std::map<std::string, Touched, std::less<>> touched;
    const auto touch = [&](const std::string& trackerId) -> Touched& {
      std::string composed = detail::composedKeyIfDifferent(trackerId);
      Touched& list = touched[composed.empty() ? trackerId : composed];
      list.spelling = &trackerId;
      return list;
    };
    for (const auto& [before, after] : changes) {
      if (before) touch(before->row.second.value.trackerId).gone.push_back(before.get());
      if (after) touch(after->row.second.value.trackerId).come.push_back(after);
    }
    typename CowTable<List>::Edits edits;
    for (auto& [key, change] : touched) {
      List list;
      if (const List* held = byTracker_.lookup(key)) {
        list.entries.reserve(held->entries.size() + change.come.size());
        list.briefs.reserve(held->briefs.size() + change.come.size());
        for (std::size_t i = 0; i < held->entries.size(); ++i) {
          const Row* row = held->entries[i].row.get();
          if (std::find(change.gone.begin(), change.gone.end(), row) != change.gone.end()) continue;
          list.entries.push_back(held->entries[i]);
          if (!held->briefs.empty()) list.briefs.push_back(held->briefs[i]);
        }
      }
      for (const RowPtr& row : change.come) insert(list, row);
      if (list.entries.empty()) {
        edits.erase(key);
        continue;
      }
      list.spelledAsKey = spelledAs(*change.spelling, list.entries);
      if constexpr (TrackerIndexed<Record>::briefed) list.tally = Engine::tally(list.briefs);
      edits.set(*change.spelling, std::move(list));
    }
    byTracker_.edit(std::move(edits));
  }

  static TrackerIndex built(const std::vector<RowPtr>& rows, const TaskRunner& runner = {}) {
    // The rows of each exact tracker id, in table order: a counting sort by the
    // id's place in `trackers`.
    std::vector<std::string_view> trackers;
    std::vector<std::uint32_t> trackerOfRow(rows.size());
    placeTrackers(rows, trackers, trackerOfRow, runner);
    std::vector<std::size_t> start(trackers.size() + 1, 0);
    for (const std::uint32_t tracker : trackerOfRow) ++start[tracker + 1];
    for (std::size_t t = 0; t < trackers.size(); ++t) start[t + 1] += start[t];
    std::vector<std::size_t> byTracker(rows.size());
    {
      std::vector<std::size_t> next(start.begin(), start.end() - 1);
      for (std::size_t i = 0; i < rows.size(); ++i) byTracker[next[trackerOfRow[i]]++] = i;
    }

    // The trackers by list (the composed id), then by exact id.
    std::vector<std::string> composed(trackers.size());
    for (std::size_t t = 0; t < trackers.size(); ++t) composed[t] = detail::composedKeyIfDifferent(trackers[t]);
    const auto listOfTracker = [&](std::size_t t) -> std::string_view {
      return composed[t].empty() ? trackers[t] : std::string_view(composed[t]);
    };
    std::vector<std::uint32_t> order(trackers.size());
    for (std::size_t t = 0; t < order.size(); ++t) order[t] = static_cast<std::uint32_t>(t);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (const int by = listOfTracker(a).compare(listOfTracker(b)); by != 0) return by < 0;
      return trackers[a] < trackers[b];
    });
    // Where each list begins in `order`.
    std::vector<std::size_t> listStarts;
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (k == 0 || listOfTracker(order[k]) != listOfTracker(order[k - 1])) listStarts.push_back(k);
    }
    listStarts.push_back(order.size());

    // The records of list l.
    const auto sizeOfList = [&](std::size_t l) {
      std::size_t size = 0;
      for (std::size_t k = listStarts[l]; k < listStarts[l + 1]; ++k) size += start[order[k] + 1] - start[order[k]];
      return size;
    };

    // Each list is made on its own: its trackers' records, each tracker's by
    // sort id (equal ids in table order), then their briefs.
    std::vector<std::pair<std::string, List>> lists(listStarts.size() - 1);
    const auto makeLists = [&](std::size_t from, std::size_t to) {
      const auto bySortId = [](const Entry& a, const Entry& b) { return a.sortId() < b.sortId(); };
      for (std::size_t l = from; l < to; ++l) {
        Entries entries;
        entries.reserve(sizeOfList(l));
        for (std::size_t k = listStarts[l]; k < listStarts[l + 1]; ++k) {
          const std::size_t first = entries.size();
          for (std::size_t i = start[order[k]]; i < start[order[k] + 1]; ++i) entries.emplace_back(rows[byTracker[i]]);
          if (!std::is_sorted(entries.begin() + first, entries.end(), bySortId)) {
            std::stable_sort(entries.begin() + first, entries.end(), bySortId);
          }
        }
        const std::string_view key = listOfTracker(order[listStarts[l]]);
        lists[l] = {std::string(key), listOf(key, std::move(entries))};
      }
    };
    // Pieces of about an eighth of the records each, or fewer of 4096 at least.
    std::vector<Task> tasks;
    const std::size_t share = std::max<std::size_t>(rows.size() / 8, 4096);
    for (std::size_t l = 0, taken = 0, from = 0; l < lists.size(); ++l) {
      taken += sizeOfList(l);
      if (taken >= share || l + 1 == lists.size()) {
        tasks.emplace_back([&makeLists, from, to = l + 1] { makeLists(from, to); });
        from = l + 1;
        taken = 0;
      }
    }
    runTasks(runner, tasks);
    TrackerIndex index;
    index.byTracker_ = CowTable<List>::fromRows(std::move(lists), runner);
    return index;
  }

  // The records that name exactly `trackerId`.
  Range of(std::string_view trackerId) const {
    const List* list = byTracker_.lookup(trackerId);
    if (list == nullptr) return {};
    const Entries& entries = list->entries;
    // Most often every record spells the id alike.
    if (entries.front().trackerId() == trackerId && entries.back().trackerId() == trackerId) return rangeOf(*list);
    const auto [from, to] = std::equal_range(entries.begin(), entries.end(), trackerId, SpellingLess{});
    return rangeOf(*list, static_cast<std::size_t>(from - entries.begin()), static_cast<std::size_t>(to - from));
  }

  // The records of every tracker id canonically equivalent to `trackerId`, by
  // exact id first.
  Range ofEquivalent(std::string_view trackerId) const {
    const List* list = byTracker_.lookup(trackerId);
    return list != nullptr ? rangeOf(*list) : Range();
  }

  // Calls f(trackerId, range) for every tracker id that some record names, in no
  // particular order; trackerId points into the records.
  template <class F>
  void forEachTracker(F&& f) const {
    walkAhead(byTracker_, [&f](const std::string& key, const List& list) {
      // Most often every record spells the id as the key: the list is one run.
      if (list.spelledAsKey) {
        f(std::string_view(key), rangeOf(list));
        return;
      }
      const Entries& entries = list.entries;
      if (entries.front().trackerId() == entries.back().trackerId()) {
        f(std::string_view(entries.front().trackerId()), rangeOf(list));
        return;
      }
      for (std::size_t from = 0; from < entries.size();) {
        const std::string& trackerId = entries[from].trackerId();
        std::size_t to = from + 1;
        while (to < entries.size() && entries[to].trackerId() == trackerId) ++to;
        f(std::string_view(trackerId), rangeOf(list, from, to - from));
        from = to;
      }
    });
  }

 private:
  struct SpellingLess {
    bool operator()(const Entry& a, std::string_view b) const noexcept { return a.trackerId() < b; }
    bool operator()(std::string_view a, const Entry& b) const noexcept { return a < b.trackerId(); }
  };

  // The text that a record's tracker id is held in, as the bulk build groups rows by:
  // the records a reader read share one block per tracker id, so rows of one
  // tracker are most often grouped by the block's address alone, without reading
  // or hashing the id; blocks of equal texts are then joined by their texts.
  static const void* heldIn(const SharedText& trackerId) noexcept { return &trackerId.str(); }
  static const void* heldIn(const std::string& trackerId) noexcept { return &trackerId; }

  // Each row's tracker as a place in `trackers` (distinct exact ids, in no set
  // order). Rows are grouped by the block their id is held in, piece by piece
  // side by side for a large table, then the blocks' texts are joined.
  static void placeTrackers(const std::vector<RowPtr>& rows, std::vector<std::string_view>& trackers,
                            std::vector<std::uint32_t>& trackerOfRow, const TaskRunner& runner) {
    constexpr std::size_t leastPiece = 16384;
    const std::size_t pieces = runner ? std::clamp<std::size_t>(rows.size() / leastPiece, 1, 8) : 1;
    // Per piece, the blocks met in it (a block's first row's id beside it).
    struct Piece {
      std::vector<const void*> blocks;
      std::vector<std::string_view> ids;
      std::vector<std::uint32_t> places;  // of each block, in `trackers`
    };
    std::vector<Piece> found(pieces);
    std::vector<Task> tasks;
    tasks.reserve(pieces);
    for (std::size_t p = 0; p < pieces; ++p) {
      tasks.emplace_back([&, p] {
        Piece& piece = found[p];
        std::unordered_map<const void*, std::uint32_t> blockOf;
        for (std::size_t i = rows.size() * p / pieces; i < rows.size() * (p + 1) / pieces; ++i) {
          const auto& trackerId = rows[i]->row.second.value.trackerId;
          const auto [at, added] = blockOf.try_emplace(heldIn(trackerId), static_cast<std::uint32_t>(piece.blocks.size()));
          if (added) {
            piece.blocks.push_back(at->first);
            piece.ids.push_back(trackerId);
          }
          trackerOfRow[i] = at->second;
        }
      });
    }
    runTasks(runner, tasks);
    // The blocks of all pieces, joined where they hold one text.
    std::unordered_map<const void*, std::uint32_t> placeOfBlock;
    std::unordered_map<std::string_view, std::uint32_t> placeOfText;
    for (Piece& piece : found) {
      piece.places.resize(piece.blocks.size());
      for (std::size_t b = 0; b < piece.blocks.size(); ++b) {
        const auto [block, newBlock] = placeOfBlock.try_emplace(piece.blocks[b], 0);
        if (newBlock) {
          const auto [text, newText] =
              placeOfText.try_emplace(piece.ids[b], static_cast<std::uint32_t>(trackers.size()));
          if (newText) trackers.push_back(piece.ids[b]);
          block->second = text->second;
        }
        piece.places[b] = block->second;
      }
    }
    tasks.clear();
    for (std::size_t p = 0; p < pieces; ++p) {
      tasks.emplace_back([&, p] {
        const std::vector<std::uint32_t>& places = found[p].places;
        for (std::size_t i = rows.size() * p / pieces; i < rows.size() * (p + 1) / pieces; ++i) {
          trackerOfRow[i] = places[trackerOfRow[i]];
        }
      });
    }
    runTasks(runner, tasks);
  }

  // Files `list`, whose entries (with their briefs beside them) are all of one tracker,
  // under `key`, the tracker id of one of them.
  void setList(const std::string& key, List list) {
    list.spelledAsKey = spelledAs(key, list.entries);
    if constexpr (TrackerIndexed<Record>::briefed) list.tally = Engine::tally(list.briefs);
    byTracker_.set(key, std::move(list));
  }

  // Sorted by exact id first: the first and last records spell the id alike when all do.
  static bool spelledAs(std::string_view key, const Entries& entries) {
    return entries.front().trackerId() == key && entries.back().trackerId() == key;
  }

  static List listOf(std::string_view key, Entries entries) {
    const bool spelledAsKey = spelledAs(key, entries);
    List list{std::move(entries), {}, spelledAsKey, {}};
    if constexpr (TrackerIndexed<Record>::briefed) {
      list.briefs.reserve(list.entries.size());
      for (const Entry& entry : list.entries) list.briefs.emplace_back(entry.item());
      list.tally = Engine::tally(list.briefs);
    }
    return list;
  }

  static Range rangeOf(const List& list) { return rangeOf(list, 0, list.entries.size()); }
  static Range rangeOf(const List& list, std::size_t from, std::size_t count) {
    const std::span<const Entry> entries(list.entries.data() + from, count);
    if (list.briefs.empty()) return Range(entries);
    const bool whole = from == 0 && count == list.entries.size();
    return Range(entries, std::span<const OccurrenceBrief>(list.briefs.data() + from, count),
                 whole ? &list.tally : nullptr);
  }

  // The list of `row`'s tracker without `row`: its other entries, with their briefs as
  // they were made (a record never changes once filed), so that no record is read again.
  List without(const RowPtr& row) const {
    List list;
    if (const List* held = byTracker_.lookup(row->row.second.value.trackerId)) {
      list.entries.reserve(held->entries.size() + 1);
      list.briefs.reserve(held->briefs.size() + 1);
      for (std::size_t i = 0; i < held->entries.size(); ++i) {
        if (held->entries[i].row == row) continue;
        list.entries.push_back(held->entries[i]);
        if (!held->briefs.empty()) list.briefs.push_back(held->briefs[i]);
      }
    }
    return list;
  }

  // Files `row` in its place in `list`, with its brief beside it.
  static void insert(List& list, const RowPtr& row) {
    Entry entry(row);
    const auto at = std::upper_bound(list.entries.begin(), list.entries.end(), entry);
    const auto offset = at - list.entries.begin();
    if constexpr (TrackerIndexed<Record>::briefed) {
      list.briefs.insert(list.briefs.begin() + offset, OccurrenceBrief(entry.item()));
    }
    list.entries.insert(at, std::move(entry));
  }

  CowTable<List> byTracker_;
};

using OccurrenceIndex = TrackerIndex<OccurrenceRecord>;
using AnchorIndex = TrackerIndex<AnchorRecord>;

}  // namespace sorrelby
