#include "core/journal/MassDeletion.h"

#include "core/journal/RecordKeys.h"
#include "core/merge/Merge.h"

namespace sorrelby {

namespace {

struct Deletion {
  std::set<std::string> lines;
  std::set<std::string> held;
};

// The tombstones that stand after the merge of the account and the book, that
// the book holds as they stand and the account does not. Of those, the keys the
// account holds no tombstone for at all are the lines; a key the account had
// deleted already and the book only deletes again is held but not a line.
Deletion deletionOf(const GlobalState& book, const GlobalState& account) {
  const GlobalState merged = Merge::merge({account, book});
  Deletion deletion;
  for (const auto& [key, tombstone] : merged.tombstones) {
    const Tombstone* own = book.tombstones.lookup(key);
    if (own == nullptr || !(*own == tombstone)) continue;
    const Tombstone* known = account.tombstones.lookup(key);
    if (known != nullptr && *known == tombstone) continue;
    deletion.held.insert(deletion.held.end(), key);
    if (known == nullptr) deletion.lines.insert(deletion.lines.end(), key);
  }
  return deletion;
}

std::string tableOf(const std::string& key) { return key.substr(0, key.find('/')); }

}  // namespace

std::optional<MassDeletion> MassDeletion::check(const GlobalState& book, const GlobalState& account,
                                                const JournalSettings& settings) {
  Deletion deletion = deletionOf(book, account);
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
  return deletionOf(book, account).lines;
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
