#pragma once
// Resource files for the loaders' tests: bundles in memory holding one file, JSON
// texts with one member changed, and the domains of a local test server.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Sorrelby/resources/ResourceFault.h"
#include "core/values/JSONValue.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {

// A bundle whose only file is `path` ("slots.json", "content/fr/news.json").
inline std::shared_ptr<MemoryBundle> bundleWith(const std::string& path, std::string text) {
  return std::make_shared<MemoryBundle>(std::map<std::string, std::string>{{path, std::move(text)}});
}

// `text` with its top-level member `key` set to the JSON `valueJSON`, or removed when none.
inline std::string changed(std::string_view text, std::string_view key, std::optional<std::string_view> valueJSON) {
  JSONValue json = JSONValue::parse(text);
  if (valueJSON) {
    json.asObject().set(std::string(key), JSONValue::parse(*valueJSON));
  } else {
    json.asObject().erase(key);
  }
  return json.canonical();
}

// A change of one top-level member of a file that its loader refuses: the member's new
// JSON (none removes it) and words the fault's reason holds.
struct Refusal {
  const char* key;
  std::optional<std::string_view> value;
  const char* reason;
};

// Checks that `load` refuses each change of `base` with a ResourceFault of `file`.
template <class Load>
void expectRefusals(const std::string& file, std::string_view base, std::span<const Refusal> cases, Load&& load) {
  for (const auto& c : cases) {
    try {
      load(*bundleWith(file, changed(base, c.key, c.value)));
      ADD_FAILURE() << c.key << " " << c.value.value_or("missing") << " loaded";
    } catch (const ResourceFault& fault) {
      EXPECT_EQ(fault.file(), file);
      EXPECT_NE(fault.reason().find(c.reason), std::string::npos) << fault.what();
    }
  }
}

// domains.json for tests: the sites under the reserved domain "example", the backup
// service at `serviceURL` ("https://127.0.0.1:" + the port of a local server).
inline std::string domainsJSON(std::string_view serviceURL) {
  constexpr std::string_view scheme = "https://";
  if (serviceURL.starts_with(scheme)) serviceURL.remove_prefix(scheme.size());
  return R"({"hosts":{"www":"www.sorrelby.example","account":"account.sorrelby.example","api":")" +
         std::string(serviceURL) + R"("}})";
}

}  // namespace sorrelby
