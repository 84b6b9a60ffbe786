#pragma once
// The whole of the user's synced data as one value: nine tables of stamped
// records, the tombstones of deleted records, and the rows carried unread.
//
// Every table is a CowTable: copying a state copies a few pointers, and an edit
// of one row copies only a path of that one table (and of its index), so copies
// are cheap and independent. The occurrences and anchors tables carry their
// records by tracker as their index, so reading one thing's records never walks
// the others. Tables are ordered by row id (by the scalars of the composed ids,
// which is byte order for ASCII ids), so every walk over the state goes in one
// fixed order on every device; where several rows compete (two occurrences with one
// id, two anchors with one key), that order decides.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/engine/EngineInput.h"
#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/state/Category.h"
#include "core/state/Contact.h"
#include "core/state/Event.h"
#include "core/state/ReaderProfile.h"
#include "core/state/Stamped.h"
#include "core/state/TrackerIndex.h"
#include "core/state/TrackerRecords.h"
#include "core/values/CalendarDate.h"
#include "core/values/CowTable.h"

namespace sorrelby {

class JSONValue;

// Row id -> stamped record. The occurrences and anchors tables file their records
// by tracker as they go (TrackerIndex).
template <class T>
using StampedTable = CowTable<Stamped<T>>;
// Row id -> carried row.
using OpaqueTable = CowTable<OpaqueRecord>;

struct GlobalState {
  StampedTable<Contact> contacts;
  StampedTable<ContactGroup> groups;
  StampedTable<GroupMember> groupMembers;
  StampedTable<Category> categories;
  StampedTable<Tracker> trackers;
  StampedTable<OccurrenceRecord> occurrences;
  // Filed under trackerId + "." + key.
  StampedTable<AnchorRecord> anchors;
  StampedTable<Event> events;
  // Setting key -> the setting's text.
  StampedTable<std::string> settings;
  // Record key (tombstoneKey) -> tombstone.
  CowTable<Tombstone> tombstones;
  // Table name -> the rows of that table carried without being read: rows of tables
  // this version does not know, and rows of the nine that did not read as their type.
  CowTable<OpaqueTable> opaque;

  // The names of the nine tables, in field order.
  static constexpr std::array<std::string_view, 9> tableNames = {
      "contacts", "groups", "groupMembers", "categories", "trackers", "occurrences", "anchors", "events", "settings"};

  // Built as an aggregate, GlobalState{contacts, groups, ..., settings, tombstones},
  // or with designated members; `opaque` is then empty. GlobalState{} is the empty state.

  // occurrences(of:): the occurrences whose record names `trackerId` (exact text),
  // sorted by occurrence id in the Unicode scalar order of the composed forms;
  // matched by the record, never by the row id. Equal ids keep row id order.
  // Costs the occurrences of that tracker.
  std::vector<Occurrence> occurrencesOf(std::string_view trackerId) const;
  // The same, read in place (valid while this state, or a copy of it, lives unchanged).
  OccurrenceIndex::Range occurrenceRangeOf(std::string_view trackerId) const {
    return occurrences.index().of(trackerId);
  }
  // anchors(of:): anchor key -> day for the anchor records that name `trackerId`.
  // Where two records carry one key, the one under the later row id wins.
  AnchorDays anchorsOf(std::string_view trackerId) const;
  // The same for every tracker at once, read off the indexes: tracker id -> its
  // occurrences (in occurrencesOf's order; ids and occurrences point into this
  // state's rows, so they hold while the state is unchanged) and its anchor days
  // (as anchorsOf).
  std::unordered_map<std::string_view, std::vector<const Occurrence*>> occurrencesByTracker() const;
  std::map<std::string, AnchorDays, std::less<>> anchorsByTracker() const;

  // True when no table, tombstone or carried row holds an entry. A carried table
  // name without rows does not count.
  bool isEmpty() const;

  // The news profile read from the settings.
  ReaderProfile readerProfile() const;

  // Whether some tracker still holds a free-text for-whom to move into contacts, and
  // the state with it moved (defined with that migration, ForWhomMigration.cpp).
  bool needsMigration() const;
  GlobalState migrated() const;

  // table + "/" + id, nothing escaped: the key of a row's tombstone.
  static std::string tombstoneKey(std::string_view table, std::string_view id);

  // Calls f(name, table) for each of the nine tables, in the order of tableNames.
  template <class F>
  void forEachTable(F&& f) const {
    eachTable(*this, f);
  }
  template <class F>
  void forEachTable(F&& f) {
    eachTable(*this, f);
  }

  friend bool operator==(const GlobalState&, const GlobalState&) = default;

 private:
  template <class Self, class F>
  static void eachTable(Self& self, F& f) {
    f(tableNames[0], self.contacts);
    f(tableNames[1], self.groups);
    f(tableNames[2], self.groupMembers);
    f(tableNames[3], self.categories);
    f(tableNames[4], self.trackers);
    f(tableNames[5], self.occurrences);
    f(tableNames[6], self.anchors);
    f(tableNames[7], self.events);
    f(tableNames[8], self.settings);
  }
};

// The state object of the state file. Writes the nine tables and "tombstones"
// always, and each carried table of another name; a table with carried rows is
// written as those rows with the typed rows over them.
// The text is the canonical (sorted-key) JSON text of the state object.
void appendJSONText(std::string& out, const GlobalState& state);

// Reads a state object: strict in its structure (a table that is not an object, or
// an ill-formed tombstone, fails the whole reading with DecodingError), lenient row by
// row (a row that does not read as its type but carries text stamps is carried, a row
// without text stamps is dropped). Nothing is returned on failure.
void fromJSON(const JSONValue& json, GlobalState& out);

}  // namespace sorrelby
