#include "Sorrelby/resources/ApiHostBundle.h"

#include <gtest/gtest.h>

#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "tests/Sorrelby/resources/ResourceFixtures.h"

namespace sorrelby {
namespace api_host_bundle_test {

TEST(ApiHostBundle, ReplacesOnlyTheApiHost) {
  const auto inner = std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"domains.json", R"({"hosts": {"www": "w.example", "account": "a.example", "api": "api.example"}})"},
      {"sync.json", R"({"api": "kept"})"}});
  const ApiHostBundle bundle(inner, "127.0.0.1:8443");
  const Domains domains = Domains::load(bundle);
  EXPECT_EQ(domains.hosts.api, "127.0.0.1:8443");
  EXPECT_EQ(domains.hosts.www, "w.example");
  EXPECT_EQ(domains.hosts.account, "a.example");
  EXPECT_EQ(bundle.contents("sync", "json"), R"({"api": "kept"})");
}

TEST(ApiHostBundle, ABrokenDomainsFileIsStillRefused) {
  for (const char* text : {"not json", R"({"hosts": {"www": "w.example"}})", "[]"}) {
    const ApiHostBundle bundle(bundleWith("domains.json", text), "127.0.0.1:8443");
    EXPECT_THROW(Domains::load(bundle), ResourceFault) << text;
  }
}

}  // namespace api_host_bundle_test
}  // namespace sorrelby
