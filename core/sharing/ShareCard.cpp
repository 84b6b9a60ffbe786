#include "core/sharing/ShareCard.h"

#include <algorithm>

#include "core/engine/Engine.h"
#include "core/engine/RawText.h"
#include "core/values/Digest.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

ShareCard ShareCard::make(std::string thingId, std::string title, std::string sharedBy, Mode mode) {
  ShareCard card;
  card.thingId = std::move(thingId);
  card.title = std::move(title);
  card.sharedBy = std::move(sharedBy);
  card.mode = mode;
  return card;
}

ShareCard ShareCard::build(const EngineInput& input, const ShareCardLabels& labels) {
  const EngineInput counted = input.counted();
  return fromCycle(input.tracker, counted.occurrences, Engine::computeCycle(counted), labels);
}

ShareCard ShareCard::fromCycle(const Tracker& tracker, const std::vector<Occurrence>& counted, const Cycle& cycle,
                               const ShareCardLabels& labels) {
  ShareCard card = make(tracker.id, tracker.title, labels.sharedBy, tracker.rule.mode);
  card.forWhom = labels.forWhom;
  const bool undated =
      cycle.status == Status::needsInput || cycle.status == Status::ended || cycle.status == Status::dismissed;
  if (!undated && cycle.dueDate) {
    card.target = cycle.seasonStart ? Target{Target::Kind::between, cycle.seasonStart, *cycle.dueDate}
                                    : Target{Target::Kind::before, std::nullopt, *cycle.dueDate};
  }
  if (cycle.appointmentDate) card.appointment = Moment{*cycle.appointmentDate, cycle.appointmentTime};
  card.lastDone = cycle.lastDoneOn;
  if (!cycle.presumedDone) {
    const auto open = std::find_if(counted.begin(), counted.end(), [](const Occurrence& o) { return o.isOpen(); });
    if (open != counted.end()) card.openOccurrence = open->id;
  }
  return card;
}

std::string ShareCard::digest(const ShareCard& card) {
  ShareCard published = card;
  published.writtenAt.reset();
  const Sha256Digest hash = Sha256::hash(toJSON(published).canonical());
  return hexText(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size()));
}

std::string_view rawText(ShareCard::Target::Kind kind) noexcept {
  return kind == ShareCard::Target::Kind::between ? "between" : "before";
}

std::optional<ShareCard::Target::Kind> targetKindFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {ShareCard::Target::Kind::before, ShareCard::Target::Kind::between});
}

JSONValue toJSON(const ShareCardLabels& labels) {
  JSONObject o;
  put(o, "forWhom", labels.forWhom);
  put(o, "sharedBy", labels.sharedBy);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ShareCardLabels& out) {
  const JSONObject& o = json.asObject();
  out = ShareCardLabels{optional<std::string>(o, "forWhom"), required<std::string>(o, "sharedBy")};
}

JSONValue toJSON(ShareCard::Target::Kind kind) { return JSONValue(rawText(kind)); }

void fromJSON(const JSONValue& json, ShareCard::Target::Kind& out) {
  out = detail::decodeRawText(json, &targetKindFromRawText, "target kind");
}

JSONValue toJSON(const ShareCard::Target& target) {
  JSONObject o;
  put(o, "kind", target.kind);
  put(o, "from", target.from);
  put(o, "date", target.date);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ShareCard::Target& out) {
  const JSONObject& o = json.asObject();
  out = ShareCard::Target{required<ShareCard::Target::Kind>(o, "kind"), optional<CalendarDate>(o, "from"),
                          required<CalendarDate>(o, "date")};
}

JSONValue toJSON(const ShareCard::Moment& moment) {
  JSONObject o;
  put(o, "date", moment.date);
  put(o, "time", moment.time);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ShareCard::Moment& out) {
  const JSONObject& o = json.asObject();
  out = ShareCard::Moment{required<CalendarDate>(o, "date"), optional<std::string>(o, "time")};
}

JSONValue toJSON(const ShareCard& card) {
  JSONObject o;
  put(o, "format", card.format);
  put(o, "version", card.version);
  put(o, "thingId", card.thingId);
  put(o, "title", card.title);
  put(o, "forWhom", card.forWhom);
  put(o, "sharedBy", card.sharedBy);
  put(o, "mode", card.mode);
  put(o, "target", card.target);
  put(o, "appointment", card.appointment);
  put(o, "lastDone", card.lastDone);
  put(o, "openOccurrence", card.openOccurrence);
  put(o, "writtenAt", card.writtenAt);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ShareCard& out) {
  const JSONObject& o = json.asObject();
  out = ShareCard{.format = required<std::string>(o, "format"),
                  .version = required<std::int64_t>(o, "version"),
                  .thingId = required<std::string>(o, "thingId"),
                  .title = required<std::string>(o, "title"),
                  .forWhom = optional<std::string>(o, "forWhom"),
                  .sharedBy = required<std::string>(o, "sharedBy"),
                  .mode = required<Mode>(o, "mode"),
                  .target = optional<ShareCard::Target>(o, "target"),
                  .appointment = optional<ShareCard::Moment>(o, "appointment"),
                  .lastDone = optional<CalendarDate>(o, "lastDone"),
                  .openOccurrence = optional<std::string>(o, "openOccurrence"),
                  .writtenAt = optional<std::string>(o, "writtenAt")};
}

}  // namespace sorrelby
