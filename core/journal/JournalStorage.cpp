#include "core/journal/JournalStorage.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

void fromJSON(const JSONValue& json, JournalLimits& out) {
  const JSONObject& object = json.asObject();
  out = JournalLimits{required<std::int64_t>(object, "maxBatchBytes"),
                      required<std::int64_t>(object, "maxSnapshotBytes")};
}

}  // namespace sorrelby
