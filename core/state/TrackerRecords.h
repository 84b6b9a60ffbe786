#pragma once
// The record types of the occurrences and anchors tables of the synced state.

#include <optional>
#include <string>

#include "core/engine/Occurrence.h"
#include "core/values/CalendarDate.h"
#include "core/values/CowTable.h"
#include "core/values/SharedText.h"

namespace sorrelby {

class JSONValue;

// One occurrence, with the tracker it belongs to. The occurrences of one
// tracker that a reader reads share the text of its id.
struct OccurrenceRecord {
  SharedText trackerId;
  Occurrence occurrence;

  friend bool operator==(const OccurrenceRecord&, const OccurrenceRecord&) = default;
};

// One anchor day of a tracker; filed in the anchors table under trackerId + "." + key.
struct AnchorRecord {
  std::string trackerId;
  // The name of the anchor that an anchor schedule refers to.
  std::string key;
  CalendarDate date;

  friend bool operator==(const AnchorRecord&, const AnchorRecord&) = default;
};

template <class T>
struct Stamped;
template <class Record>
class TrackerIndex;

// Tables of these records file them by tracker as they go (TrackerIndex.h).
template <>
struct CowTableIndex<Stamped<OccurrenceRecord>> {
  using type = TrackerIndex<OccurrenceRecord>;
};
template <>
struct CowTableIndex<Stamped<AnchorRecord>> {
  using type = TrackerIndex<AnchorRecord>;
};

// {"trackerId", "occurrence"}, both required.
JSONValue toJSON(const OccurrenceRecord& record);
void fromJSON(const JSONValue& json, OccurrenceRecord& out);
// stored.unknownPart(toJSON(record)), told without writing the record.
std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const OccurrenceRecord& record);
// {"trackerId", "key", "date"}, all required.
JSONValue toJSON(const AnchorRecord& record);
void fromJSON(const JSONValue& json, AnchorRecord& out);

}  // namespace sorrelby
