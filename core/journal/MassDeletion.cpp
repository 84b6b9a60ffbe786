#include "core/journal/MassDeletion.h"

#include "core/journal/RecordKeys.h"
#include "core/journal/StateTables.h"
#include "core/journal/TableDiff.h"
#include "core/merge/Merge.h"

namespace sorrelby {

namespace {

struct Deletion {
  std::set<std::string> lines;
  std::set<std::string> held;
};

// The records, carried rows and tombstones of `state` under the keys, the keys
// cut as the merge pairs records with tombstones: the table before the first
// "/", the id after it.
GlobalState linesUnder(const GlobalState& state, const std::set<std::string>& keys) {
  GlobalState part;
  std::map<std::string, OpaqueTable> carried;
  for (const std::string& key : keys) {
    if (const Tombstone* tombstone = state.tombstones.lookup(key)) part.tombstones.set(key, *tombstone);
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos) continue;
    const std::string_view table = std::string_view(key).substr(0, slash);
    const std::string_view id = std::string_view(key).substr(slash + 1);
    detail::forEachTableMember([&](std::string_view name, auto member) {
      if (name != table) return;
      if (const auto* record = (state.*member).lookup(id)) (part.*member).set(std::string(id), *record);
    });
    if (const OpaqueTable* rows = state.opaque.lookup(table)) {
      if (const OpaqueRecord* record = rows->lookup(id)) carried[std::string(table)].set(std::string(id), *record);
    }
  }
  for (auto& [table, rows] : carried) part.opaque.set(table, std::move(rows));
  return part;
}

// The tombstones that stand after the merge of the account and the book, that
// the book holds as they stand and the account does not. Of those, the keys the
// account holds no tombstone for at all are the lines; a key the account had
// deleted already and the book only deletes again is held but not a line.
//
// Only a key under which the book holds a tombstone that the account does not
// hold alike can be held, and what stands under such a key after the merge
// depends on the copies under that key alone: a record later than the winning
// tombstone removes it, and the one thing the merge does across keys (closing
// all but one open occurrence of a tracker) only ever tombstones a record that
// was later than the deletion. So the merge is run on those keys' lines, not on
// the whole states, unless a state still needs the for-whom migration, which
// makes records of its own.
// The keys under which the book holds a tombstone that the account does not
// hold alike: every line of the deletion is one of them.
std::set<std::string> candidatesOf(const GlobalState& book, const GlobalState& account) {
  std::set<std::string> candidates;
  detail::diffTables(
      book.tombstones, account.tombstones,
      [&](const std::string& key, const Tombstone&) { candidates.insert(candidates.end(), key); },
      [](const std::string&) {});
  return candidates;
}

Deletion deletionOf(const GlobalState& book, const GlobalState& account, const std::set<std::string>& candidates) {
  Deletion deletion;
  if (candidates.empty()) return deletion;
  const GlobalState merged = book.needsMigration() || account.needsMigration()
                                 ? Merge::merge({account, book})
                                 : Merge::merge({linesUnder(account, candidates), linesUnder(book, candidates)});
  for (const std::string& key : candidates) {
    const Tombstone* standing = merged.tombstones.lookup(key);
    if (standing == nullptr || !(*book.tombstones.lookup(key) == *standing)) continue;
    const Tombstone* known = account.tombstones.lookup(key);
    deletion.held.insert(key);
    if (known == nullptr) deletion.lines.insert(key);
  }
  return deletion;
}

std::string tableOf(const std::string& key) { return key.substr(0, key.find('/')); }

}  // namespace

std::optional<MassDeletion> MassDeletion::check(const GlobalState& book, const GlobalState& account,
                                                const JournalSettings& settings) {
  const std::set<std::string> candidates = candidatesOf(book, account);
  // Fewer candidates than the threshold make fewer lines: nothing to merge.
  if (static_cast<std::int64_t>(candidates.size()) < settings.massDeletionLines) return std::nullopt;
  Deletion deletion = deletionOf(book, account, candidates);
  const auto lineCount = static_cast<std::int64_t>(deletion.lines.size());
  if (lineCount < settings.massDeletionLines) return std::nullopt;
  // The account's record keys joined with the lines: a line the account never
  // knew counts once more.
  const std::set<std::string> keys = recordKeys(account);
  std::size_t total = keys.size();
  for (const std::string& line : deletion.lines) total += keys.contains(line) ? 0 : 1;
  // A share that is not a number holds nothing: the comparison is false.
  if (!(settings.massDeletionShare * static_cast<double>(total) <= static_cast<double>(lineCount))) {
    return std::nullopt;
  }
  return MassDeletion(std::move(deletion.lines), std::move(deletion.held));
}

std::set<std::string> MassDeletion::deletedLines(const GlobalState& book, const GlobalState& account) {
  return deletionOf(book, account, candidatesOf(book, account)).lines;
}

GlobalState MassDeletion::putBack(const std::set<std::string>& keys, GlobalState state, const GlobalState& source) {
  for (const std::string& key : keys) copyLine(state, key, source);
  return state;
}

std::map<std::string, std::int64_t> MassDeletion::countsByTable() const {
  std::map<std::string, std::int64_t> counts;
  for (const std::string& key : lines_) ++counts[tableOf(key)];
  return counts;
}

MassDeletion::Summary MassDeletion::summary() const {
  const std::map<std::string, std::int64_t> counts = countsByTable();
  const auto count = [&](const char* table) {
    const auto it = counts.find(table);
    return it == counts.end() ? std::int64_t{0} : it->second;
  };
  Summary summary{count("trackers"), count("contacts"), count("events"), 0};
  if (summary.things + summary.contacts + summary.events == 0) {
    summary.others = static_cast<std::int64_t>(lines_.size());
  }
  return summary;
}

}  // namespace sorrelby
