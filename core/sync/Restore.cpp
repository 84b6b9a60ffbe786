#include "core/sync/Restore.h"

#include <utility>

#include "core/journal/JournalBatch.h"
#include "core/merge/Merge.h"
#include "core/sync/StateRevert.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby::Restore {

JSONValue toJSON(const Count& count) {
  JSONObject object;
  put(object, "back", count.back);
  put(object, "gone", count.gone);
  put(object, "changed", count.changed);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Count& out) {
  const JSONObject& object = json.asObject();
  out = Count{required<std::int64_t>(object, "back"), required<std::int64_t>(object, "gone"),
              required<std::int64_t>(object, "changed")};
}

JSONValue toJSON(const Summary& summary) {
  JSONObject object;
  put(object, "things", summary.things);
  put(object, "contacts", summary.contacts);
  put(object, "events", summary.events);
  put(object, "others", summary.others);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Summary& out) {
  const JSONObject& object = json.asObject();
  out = Summary{required<Count>(object, "things"), required<Count>(object, "contacts"),
                required<Count>(object, "events"), required<std::int64_t>(object, "others")};
}

const char* DayFailure::what() const noexcept {
  switch (case_) {
    case Case::newerFormat: return "a saved file of the day has a newer format version";
    case Case::unreadable: return "a saved file of the day is unreadable";
  }
  return "the day could not be read";
}

const std::set<std::string, std::less<>>& tables() {
  // A function's static is made once, also when first used from several threads.
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> all(GlobalState::tableNames.begin(), GlobalState::tableNames.end());
    all.erase("settings");
    return all;
  }();
  return names;
}

std::optional<GlobalState> dayState(const std::vector<GlobalState>& states) {
  if (states.empty()) return std::nullopt;
  return Merge::merge(states);
}

namespace {

// A snapshot or a batch of the day. The journal reader's checks are the day's
// own, in the same order; only its reasons fold into two.
GlobalState journalDocument(const std::string& data, std::int64_t readsVersion) {
  JournalBatch::Unpacked unpacked = JournalBatch::unpack(data, readsVersion);
  if (auto* contents = std::get_if<JournalBatch::Contents>(&unpacked)) return std::move(contents->state);
  if (std::get<SyncSkip>(unpacked).skipCase() == SyncSkip::Case::newerFormat) throw DayFailure::newerFormat();
  throw DayFailure::unreadable();
}

}  // namespace

std::optional<GlobalState> dayState(const JournalDay& day, std::int64_t readsVersion) {
  std::optional<GlobalState> snapshot;
  if (day.snapshot) snapshot = journalDocument(day.snapshot->data, readsVersion);
  std::vector<GlobalState> batches;
  batches.reserve(day.batches.size());
  for (const JournalEntry& batch : day.batches) batches.push_back(journalDocument(batch.data, readsVersion));
  return dayState(snapshot, batches);
}

std::optional<GlobalState> dayState(const std::optional<GlobalState>& snapshot,
                                    const std::vector<GlobalState>& batches) {
  if (!snapshot && batches.empty()) return std::nullopt;
  GlobalState running = snapshot.value_or(GlobalState{});
  for (const GlobalState& batch : batches) running = Merge::apply(batch, running);
  return running;
}

namespace {

// Tracker ids in the order of table rows: canonically equivalent ids are one.
struct RowOrder {
  bool operator()(const std::string& a, const std::string& b) const { return detail::compareTableKeys(a, b) < 0; }
};
using TrackerIds = std::set<std::string, RowOrder>;

// Adds to `touched` the tracker of each record of `to` or `from` (occurrences or
// anchors) that the other lacks or holds with another value; the `to` record's
// tracker where both hold it.
template <class T>
void touchTrackers(const StampedTable<T>& to, const StampedTable<T>& from, TrackerIds& touched) {
  detail::diffTables(
      to, from,
      [&](const std::string& id, const Stamped<T>& record) {
        const Stamped<T>* old = from.lookup(id);
        if (old == nullptr || !(old->value == record.value)) touched.insert(record.value.trackerId);
      },
      [&](const std::string& id) { touched.insert(from.at(id).value.trackerId); });
}

std::int64_t total(const Count& count) { return count.back + count.gone + count.changed; }

}  // namespace

Summary summary(const GlobalState& from, const GlobalState& to) {
  Summary result;
  result.things = count(to.trackers, from.trackers);
  TrackerIds touched;
  touchTrackers(to.occurrences, from.occurrences, touched);
  touchTrackers(to.anchors, from.anchors, touched);
  // Only trackers unchanged themselves: one back, gone or changed is counted already.
  for (const std::string& trackerId : touched) {
    const Stamped<Tracker>* now = from.trackers.lookup(trackerId);
    const Stamped<Tracker>* then = to.trackers.lookup(trackerId);
    if (now != nullptr && then != nullptr && now->value == then->value) ++result.things.changed;
  }
  result.contacts = count(to.contacts, from.contacts);
  result.events = count(to.events, from.events);
  result.others = total(count(to.groups, from.groups)) + total(count(to.groupMembers, from.groupMembers)) +
                  total(count(to.categories, from.categories));
  return result;
}

GlobalState apply(const GlobalState& saved, const GlobalState& to, const std::string& at, const std::string& by) {
  GlobalState copy = to;
  revert(copy, saved, to, at, by, tables());
  return copy;
}

}  // namespace sorrelby::Restore
