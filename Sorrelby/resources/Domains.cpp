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

std::string Domains::address(std::string_view host) {
  if (host.starts_with("http://")) return std::string(host);
  return "https://" + std::string(host);
}

bool Domains::isPlaceholder(std::string_view host) {
  if (host.starts_with("http://")) host.remove_prefix(std::string_view("http://").size());
  if (host.starts_with('[')) return false;  // an IPv6 literal
  host = host.substr(0, host.find_first_of(":/"));
  while (host.ends_with('.')) host.remove_suffix(1);
  if (host.empty()) return true;
  std::string name(host);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const std::string_view reserved : {"example", "invalid"}) {
    if (name == reserved || (name.ends_with(reserved) && name[name.size() - reserved.size() - 1] == '.')) return true;
  }
  return false;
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
