#pragma once
// Last-writer-wins merges of synced states, record by record.
//
// Of the copies of one record the one with the greatest precedence key wins:
// the later `updatedAt`, then the greater `updatedBy`, then the byte-wise
// greater canonical JSON text. A tombstone removes the winner unless the winner
// is strictly later by (stamp, device id). After every merge a tracker has at
// most one open occurrence. The merges are pure: they never change their
// inputs, cannot fail and make no stamps of their own.

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/merge/RecordStamp.h"
#include "core/state/GlobalState.h"
#include "core/state/Stamped.h"
#include "core/text/Text.h"

namespace sorrelby::Merge {

// True when b comes before a in the order of UTF-16 code units (the first
// differing unit decides, a prefix comes first); false when a comes first or
// the two are equal. No normalisation, folding or locale. The canonical JSON
// text sorts object keys ascending by this order.
inline bool utf16Follows(std::string_view a, std::string_view b) { return Text::compareUTF16(b, a) < 0; }

// One copy of one record of a table of T as a merge sees it: a record this
// version reads (`typed`), or one carried as JSON because it does not read
// (`opaque`). A copy refers to the record; it lives no longer than the table
// row it was made from.
template <class T>
class Copy {
 public:
  static Copy typed(const Stamped<T>& record) { return Copy(&record); }
  static Copy opaque(const OpaqueRecord& record) { return Copy(&record); }

  bool isTyped() const noexcept { return std::holds_alternative<const Stamped<T>*>(record_); }
  const Stamped<T>& typedRecord() const { return *std::get<const Stamped<T>*>(record_); }
  const OpaqueRecord& opaqueRecord() const { return *std::get<const OpaqueRecord*>(record_); }

  const std::string& updatedAt() const {
    return isTyped() ? typedRecord().updatedAt.str() : opaqueRecord().updatedAt();
  }
  const std::string& updatedBy() const {
    return isTyped() ? typedRecord().updatedBy.str() : opaqueRecord().updatedBy();
  }

  // The UTF-8 bytes of the copy's canonical JSON text (stamps and kept unknown
  // keys included); empty when a typed record cannot be written as JSON.
  std::string canonicalBytes() const;

  // True exactly when `holder` sorts strictly before this copy by
  // (updatedAt, updatedBy, canonical bytes). The bytes are made only when both
  // stamp fields agree. Whether a copy is typed or opaque decides only for
  // occurrences with equal stamps: there the typed copy wins (below).
  bool supersedes(const Copy& holder) const {
    const int byStamps = RecordStamp::compare(RecordStamp::Pair{holder.updatedAt(), holder.updatedBy()},
                                              RecordStamp::Pair{updatedAt(), updatedBy()});
    if (byStamps != 0) return byStamps < 0;
    if constexpr (std::is_same_v<T, OccurrenceRecord>) {
      // Copies of one write, read on one device and carried unread on another.
      // Only a typed occurrence takes part in the one-open-occurrence step, whose
      // tombstone carries the write's own stamps and so removes every copy of
      // it: were the carried copy to win on its bytes, whether the write
      // survives would depend on which states met first.
      if (isTyped() != holder.isTyped()) return isTyped();
    }
    // Copies of one and the same write, the common case, have the same bytes.
    if (writesSameBytesAs(holder)) return false;
    return holder.canonicalBytes() < canonicalBytes();
  }

  // True when the two copies are known, without writing them, to have the same
  // canonical bytes: the same record, or typed records equal field by field,
  // stamps included, with no unknown keys (whose texts compare by canonical
  // equivalence, not by bytes).
  bool writesSameBytesAs(const Copy& other) const {
    if (record_ == other.record_) return true;
    if (!isTyped() || !other.isTyped()) return false;
    const Stamped<T>& a = typedRecord();
    const Stamped<T>& b = other.typedRecord();
    return !a.unknown && !b.unknown && a.updatedAt == b.updatedAt && a.updatedBy == b.updatedBy &&
           a.value == b.value;
  }

 private:
  template <class P>
  explicit Copy(P record) : record_(record) {}

  std::variant<const Stamped<T>*, const OpaqueRecord*> record_;
};

// Tombstone against tombstone under one key: the newcomer replaces the holder
// when it is strictly later by (deletedAt, deletedBy). Texts that are
// canonically equivalent tie in that order yet are written differently; among
// them the byte-wise greater (deletedAt, then deletedBy) stays, so that which
// spelling is kept never depends on which state came first.
inline bool tombstoneSupersedes(const Tombstone& newcomer, const Tombstone& holder) {
  const int order = RecordStamp::compare(RecordStamp::Pair{holder.deletedAt, holder.deletedBy},
                                         RecordStamp::Pair{newcomer.deletedAt, newcomer.deletedBy});
  if (order != 0) return order < 0;
  if (const int at = holder.deletedAt.compare(newcomer.deletedAt); at != 0) return at < 0;
  return holder.deletedBy.compare(newcomer.deletedBy) < 0;
}

// Record against tombstone under one key: the record stays only when it is
// strictly later by (stamp, device id); an equal pair lets the deletion win.
inline bool survives(std::string_view updatedAt, std::string_view updatedBy, const Tombstone& tombstone) {
  return RecordStamp::precedes(RecordStamp::Pair{tombstone.deletedAt, tombstone.deletedBy},
                               RecordStamp::Pair{updatedAt, updatedBy});
}

// Folds any number of states into one (the merge of device states). Every state
// is first migrated (GlobalState::migrated()), seeing the tombstones of all the
// states: a contact that some state deleted is not made again from another
// state's free-text for-whom. Then for every record key the winning copy of all
// states meets the winning tombstone. The result does not depend on the order
// of the states. An empty list gives the empty state.
GlobalState merge(const std::vector<GlobalState>& states);

// Applies `incoming` to `base` (the pairwise merge): starts from `base` and
// settles only the keys that `incoming` names through its records, its
// tombstones and its carried rows, by the rules of merge(). When either state
// still holds a free-text for-whom, gives merge({base, incoming}) instead.
//
// Its cost grows with `incoming`, not with `base`, when `base` is a result of
// merge() or apply() (as the running states of a journal pass are): the merges
// remember, for the last few tables they gave back, whether the trackers need
// the migration and which open occurrences each tracker has. Any other base is
// walked once for these two facts. What is remembered never changes a result;
// it holds a few earlier tables alive until newer ones take their place.
GlobalState apply(const GlobalState& incoming, const GlobalState& base);  // apply(_:to:)

// Leaves each tracker at most one open occurrence: of the open occurrences of
// one tracker the greatest by (updatedAt, updatedBy, record id) stays; each
// other is removed and tombstoned with its own stamp pair.
void keepOneOpenOccurrence(GlobalState& state);

template <class T>
std::string Copy<T>::canonicalBytes() const {
  std::string bytes;
  try {
    if (isTyped()) {
      appendCanonicalText(bytes, typedRecord());
    } else {
      opaqueRecord().json().appendCanonicalText(bytes);
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // A record that cannot be written compares with no bytes at all.
    bytes.clear();
  }
  return bytes;
}

}  // namespace sorrelby::Merge
