#include "core/sharing/SharePass.h"

#include <algorithm>
#include <set>

#include "core/engine/EngineError.h"
#include "core/merge/Merge.h"
#include "core/merge/RecordStamp.h"
#include "core/sharing/ImportedCompletion.h"
#include "core/sharing/ShareEndpoints.h"
#include "core/sharing/Sharing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const ShareMemory& memory) {
  JSONObject o;
  put(o, "cursor", memory.cursor);
  put(o, "published", memory.published);
  put(o, "links", memory.links);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ShareMemory& out) {
  const JSONObject& o = json.asObject();
  out = ShareMemory{required<std::int64_t>(o, "cursor"), required<std::map<std::string, std::string>>(o, "published"),
                    required<std::vector<SharedLink>>(o, "links")};
}

namespace {

// Whether `key` of the state holds a record or tombstone that the share import did not write.
template <class T>
bool ownRecord(const StampedTable<T>& table, const std::string& id) {
  const Stamped<T>* record = table.lookup(id);
  return record != nullptr && record->updatedBy != Sharing::writer;
}

bool ownTombstone(const GlobalState& state, std::string_view table, const std::string& id) {
  const Tombstone* tombstone = state.tombstones.lookup(GlobalState::tombstoneKey(table, id));
  return tombstone != nullptr && tombstone->deletedBy != Sharing::writer;
}

bool collides(const ShareCompletion& completion, const GlobalState& state) {
  return ownRecord(state.occurrences, completion.id) || ownRecord(state.events, completion.id) ||
         ownTombstone(state, "occurrences", completion.id) || ownTombstone(state, "events", completion.id);
}

// A time that reads and lies no further than maxStampLead after `latest` (when known).
bool acceptableTime(const std::string& text, const std::optional<std::int64_t>& latest) {
  const auto moment = RecordStamp::readInternetDateTime(text);
  return moment && (!latest || *moment <= *latest);
}

std::vector<ShareCompletion> notCancelled(const std::vector<ShareCompletion>& completions) {
  std::vector<ShareCompletion> done;
  std::copy_if(completions.begin(), completions.end(), std::back_inserter(done),
               [](const ShareCompletion& c) { return !c.isCancellation(); });
  return done;
}

}  // namespace

std::vector<ShareCompletion> SharePass::acceptable(const std::vector<ShareCompletion>& completions,
                                                   const GlobalState& state, const std::string& now) {
  // `now` is made by the caller's clock; should it not read, only the other checks apply.
  std::optional<std::int64_t> latest = RecordStamp::readInternetDateTime(now);
  if (latest) *latest += maxStampLead.count();
  std::vector<ShareCompletion> accepted;
  for (const ShareCompletion& completion : completions) {
    if (collides(completion, state)) continue;
    if (!acceptableTime(completion.recordedAt, latest)) continue;
    if (completion.cancelledAt && !acceptableTime(*completion.cancelledAt, latest)) continue;
    accepted.push_back(completion);
  }
  return accepted;
}

ShareReport SharePass::run(const GlobalState& state, const ShareMemory& memory, CalendarDate today,
                           const std::string& now, const std::map<std::string, ShareCardLabels>& labels,
                           std::stop_token stop) const {
  ShareReport report{GlobalState{}, {}, {}, memory};

  const ShareNews news = shareNews(client_, memory.cursor, stop);
  const std::vector<ShareCompletion> accepted = acceptable(news.completions, state, now);
  report.passedOver = news.unreadable + std::int64_t(news.completions.size() - accepted.size());
  report.imported = Sharing::importCompletions(accepted, Sharing::titlesById(state));
  report.done = notCancelled(accepted);
  // Cards show the completions read in this pass.
  const GlobalState cardState = accepted.empty() ? state : Merge::merge({state, report.imported});

  report.memory.links = shares(client_, stop);
  std::set<std::string> shared;
  for (const SharedLink& link : report.memory.links) shared.insert(link.thingId);
  std::erase_if(report.memory.published, [&](const auto& entry) { return !shared.contains(entry.first); });

  for (const std::string& thingId : shared) {
    const Stamped<Tracker>* thing = cardState.trackers.lookup(thingId);
    if (thing == nullptr) continue;
    const auto thingLabels = labels.find(thingId);
    if (thingLabels == labels.end()) continue;

    const EngineInput input{.today = today,
                            .tracker = thing->value,
                            .occurrences = cardState.occurrencesOf(thingId),
                            .anchors = cardState.anchorsOf(thingId),
                            .now = std::nullopt};
    ShareCard card;
    try {
      card = ShareCard::build(input, thingLabels->second);
    } catch (const EngineError&) {
      // This thing's stored data does not compute: its card waits, the others go on.
      continue;
    }
    std::string digest = ShareCard::digest(card);
    if (const auto stored = report.memory.published.find(thingId);
        stored != report.memory.published.end() && stored->second == digest) {
      continue;
    }
    card.writtenAt = now;
    try {
      putCard(client_, card, stop);
    } catch (const CloudError& error) {
      if (error.code() == "share_not_found") continue;
      throw;
    }
    report.memory.published[thingId] = std::move(digest);
    report.published.push_back(thingId);
  }

  report.memory.cursor = news.last;
  return report;
}

ShareReport SharePass::stopSharing(const std::string& shareId, const ShareMemory& memory, const GlobalState& state,
                                   const std::string& now, std::stop_token stop) const {
  ShareReport report{GlobalState{}, {}, {}, memory};
  std::int64_t position = memory.cursor;
  std::vector<GlobalState> imports;
  for (int attempt = 1;; ++attempt) {
    try {
      deleteShare(client_, shareId, position, stop);
      break;
    } catch (const CloudError& error) {
      if (error.code() != "share_has_news" || attempt >= deletionAttempts) throw;
    }
    const ShareNews news = shareNews(client_, position, stop);
    const std::vector<ShareCompletion> accepted = acceptable(news.completions, state, now);
    report.passedOver += news.unreadable + std::int64_t(news.completions.size() - accepted.size());
    imports.push_back(Sharing::importCompletions(accepted, Sharing::titlesById(state)));
    const std::vector<ShareCompletion> done = notCancelled(accepted);
    report.done.insert(report.done.end(), done.begin(), done.end());
    report.memory.cursor = position = news.last;
  }
  std::erase_if(report.memory.links, [&](const SharedLink& link) { return link.id == shareId; });
  if (!imports.empty()) report.imported = Merge::merge(imports);
  return report;
}

}  // namespace sorrelby
