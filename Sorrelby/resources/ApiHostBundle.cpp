#include "Sorrelby/resources/ApiHostBundle.h"

#include <utility>

#include "core/values/JSONValue.h"

namespace sorrelby {

ApiHostBundle::ApiHostBundle(std::shared_ptr<const ResourceBundle> inner, std::string apiHost)
    : inner_(std::move(inner)), apiHost_(std::move(apiHost)) {}

std::optional<std::string> ApiHostBundle::url(std::string_view name, std::string_view extension,
                                              std::string_view folder) const {
  return inner_->url(name, extension, folder);
}

std::optional<std::string> ApiHostBundle::contentsOf(const std::string& url) const {
  auto bytes = inner_->contentsOf(url);
  if (!bytes || url != inner_->url("domains", "json")) return bytes;
  try {
    JSONValue json = JSONValue::parse(*bytes);
    JSONValue* hosts = json.isObject() ? json.asObject().find("hosts") : nullptr;
    if (hosts == nullptr || !hosts->isObject()) return bytes;
    hosts->asObject().set("api", JSONValue(apiHost_));
    return json.canonical();
  } catch (const std::exception&) {
    return bytes;
  }
}

std::vector<std::string> ApiHostBundle::localizations() const { return inner_->localizations(); }

}  // namespace sorrelby
