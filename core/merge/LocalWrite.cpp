#include "core/merge/LocalWrite.h"

#include <cstdio>

#include "core/merge/RecordStamp.h"
#include "core/text/Text.h"
#include "core/values/CalendarDate.h"
#include "core/values/TableDiff.h"

namespace sorrelby::LocalWrite {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `count` ASCII digits at `at`, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

struct DateTime {
  int year, month, day, hour, minute, second;
};

// Reads "YYYY-MM-DDTHH:MM:SS" (the internet date-time without its fraction and
// zone): a real day of the proleptic Gregorian calendar, hours 00-23, minutes
// and seconds 00-59.
std::optional<DateTime> readDateTime(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const DateTime t{digits(text, 0, 4),  digits(text, 5, 2),  digits(text, 8, 2),
                   digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2)};
  if (t.year < 0 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > CalendarDate::daysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59) {
    return std::nullopt;
  }
  return t;
}

// The three millisecond characters as an integer reader with an optional sign
// reads them; a leading "-" gives none, as a stamp never holds a negative part.
std::optional<int> readMilliseconds(std::string_view text) {
  std::size_t start = 0;
  if (text[0] == '-') return std::nullopt;
  if (text[0] == '+') start = 1;
  const int value = digits(text, start, text.size() - start);
  if (value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> nextStamp(std::string_view stamp) {
  // Every character of a stamp is ASCII; anything else cannot read as one, and
  // counting bytes is then counting characters.
  if (!Text::isASCII(stamp) || stamp.size() != RecordStamp::length) return std::nullopt;

  // The pieces between full stops, empty ones dropped: exactly two, the second
  // four characters ending in "Z".
  std::string_view pieces[2];
  std::size_t count = 0;
  for (std::size_t begin = 0; begin <= stamp.size();) {
    std::size_t end = stamp.find('.', begin);
    if (end == std::string_view::npos) end = stamp.size();
    if (end > begin) {
      if (count == 2) return std::nullopt;
      pieces[count++] = stamp.substr(begin, end - begin);
    }
    begin = end + 1;
  }
  if (count != 2 || pieces[1].size() != 4 || pieces[1].back() != 'Z') return std::nullopt;

  const std::optional<int> ms = readMilliseconds(pieces[1].substr(0, 3));
  if (!ms) return std::nullopt;
  const std::optional<DateTime> t = readDateTime(pieces[0]);
  if (!t) return std::nullopt;

  char text[64];
  if (*ms <= 998) {
    std::snprintf(text, sizeof text, ".%03dZ", *ms + 1);
    return std::string(pieces[0]) + text;
  }

  // 999: the next whole second, carried through the calendar.
  DateTime n = *t;
  if (++n.second == 60) {
    n.second = 0;
    if (++n.minute == 60) {
      n.minute = 0;
      if (++n.hour == 24) {
        n.hour = 0;
        if (++n.day > CalendarDate::daysInMonth(n.year, n.month)) {
          n.day = 1;
          if (++n.month == 13) {
            n.month = 1;
            // A fifth digit of the year would break the stamp's form.
            if (++n.year > 9999) return std::nullopt;
          }
        }
      }
    }
  }
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.000Z", n.year, n.month, n.day, n.hour, n.minute,
                n.second);
  return std::string(text, RecordStamp::length);
}

namespace {

template <class T>
using Field = StampedTable<T> GlobalState::*;

std::string recordKey(std::string_view table, std::string_view id) {
  std::string key;
  key.reserve(table.size() + 1 + id.size());
  key.append(table).append(1, '/').append(id);
  return key;
}

std::optional<RecordStamp::Pair> pairOf(const Tombstone* tombstone) {
  if (tombstone == nullptr) return std::nullopt;
  return RecordStamp::Pair{tombstone->deletedAt, tombstone->deletedBy};
}

// The records pass of one table: each record the save wrote (exactly `at` and
// `by`) that is not the previous record unchanged is asked for a later stamp.
template <class T>
void stampTable(std::string_view name, Field<T> field, GlobalState& result, const GlobalState& previous,
                const std::string& at, const std::string& by) {
  const StampedTable<T> snapshot = result.*field;
  const StampedTable<T>& before = previous.*field;
  // A table the edit left alone holds only previous records, unchanged.
  // Rows shared with the previous table are previous records, unchanged: the walk
  // skips them without reading them, so a one-row edit costs a walk of pointer tests.
  detail::diffTables(
      snapshot, before,
      [&](const std::string& id, const Stamped<T>& record) {
        if (!RecordStamp::equal(record.updatedAt, at) || !RecordStamp::equal(record.updatedBy, by)) return;
        const Stamped<T>* previousRecord = before.lookup(id);
        if (previousRecord != nullptr && *previousRecord == record) return;
        std::optional<RecordStamp::Pair> recordPair;
        if (previousRecord != nullptr) {
          recordPair = RecordStamp::Pair{previousRecord->updatedAt, previousRecord->updatedBy};
        }
        const auto later =
            stampAfterLatest(at, by, recordPair, pairOf(previous.tombstones.lookup(recordKey(name, id))));
        if (!later) return;
        Stamped<T> moved = record;
        moved.updatedAt = *later;
        moved.updatedBy = by;
        (result.*field).set(id, std::move(moved));
      },
      [](const std::string&) {});
}

// The pair of the previous state's record `id` in the table `name`, if any.
std::optional<RecordStamp::Pair> previousRecordPair(const GlobalState& previous, std::string_view name,
                                                    std::string_view id) {
  std::optional<RecordStamp::Pair> pair;
  previous.forEachTable([&](std::string_view tableName, const auto& table) {
    if (tableName != name) return;
    if (const auto* record = table.lookup(id)) pair = RecordStamp::Pair{record->updatedAt, record->updatedBy};
  });
  return pair;
}

// The tombstones pass of the nine tables, in one walk: the decision for a
// tombstone reads only the previous state and the tombstone itself.
void stampTombstones(GlobalState& result, const GlobalState& previous, const std::string& at,
                     const std::string& by) {
  const CowTable<Tombstone> snapshot = result.tombstones;
  // Tombstones shared with the previous state are its own, unchanged: skipped unread.
  detail::diffTables(
      snapshot, previous.tombstones,
      [&](const std::string& key, const Tombstone& tombstone) {
        if (!RecordStamp::equal(tombstone.deletedAt, at) || !RecordStamp::equal(tombstone.deletedBy, by)) return;
        std::string_view table;
        for (const std::string_view name : GlobalState::tableNames) {
          if (key.size() > name.size() && key.compare(0, name.size(), name) == 0 && key[name.size()] == '/') {
            table = name;
            break;
          }
        }
        if (table.empty()) return;
        const Tombstone* previousTombstone = previous.tombstones.lookup(key);
        if (previousTombstone != nullptr && RecordStamp::equal(previousTombstone->deletedAt, tombstone.deletedAt) &&
            RecordStamp::equal(previousTombstone->deletedBy, tombstone.deletedBy)) {
          return;
        }
        const std::string_view id = std::string_view(key).substr(table.size() + 1);
        const auto later = stampAfterLatest(at, by, previousRecordPair(previous, table, id), pairOf(previousTombstone));
        if (later) result.tombstones.set(key, Tombstone{*later, by});
      },
      [](const std::string&) {});
}

}  // namespace

std::optional<std::string> stampAfterLatest(std::string_view at, std::string_view by,
                                            std::optional<RecordStamp::Pair> previousRecord,
                                            std::optional<RecordStamp::Pair> previousTombstone) {
  if (!previousRecord && !previousTombstone) return std::nullopt;
  RecordStamp::Pair latest = previousRecord ? *previousRecord : *previousTombstone;
  // Of a record and a tombstone, the later counts; the record's on a tie.
  if (previousRecord && previousTombstone && RecordStamp::precedes(*previousRecord, *previousTombstone)) {
    latest = *previousTombstone;
  }
  if (RecordStamp::precedes(latest, RecordStamp::Pair{at, by})) return std::nullopt;
  return nextStamp(latest.stamp);
}

GlobalState settle(const GlobalState& edited, const GlobalState& previous, const std::string& at,
                   const std::string& by) {
  GlobalState result = edited;
  stampTable<Contact>("contacts", &GlobalState::contacts, result, previous, at, by);
  stampTable<ContactGroup>("groups", &GlobalState::groups, result, previous, at, by);
  stampTable<GroupMember>("groupMembers", &GlobalState::groupMembers, result, previous, at, by);
  stampTable<Category>("categories", &GlobalState::categories, result, previous, at, by);
  stampTable<Tracker>("trackers", &GlobalState::trackers, result, previous, at, by);
  stampTable<OccurrenceRecord>("occurrences", &GlobalState::occurrences, result, previous, at, by);
  stampTable<AnchorRecord>("anchors", &GlobalState::anchors, result, previous, at, by);
  stampTable<Event>("events", &GlobalState::events, result, previous, at, by);
  stampTable<std::string>("settings", &GlobalState::settings, result, previous, at, by);
  stampTombstones(result, previous, at, by);
  return result;
}

}  // namespace sorrelby::LocalWrite
