#include "Sorrelby/resources/ResourceFault.h"

#include <cstdlib>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "platform/Diagnostics.h"

namespace sorrelby {

ResourceFault::ResourceFault(std::string file, std::string reason)
    : std::runtime_error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {}

std::string resourceFile(std::string_view name, std::string_view folder) {
  std::string file;
  if (!folder.empty()) file.append(folder).append("/");
  return file.append(name).append(".json");
}

JSONValue requiredJSON(const ResourceBundle& bundle, std::string_view name, std::string_view folder) {
  const std::string file = resourceFile(name, folder);
  const auto location = bundle.url(name, "json", folder);
  if (!location) throw ResourceFault(file, "missing");
  const auto bytes = bundle.contentsOf(*location);
  if (!bytes) throw ResourceFault(file, "cannot be read");
  return decodingResource(file, [&] { return JSONValue::parse(*bytes); });
}

void stopForFault(std::string_view component, const ResourceFault& fault) {
  say(std::string(component) + ": " + fault.what() + ", the program cannot run without it");
  std::abort();
}

}  // namespace sorrelby
