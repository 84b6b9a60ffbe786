#pragma once
// The synced state as the book database keeps it: one line per record key, the
// canonical JSON text of the record, or of the tombstone, that stands there.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/state/GlobalState.h"
#include "core/values/Tasks.h"

namespace sorrelby {

struct BookLine {
  // The canonical JSON text of one record or one tombstone.
  std::string text;
  // The tracker that an occurrence record belongs to; absent for every other line.
  std::optional<std::string> tracker;

  // A tombstone's text begins {"deletedAt": and holds no "updatedAt": anywhere
  // (a record with a further member "deletedAt" begins the same way). Reads no JSON.
  static bool isTombstone(std::string_view text) noexcept;
  bool isTombstone() const noexcept { return isTombstone(text); }

  friend bool operator==(const BookLine&, const BookLine&) = default;
};

// The keys whose line differs between a state and the state written before it.
struct LineChanges {
  // Keys whose line is new or may differ: a record, tombstone or carried row
  // under the key is new or changed, or one of two that stood there is gone.
  std::set<std::string> changed;
  // Keys of the earlier state under which the new state holds nothing at all.
  std::set<std::string> removed;

  friend bool operator==(const LineChanges&, const LineChanges&) = default;
};

// lineChanges(from:) of `state`, measured against `from`. Never fails.
LineChanges lineChanges(const GlobalState& state, const GlobalState& from);

// The lines of the given keys of the state (keys without anything under them
// give no line). Where a record and a tombstone share a key, the record's line
// stands only when its (updatedAt, updatedBy) is later than the tombstone's
// (deletedAt, deletedBy).
std::map<std::string, BookLine> bookLines(const GlobalState& state, const std::set<std::string>& keys);
// The lines of the whole state.
std::map<std::string, BookLine> bookLines(const GlobalState& state);

// A line that could not be read back: kept out of the state, named with why.
struct UnreadableLine {
  std::string key;
  std::string reason;

  friend bool operator==(const UnreadableLine&, const UnreadableLine&) = default;
};

struct BookRead {
  GlobalState state;
  std::vector<UnreadableLine> unreadable;
};

// The texts that the readers of the runs of one book share: a text that rows of
// several runs repeat (the tracker id of a thing's occurrences, which key order
// scatters over the whole book) is held once, whichever reader met it first.
// Readers on several threads may share one.
class BookLineTexts {
 public:
  BookLineTexts();
  ~BookLineTexts();
  BookLineTexts(const BookLineTexts&) = delete;
  BookLineTexts& operator=(const BookLineTexts&) = delete;

  // The text held for these bytes, which holds them from now on if none did.
  SharedText text(std::string_view bytes);

 private:
  struct Part;
  std::unique_ptr<Part[]> parts_;
};

// Rebuilds a state from stored lines, one line at a time: each line is read on
// its own, so a damaged line loses that line only. Keys that do not cut into a
// table and an id are passed over without a word. Lines given in key order
// build the state fastest.
class BookLineReader {
 public:
  BookLineReader();
  // A reader of one run of a book, sharing its repeated texts with the readers of the other runs.
  explicit BookLineReader(std::shared_ptr<BookLineTexts> texts);
  ~BookLineReader();
  BookLineReader(BookLineReader&&) noexcept;
  BookLineReader& operator=(BookLineReader&&) noexcept;

  // Makes room for this many records of the table (an estimate; nothing else changes).
  void reserve(std::string_view table, std::size_t lines);
  void add(std::string_view key, std::string_view text);
  // No line follows: what served only the reading of lines (the table of texts
  // shared between them, the tree they are read into) goes now, on this thread.
  void endOfLines();
  // With a runner, the tables are built side by side; the state is the same.
  BookRead finish(const TaskRunner& runner = {}) &&;
  // The state of several readers that read consecutive runs of one book's
  // lines (in key order), so that the runs can be read side by side.
  static BookRead finish(std::vector<BookLineReader> readers, const TaskRunner& runner = {});

 private:
  struct Pending;
  // Builds the state of `pending`, running `alongside` among the tables' tasks.
  static BookRead build(Pending& pending, const TaskRunner& runner, std::vector<Task> alongside);
  std::unique_ptr<Pending> pending_;
};

// init(bookLines:): the state of a map from line key to line text.
BookRead readBookLines(const std::map<std::string, std::string>& lines);

// The part of the state under the given keys: its records, carried rows and tombstones there.
GlobalState subset(const GlobalState& state, const std::set<std::string>& keys);
// The part of the state under keys[start..<end].
GlobalState subset(const GlobalState& state, const std::vector<std::string>& keys, std::size_t start,
                   std::size_t end);  // subset(keyRun:)

}  // namespace sorrelby
