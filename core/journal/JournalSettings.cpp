#include "core/journal/JournalSettings.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

void fromJSON(const JSONValue& json, JournalSettings& out) {
  const JSONObject& object = json.asObject();
  out = JournalSettings{required<std::int64_t>(object, "massDeletionLines"),
                        required<double>(object, "massDeletionShare"),
                        required<std::int64_t>(object, "snapshotAfterBytes"),
                        required<double>(object, "snapshotAfterShare")};
}

}  // namespace sorrelby
