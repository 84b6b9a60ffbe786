#include "core/sharing/ImportedCompletion.h"

#include "core/sharing/Sharing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace Sharing {

Stamped<Event> completionEvent(const ShareCompletion& completion, std::string title) {
  Event event;
  event.id = completion.id;
  event.title = std::move(title);
  event.allDay = true;
  event.startDate = completion.day;
  event.endDate = completion.day;
  return Stamped<Event>(std::move(event), normalizedStamp(completion.recordedAt), std::string(writer));
}

Tombstone cancellationTombstone(const ShareCompletion& completion) {
  return Tombstone{normalizedStamp(completion.cancelledAt.value()), std::string(writer)};
}

GlobalState importCompletions(const std::vector<ShareCompletion>& completions,
                              const std::map<std::string, std::string>& titles) {
  GlobalState state;
  for (const ShareCompletion& completion : completions) {
    ImportedCompletion imported = ImportedCompletion::of(completion);
    if (imported.record) state.occurrences.set(imported.key, std::move(*imported.record));
    if (imported.tombstone) {
      state.tombstones.set(GlobalState::tombstoneKey("occurrences", imported.key), *imported.tombstone);
      state.tombstones.set(GlobalState::tombstoneKey("events", completion.id), std::move(*imported.tombstone));
    } else if (const auto title = titles.find(completion.thingId); title != titles.end()) {
      state.events.set(completion.id, completionEvent(completion, title->second));
    }
  }
  return state;
}

std::map<std::string, std::string> titlesById(const GlobalState& state) {
  std::map<std::string, std::string> titles;
  for (const auto& [id, tracker] : state.trackers) titles.emplace(id, tracker.value.title);
  return titles;
}

}  // namespace Sharing

ImportedCompletion ImportedCompletion::of(const ShareCompletion& completion) {
  if (completion.cancelledAt) return {completion.id, std::nullopt, Sharing::cancellationTombstone(completion)};
  Occurrence done;
  done.id = completion.id;
  done.outcome = Outcome::done;
  done.completedOn = completion.day;
  done.eventId = completion.id;
  done.doneBy = completion.doneBy;
  done.closes = completion.closes;
  return {completion.id,
          Stamped<OccurrenceRecord>(OccurrenceRecord{completion.thingId, std::move(done)},
                                    Sharing::normalizedStamp(completion.recordedAt), std::string(Sharing::writer)),
          std::nullopt};
}

JSONValue toJSON(const ImportedCompletion& imported) {
  JSONObject o;
  put(o, "key", imported.key);
  put(o, "record", imported.record);
  put(o, "tombstone", imported.tombstone);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ImportedCompletion& out) {
  const JSONObject& o = json.asObject();
  out = ImportedCompletion{required<std::string>(o, "key"), optional<Stamped<OccurrenceRecord>>(o, "record"),
                           optional<Tombstone>(o, "tombstone")};
}

}  // namespace sorrelby
