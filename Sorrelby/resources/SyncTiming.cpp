#include "Sorrelby/resources/SyncTiming.h"

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

void fromJSON(const JSONValue& json, SyncTiming::AfterChange& out) {
  const JSONObject& object = json.asObject();
  out = SyncTiming::AfterChange{required<std::int64_t>(object, "quietSeconds"),
                                required<std::int64_t>(object, "maxSeconds")};
}

void fromJSON(const JSONValue& json, SyncTiming& out) {
  const JSONObject& object = json.asObject();
  out = SyncTiming{required<SyncTiming::AfterChange>(object, "afterChange"),
                   required<std::int64_t>(object, "foregroundAfterSeconds"),
                   required<std::int64_t>(object, "backgroundEverySeconds"),
                   required<std::vector<std::int64_t>>(object, "retrySeconds"),
                   required<std::int64_t>(object, "quitWaitSeconds"),
                   required<std::int64_t>(object, "stalledAfterSeconds"),
                   required<JournalSettings>(object, "journal")};
}

SyncTiming SyncTiming::load(const ResourceBundle& bundle) {
  const JSONValue json = requiredJSON(bundle, "sync");
  return decodingResource(resourceFile("sync"), [&] { return decodeAs<SyncTiming>(json); });
}

const SyncTiming& SyncTiming::shared() {
  static const SyncTiming value = loadingOrStopping("SyncTiming", [] { return load(*ResourceBundle::main()); });
  return value;
}

}  // namespace sorrelby
