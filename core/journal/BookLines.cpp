#include "core/journal/BookLines.h"

#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/journal/DirectLines.h"
#include "core/journal/LineBounds.h"
#include "core/journal/RecordKeys.h"
#include "core/journal/StateTables.h"
#include "core/journal/TableDiff.h"
#include "core/merge/RecordStamp.h"
#include "core/state/TrackerRecords.h"
#include "core/text/Text.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

namespace {

template <class S>
struct StampedValue;
template <class T>
struct StampedValue<Stamped<T>> {
  using type = T;
};
// The record type of a table of the state.
template <class Table>
using RecordOf = typename StampedValue<typename Table::mapped_type>::type;

// The rows of a table being read, each made as it is read.
template <class V>
using Rows = std::vector<typename CowTable<V>::PreparedRow>;

std::string lineKey(std::string_view table, std::string_view id) {
  std::string key;
  key.reserve(table.size() + 1 + id.size());
  key += table;
  key += '/';
  key += id;
  return key;
}

constexpr std::string_view tombstoneStart = "{\"deletedAt\":";
constexpr std::string_view recordStampMember = "\"updatedAt\":";

std::optional<std::string> trackerOfOpaqueOccurrence(const JSONValue& json) {
  if (!json.isObject()) return std::nullopt;
  const JSONValue* value = json.asObject().find("value");
  if (value == nullptr || !value->isObject()) return std::nullopt;
  const JSONValue* tracker = value->asObject().find("trackerId");
  if (tracker == nullptr || !tracker->isString()) return std::nullopt;
  return tracker->asString();
}

// The record line of `table`/`id`, with its stamps, or none when nothing stands there.
struct RecordLine {
  BookLine line;
  std::string_view updatedAt;
  std::string_view updatedBy;
};

std::optional<RecordLine> recordLine(const GlobalState& state, std::string_view table, std::string_view id) {
  std::optional<RecordLine> found;
  // A typed row stands over a carried row of the same key.
  detail::forEachTableMember([&](std::string_view name, auto member) {
    if (found || name != table) return;
    if (const auto* record = (state.*member).lookup(id)) {
      RecordLine result{{}, record->updatedAt, record->updatedBy};
      appendCanonicalText(result.line.text, *record);
      if constexpr (std::is_same_v<RecordOf<std::decay_t<decltype(state.*member)>>, OccurrenceRecord>) {
        result.line.tracker = record->value.trackerId;
      }
      found = std::move(result);
    }
  });
  if (found) return found;
  if (const OpaqueTable* rows = state.opaque.lookup(table)) {
    if (const OpaqueRecord* record = rows->lookup(id)) {
      RecordLine result{{}, record->updatedAt(), record->updatedBy()};
      record->json().appendCanonicalText(result.line.text);
      if (table == "occurrences") result.line.tracker = trackerOfOpaqueOccurrence(record->json());
      return result;
    }
  }
  return std::nullopt;
}

std::optional<BookLine> lineOf(const GlobalState& state, const std::string& key) {
  const Tombstone* tombstone = state.tombstones.lookup(key);
  std::optional<RecordLine> record;
  if (const auto parts = splitLineKey(key)) record = recordLine(state, parts->first, parts->second);
  if (record && tombstone != nullptr &&
      !RecordStamp::precedes(RecordStamp::Pair{tombstone->deletedAt, tombstone->deletedBy},
                             RecordStamp::Pair{record->updatedAt, record->updatedBy})) {
    record.reset();  // the deletion is as late or later: its line stands
  }
  if (record) return std::move(record->line);
  if (tombstone != nullptr) {
    BookLine line;
    toJSON(*tombstone).appendCanonicalText(line.text);
    return line;
  }
  return std::nullopt;
}

// Whether anything at all stands under the key (table, id) or `key` in the state.
bool holdsLine(const GlobalState& state, std::string_view table, std::string_view id, const std::string& key) {
  if (state.tombstones.contains(key)) return true;
  bool found = false;
  detail::forEachTableMember([&](std::string_view name, auto member) {
    if (name == table && (state.*member).contains(id)) found = true;
  });
  if (found) return true;
  const OpaqueTable* rows = state.opaque.lookup(table);
  return rows != nullptr && rows->contains(id);
}

std::string reasonOf(const std::exception& error) { return error.what(); }

}  // namespace

bool BookLine::isTombstone(std::string_view text) noexcept {
  return text.starts_with(tombstoneStart) && text.find(recordStampMember) == std::string_view::npos;
}

LineChanges lineChanges(const GlobalState& state, const GlobalState& from) {
  LineChanges changes;
  // Rows of `from` that `state` no longer holds: (table, id) of records, the key of tombstones.
  std::vector<std::pair<std::string, std::string>> goneRecords;
  std::vector<std::string> goneTombstones;

  detail::forEachTableMember([&](std::string_view name, auto member) {
    detail::diffTables(
        state.*member, from.*member,
        [&](const std::string& id, const auto&) { changes.changed.insert(lineKey(name, id)); },
        [&](const std::string& id) { goneRecords.emplace_back(name, id); });
  });
  detail::diffTables(
      state.tombstones, from.tombstones, [&](const std::string& key, const Tombstone&) { changes.changed.insert(key); },
      [&](const std::string& key) { goneTombstones.push_back(key); });
  static const OpaqueTable none;
  for (const auto& carried : state.opaque) {
    const std::string& name = carried.first;  // a plain name, to be taken into the lambdas below
    const OpaqueTable* before = from.opaque.lookup(name);
    detail::diffTables(
        carried.second, before != nullptr ? *before : none,
        [&](const std::string& id, const OpaqueRecord&) { changes.changed.insert(lineKey(name, id)); },
        [&](const std::string& id) { goneRecords.emplace_back(name, id); });
  }
  for (const auto& [name, rows] : from.opaque) {
    if (state.opaque.contains(name)) continue;
    for (const auto& row : rows) goneRecords.emplace_back(name, row.first);
  }

  // A key that lost one of its rows changed when another row still stands
  // under it (the line passes from the record to the tombstone or back), and
  // was removed when nothing does.
  for (const auto& [table, id] : goneRecords) {
    std::string key = lineKey(table, id);
    if (holdsLine(state, table, id, key)) {
      changes.changed.insert(std::move(key));
    } else {
      changes.removed.insert(std::move(key));
    }
  }
  for (const std::string& key : goneTombstones) {
    bool holds = false;
    if (const auto parts = splitLineKey(key)) holds = holdsLine(state, parts->first, parts->second, key);
    if (holds) {
      changes.changed.insert(key);
    } else {
      changes.removed.insert(key);
    }
  }
  return changes;
}

std::map<std::string, BookLine> bookLines(const GlobalState& state, const std::set<std::string>& keys) {
  std::map<std::string, BookLine> lines;
  for (const std::string& key : keys) {
    if (auto line = lineOf(state, key)) lines.emplace_hint(lines.end(), key, std::move(*line));
  }
  return lines;
}

std::map<std::string, BookLine> bookLines(const GlobalState& state) {
  std::set<std::string> keys = recordKeys(state);
  for (const auto& row : state.tombstones) keys.insert(row.first);
  return bookLines(state, keys);
}

// MARK: - Reading lines back

namespace detail {

// The stamps of the lines read lately, each held once where it repeats: a text
// met lately is handed out again without an allocation, the one handed out last
// tried first (rows in a row most often hold the same). A small table of the
// texts met last, by hash, rather than of every text met: where every line holds
// a stamp of its own, nothing grows with the book. Each slot keeps its text's
// hash beside it, so that a text met for the first time is told from the slot's
// without reading the slot's text, long out of the cache.
class RecentTexts {
 public:
  SharedText text(std::string_view bytes) {
    if (bytes.empty()) return SharedText();
    if (last_ == bytes) return last_;
    if (slots_.empty()) slots_.resize(slotCount);
    const std::size_t hash = std::hash<std::string_view>{}(bytes);
    Slot& slot = slots_[hash & (slotCount - 1)];
    if (slot.hash != hash || slot.text != bytes) slot = {hash, SharedText(std::string(bytes))};
    last_ = slot.text;
    return last_;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    SharedText text;
  };
  static constexpr std::size_t slotCount = 4096;
  std::vector<Slot> slots_;
  SharedText last_;
};

// Texts held once across the runs of a book (BookLineTexts), the one handed out
// last tried first without asking the shared table.
class SharedTexts {
 public:
  explicit SharedTexts(std::shared_ptr<BookLineTexts> texts) : texts_(std::move(texts)) {}
  SharedText text(std::string_view bytes) {
    if (bytes.empty()) return SharedText();
    if (last_ == bytes) return last_;
    last_ = texts_->text(bytes);
    return last_;
  }

 private:
  std::shared_ptr<BookLineTexts> texts_;
  SharedText last_;
};

// required<std::string>(object, key), failing where it fails (with another
// message), as the text of `texts` with those bytes.
template <class Texts>
SharedText requiredText(const JSONObject& object, std::string_view key, Texts& texts) {
  return texts.text(requiredMember(object, key).asString());
}

}  // namespace detail

// A few parts, each with its own lock, so that readers on several threads seldom wait for one another.
struct BookLineTexts::Part {
  std::mutex mutex;
  // Keyed by a view of the block that the value keeps alive.
  std::unordered_map<std::string_view, SharedText> texts;
};

namespace {
constexpr std::size_t bookLineTextParts = 16;
}

BookLineTexts::BookLineTexts() : parts_(std::make_unique<Part[]>(bookLineTextParts)) {}
BookLineTexts::~BookLineTexts() = default;

SharedText BookLineTexts::text(std::string_view bytes) {
  if (bytes.empty()) return SharedText();
  const std::size_t hash = std::hash<std::string_view>{}(bytes);
  Part& part = parts_[(hash >> 32) % bookLineTextParts];
  std::lock_guard lock(part.mutex);
  if (const auto found = part.texts.find(bytes); found != part.texts.end()) return found->second;
  SharedText text{std::string(bytes)};
  part.texts.emplace(std::string_view(text), text);
  return text;
}

struct BookLineReader::Pending {
  explicit Pending(std::shared_ptr<BookLineTexts> texts) : trackerIds(std::move(texts)) {}

  std::tuple<Rows<Stamped<Contact>>, Rows<Stamped<ContactGroup>>, Rows<Stamped<GroupMember>>,
             Rows<Stamped<Category>>, Rows<Stamped<Tracker>>, Rows<Stamped<OccurrenceRecord>>,
             Rows<Stamped<AnchorRecord>>, Rows<Stamped<Event>>, Rows<Stamped<std::string>>>
      tables;
  Rows<Tombstone> tombstones;
  std::map<std::string, Rows<OpaqueRecord>, std::less<>> opaque;
  std::vector<UnreadableLine> unreadable;
  // The stamps read so far: rows written at one moment by one device hold their
  // texts once. Moments and writers apart, so that each one's last text is most
  // often the next one's.
  detail::RecentTexts moments;
  detail::RecentTexts writers;
  // The tracker ids of the occurrences read so far, each held once in the whole book.
  detail::SharedTexts trackerIds;
  // The tree each line is read into: its texts and lists are read over by the
  // next line, so that lines of one shape cost allocations for their records only.
  JSONValue tree;

  // The row is made first: a line that does not read as a carried row (it
  // throws) leaves no trace, not even an empty table.
  void carry(std::string_view table, std::string_view id, JSONValue json) {
    OpaqueRecord record(std::move(json));
    addRow(carried(table), id, std::move(record));
  }

  Rows<OpaqueRecord>& carried(std::string_view table) {
    auto it = opaque.find(table);
    if (it == opaque.end()) it = opaque.emplace(std::string(table), Rows<OpaqueRecord>()).first;
    return it->second;
  }

  // Whether the key of the line being read is ASCII: told once, for every row made of it.
  bool asciiKey = false;
  template <class V>
  void addRow(Rows<V>& rows, std::string_view id, V value) {
    if (asciiKey) {
      rows.emplace_back(detail::ASCIIKey{}, std::string(id), std::move(value));
    } else {
      rows.emplace_back(std::string(id), std::move(value));
    }
  }

  // The record decodeAs<Stamped<T>>(json) gives, failing where it fails (with
  // another message), its stamps (and an occurrence's tracker id) the texts of
  // the lines read before where they have the same bytes.
  template <class T>
  Stamped<T> stamped(const JSONValue& json) {
    const JSONObject& object = detail::stampedObject(json);
    T value{};
    if constexpr (std::is_same_v<T, OccurrenceRecord>) {
      // Read as fromJSON(OccurrenceRecord) reads it.
      const JSONObject& fields = requiredMember(object, "value").asObject();
      value.trackerId = detail::requiredText(fields, "trackerId", trackerIds);
      value.occurrence = required<Occurrence>(fields, "occurrence");
    } else {
      value = required<T>(object, "value");
    }
    SharedText updatedAt = detail::requiredText(object, "updatedAt", moments);
    Stamped<T> record(std::move(value), std::move(updatedAt), detail::requiredText(object, "updatedBy", writers));
    record.unknown = detail::stampedUnknownPart(json, record.value);
    return record;
  }

  // ReadRecord<T>::reading(json), the typed record read by stamped.
  template <class T>
  ReadRecord<T> reading(const JSONValue& json) {
    try {
      return {stamped<T>(json)};
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      // Not a record of its type: ReadRecord tells a carried row from an unusable one.
    }
    return ReadRecord<T>::reading(json);
  }

  // Reads an occurrence, event or tracker line straight from its text
  // (DirectLines.h); false where that reading gives up and the line goes to the tree.
  bool addDirectly(std::string_view table, std::string_view id, std::string_view text) {
    static_assert(GlobalState::tableNames[4] == "trackers" && GlobalState::tableNames[5] == "occurrences" &&
                  GlobalState::tableNames[7] == "events");
    if (table == GlobalState::tableNames[5]) {
      detail::DirectLine<Occurrence> line;
      if (!detail::readOccurrenceLine(text, line)) return false;
      OccurrenceRecord value{trackerIds.text(line.trackerId), std::move(line.value)};
      SharedText updatedAt = moments.text(line.updatedAt);
      addRow(std::get<Rows<Stamped<OccurrenceRecord>>>(tables), id,
             Stamped<OccurrenceRecord>(std::move(value), std::move(updatedAt), writers.text(line.updatedBy)));
      return true;
    }
    if (table == GlobalState::tableNames[7]) {
      detail::DirectLine<Event> line;
      if (!detail::readEventLine(text, line)) return false;
      SharedText updatedAt = moments.text(line.updatedAt);
      addRow(std::get<Rows<Stamped<Event>>>(tables), id,
             Stamped<Event>(std::move(line.value), std::move(updatedAt), writers.text(line.updatedBy)));
      return true;
    }
    if (table == GlobalState::tableNames[4]) {
      detail::DirectLine<Tracker> line;
      if (!detail::readTrackerLine(text, line)) return false;
      SharedText updatedAt = moments.text(line.updatedAt);
      addRow(std::get<Rows<Stamped<Tracker>>>(tables), id,
             Stamped<Tracker>(std::move(line.value), std::move(updatedAt), writers.text(line.updatedBy)));
      return true;
    }
    return false;
  }

  // Returns false when the table is not one of the nine.
  bool addTyped(std::string_view table, std::string_view id, const JSONValue& json) {
    bool known = false;
    detail::forEachTableMember([&](std::string_view name, auto member) {
      if (known || name != table) return;
      known = true;
      using T = RecordOf<std::decay_t<decltype(GlobalState{}.*member)>>;
      ReadRecord<T> read = reading<T>(json);
      switch (read.kind()) {
        case ReadRecord<T>::Case::typed: {
          addRow(std::get<Rows<Stamped<T>>>(tables), id, std::move(std::get<Stamped<T>>(read.record)));
          break;
        }
        case ReadRecord<T>::Case::opaque:
          addRow(carried(table), id, std::move(std::get<OpaqueRecord>(read.record)));
          break;
        case ReadRecord<T>::Case::unusable:
          unreadable.push_back({lineKey(table, id), "a record without text stamps"});
          break;
      }
    });
    return known;
  }
};

BookLineReader::BookLineReader() : BookLineReader(std::make_shared<BookLineTexts>()) {}
BookLineReader::BookLineReader(std::shared_ptr<BookLineTexts> texts)
    : pending_(std::make_unique<Pending>(std::move(texts))) {}
BookLineReader::~BookLineReader() = default;
BookLineReader::BookLineReader(BookLineReader&&) noexcept = default;
BookLineReader& BookLineReader::operator=(BookLineReader&&) noexcept = default;

void BookLineReader::add(std::string_view key, std::string_view text) {
  const auto parts = splitLineKey(key);
  if (!parts) return;
  const auto [table, id] = *parts;
  Pending& pending = *pending_;
  // Keys are compared by their texts: two keys that differ only in ill-formed
  // bytes would be one key, and one of the two lines would be lost unseen.
  pending.asciiKey = Text::isASCII(key);
  if (!pending.asciiKey && !Text::isValidUTF8(key)) {
    pending.unreadable.push_back({std::string(key), "a key that is not valid UTF-8"});
    return;
  }
  // A line beyond the bounds is refused before it is read: its parse would cost far more than its text.
  if (text.size() > LineBounds::maxStoredLineBytes) {
    pending.unreadable.push_back({std::string(key), "a line beyond the size limit"});
    return;
  }
  try {
    if (pending.addDirectly(table, id, text)) return;
    JSONValue& json = pending.tree;
    JSONValue::parse(text, json, LineBounds::maxStoredLineValues);
    if (BookLine::isTombstone(text)) {
      pending.addRow(pending.tombstones, key, decodeAs<Tombstone>(json));
    } else if (table == "tombstones") {
      // The state's own member of that name holds tombstones only.
      pending.unreadable.push_back({std::string(key), "a record under the name of the tombstones"});
    } else if (!pending.addTyped(table, id, json)) {
      pending.carry(table, id, std::move(json));
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    pending.unreadable.push_back({std::string(key), reasonOf(error)});
  }
}

void BookLineReader::endOfLines() {
  pending_->moments = detail::RecentTexts();
  pending_->writers = detail::RecentTexts();
  pending_->trackerIds = detail::SharedTexts(nullptr);
  pending_->tree = JSONValue();
}

void BookLineReader::reserve(std::string_view table, std::size_t lines) {
  detail::forEachTableMember([&](std::string_view name, auto member) {
    if (name != table) return;
    using Table = std::decay_t<decltype(GlobalState{}.*member)>;
    std::get<Rows<typename Table::mapped_type>>(pending_->tables).reserve(lines);
  });
}

namespace {
// Moves the rows of every part into one list, in the order of the parts.
template <class Parts, class Get>
auto joinRows(Parts& parts, Get&& get) {
  using List = std::decay_t<decltype(get(parts.front()))>;
  if (parts.size() == 1) return List(std::move(get(parts.front())));
  std::size_t total = 0;
  for (auto& part : parts) total += get(part).size();
  List rows;
  rows.reserve(total);
  for (auto& part : parts) {
    auto& partRows = get(part);
    rows.insert(rows.end(), std::make_move_iterator(partRows.begin()), std::make_move_iterator(partRows.end()));
  }
  return rows;
}
}  // namespace

BookRead BookLineReader::finish(std::vector<BookLineReader> readers, const TaskRunner& runner) {
  if (readers.empty()) return BookLineReader().finish(runner);
  std::vector<Pending*> parts;
  for (auto& reader : readers) parts.push_back(reader.pending_.get());
  BookLineReader joined;
  Pending& all = *joined.pending_;
  detail::forEachTableMember([&](std::string_view, auto member) {
    using Value = typename std::decay_t<decltype(GlobalState{}.*member)>::mapped_type;
    std::get<Rows<Value>>(all.tables) =
        joinRows(parts, [](Pending* part) -> Rows<Value>& { return std::get<Rows<Value>>(part->tables); });
  });
  all.tombstones = joinRows(parts, [](Pending* part) -> Rows<Tombstone>& { return part->tombstones; });
  all.unreadable =
      joinRows(parts, [](Pending* part) -> std::vector<UnreadableLine>& { return part->unreadable; });
  for (Pending* part : parts) {
    for (auto& [name, rows] : part->opaque) {
      auto& into = all.opaque[name];
      into.insert(into.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
  }
  // What the parts still hold (their shared texts, their trees) goes beside the tables' building.
  std::vector<Task> alongside;
  for (auto& reader : readers) alongside.emplace_back([&reader] { reader.pending_.reset(); });
  return build(all, runner, std::move(alongside));
}

BookRead BookLineReader::finish(const TaskRunner& runner) && { return build(*pending_, runner, {}); }

BookRead BookLineReader::build(Pending& pending, const TaskRunner& runner, std::vector<Task> alongside) {
  BookRead read;
  std::vector<Task> tasks;
  // The largest table first, so that it is not the last one begun.
  std::size_t largest = 0;
  detail::forEachTableMember([&](std::string_view, auto member) {
    using Table = std::decay_t<decltype(read.state.*member)>;
    auto& rows = std::get<Rows<typename Table::mapped_type>>(pending.tables);
    if (rows.size() > largest) {
      largest = rows.size();
      tasks.emplace(tasks.begin(), [&read, &rows, &runner, member] {
        read.state.*member = Table::fromPreparedRows(std::move(rows), runner);
      });
    } else {
      tasks.emplace_back([&read, &rows, &runner, member] {
        read.state.*member = Table::fromPreparedRows(std::move(rows), runner);
      });
    }
  });
  tasks.emplace_back([&] {
    read.state.tombstones = CowTable<Tombstone>::fromPreparedRows(std::move(pending.tombstones), runner);
  });
  tasks.emplace_back([&] {
    Rows<OpaqueTable> opaque;
    for (auto& [name, rows] : pending.opaque) {
      opaque.emplace_back(name, OpaqueTable::fromPreparedRows(std::move(rows)));
    }
    read.state.opaque = CowTable<OpaqueTable>::fromPreparedRows(std::move(opaque));
  });
  for (Task& task : alongside) tasks.push_back(std::move(task));
  runTasks(runner, tasks);
  read.unreadable = std::move(pending.unreadable);
  return read;
}

BookRead readBookLines(const std::map<std::string, std::string>& lines) {
  BookLineReader reader;
  for (const auto& [key, text] : lines) reader.add(key, text);
  return std::move(reader).finish();
}

// MARK: - Parts of a state

GlobalState subset(const GlobalState& state, const std::set<std::string>& keys) {
  GlobalState part;
  for (const std::string& key : keys) copyLine(part, key, state);
  return part;
}

GlobalState subset(const GlobalState& state, const std::vector<std::string>& keys, std::size_t start,
                   std::size_t end) {
  GlobalState part;
  for (std::size_t i = start; i < end && i < keys.size(); ++i) copyLine(part, keys[i], state);
  return part;
}

}  // namespace sorrelby
