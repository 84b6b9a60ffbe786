#pragma once
// Looking at the past: the state of one saved day rebuilt from its device files
// or from its journal snapshot and batches, what going back from one state to
// another would bring back, remove and change, and a restore into a copy.
//
// Records are compared by their values alone, never by their stamps or kept
// unknown members. Everything here is a pure function of its arguments; the
// readers of the backup service beside it are in RestoreReaders.h.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/journal/JournalStorage.h"
#include "core/journal/TableDiff.h"
#include "core/state/GlobalState.h"

namespace sorrelby {

class JSONValue;

namespace Restore {

// What one table, or a group of tables, would see going from `from` to `to`.
struct Count {
  // Records `to` holds and `from` lacks.
  std::int64_t back = 0;
  // Records `from` holds and `to` lacks.
  std::int64_t gone = 0;
  // Records both hold with different values.
  std::int64_t changed = 0;

  bool isEmpty() const { return back == 0 && gone == 0 && changed == 0; }
  friend bool operator==(const Count&, const Count&) = default;
};

struct Summary {
  // The trackers, with the changes of their occurrences and anchors.
  Count things;
  Count contacts;
  Count events;
  // back + gone + changed of the groups, group members and categories together.
  std::int64_t others = 0;

  bool isEmpty() const { return things.isEmpty() && contacts.isEmpty() && events.isEmpty() && others == 0; }
  friend bool operator==(const Summary&, const Summary&) = default;
};

// {"back", "gone", "changed"}; {"things", "contacts", "events", "others"}. Every
// key is written and required (a whole number where it is a number); other keys
// are ignored.
JSONValue toJSON(const Count& count);
void fromJSON(const JSONValue& json, Count& out);
JSONValue toJSON(const Summary& summary);
void fromJSON(const JSONValue& json, Summary& out);

// Why a saved day could not be read. Nothing of the day is returned with it.
class DayFailure : public std::exception {
 public:
  enum class Case {
    // A file or batch of the day has a format version above what the reader accepts.
    newerFormat,
    // A file or batch does not inflate, parse or decode, or is not a state file of
    // this format or of the expected device.
    unreadable,
  };
  explicit DayFailure(Case failureCase) noexcept : case_(failureCase) {}
  static DayFailure newerFormat() noexcept { return DayFailure(Case::newerFormat); }
  static DayFailure unreadable() noexcept { return DayFailure(Case::unreadable); }

  Case failureCase() const noexcept { return case_; }
  const char* what() const noexcept override;
  friend bool operator==(const DayFailure& a, const DayFailure& b) noexcept { return a.case_ == b.case_; }

 private:
  Case case_;
};

// The tables a restore puts back: the nine of GlobalState::tableNames but
// "settings". Made once, on first use (safe from several threads).
const std::set<std::string, std::less<>>& tables();

// The merge of the day's states in their order; none for no state.
std::optional<GlobalState> dayState(const std::vector<GlobalState>& states);

// A journal day: its snapshot, then each batch in order, read with `readsVersion`
// as the highest format version accepted. A snapshot or batch of a higher version
// fails the read with newerFormat, any other defect with unreadable; none when the
// day has neither snapshot nor batches.
std::optional<GlobalState> dayState(const JournalDay& day, std::int64_t readsVersion);

// The snapshot's state, or the empty state without one, with each batch state
// applied over it in order; none when there is neither.
std::optional<GlobalState> dayState(const std::optional<GlobalState>& snapshot,
                                    const std::vector<GlobalState>& batches);

// One table going from `from` to `to`: the union of the two tables' ids, each
// counted back, gone, or changed when the two values differ.
template <class T>
Count count(const StampedTable<T>& to, const StampedTable<T>& from) {
  Count result;
  detail::diffTables(
      to, from,
      [&](const std::string& id, const Stamped<T>& record) {
        const Stamped<T>* old = from.lookup(id);
        if (old == nullptr) {
          ++result.back;
        } else if (!(old->value == record.value)) {
          ++result.changed;
        }
      },
      [&](const std::string&) { ++result.gone; });
  return result;
}

// What going from `from` (the state now) back to `to` would do. A tracker that is
// itself unchanged counts as changed once when any of its occurrences or anchors
// changed; the settings, the tombstones and the carried tables are not counted.
Summary summary(const GlobalState& from, const GlobalState& to);

// A copy of `to` with every table of tables() restored from `saved` (against `to`),
// stamped (at, by), by the revert of undo and redo. The settings stay as `to` has them.
GlobalState apply(const GlobalState& saved, const GlobalState& to, const std::string& at, const std::string& by);

}  // namespace Restore

}  // namespace sorrelby
