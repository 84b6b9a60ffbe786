#include "Sorrelby/resources/Domains.h"

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

void fromJSON(const JSONValue& json, Domains::Hosts& out) {
  const JSONObject& object = json.asObject();
  out = Domains::Hosts{required<std::string>(object, "www"), required<std::string>(object, "account"),
                       required<std::string>(object, "api")};
}

void fromJSON(const JSONValue& json, Domains& out) {
  out = Domains{required<Domains::Hosts>(json.asObject(), "hosts")};
}

Domains Domains::load(const ResourceBundle& bundle) {
  const JSONValue json = requiredJSON(bundle, "domains");
  return decodingResource(resourceFile("domains"), [&] { return decodeAs<Domains>(json); });
}

const Domains& Domains::shared() {
  static const Domains value = loadingOrStopping("Domains", [] { return load(*ResourceBundle::main()); });
  return value;
}

}  // namespace sorrelby
