#include "Sorrelby/resources/CloudAPI.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/Domains.h"
#include "tests/Sorrelby/resources/ResourceFixtures.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace cloud_api_test {

const std::string limits = R"({"clockSkewToleranceSeconds": 90, "codeTtlMinutes": 10, "passwordMinLength": 12,
  "passwordMaxLength": 64, "accountDeletionDelayDays": 14, "inactivityDeletionMonths": 18,
  "maxBatchBytes": 4096, "maxSnapshotBytes": 65536})";

// `limits` with `key` set to `valueJSON`, or removed when none.
std::string limitsWith(std::string_view key, std::optional<std::string_view> valueJSON) {
  return R"({"title": "t", "x-limits": )" + changed(limits, key, valueJSON) + "}";
}

const std::string description = R"({
  "openapi": "3.1.0",
  "info": {"title": "backup", "version": "1", "x-limits": )" + limits + R"(},
  "servers": [{"url": "https://api.one.example", "description": "production"}, {"url": "https://api.two.example"}],
  "paths": {"/account": {"get": {"responses": {"200": {"description": "the account"}}}}}
})";

CloudAPI load(const std::string& text) { return CloudAPI::load(*bundleWith("cloud.openapi.json", text)); }

TEST(CloudAPI, Reading) {
  const CloudAPI api = load(description);
  EXPECT_EQ(api.info.limits, (CloudAPI::Info::Limits{90, 10, 12, 64, 14, 18, 4096, 65536}));
  EXPECT_EQ(api.servers, (std::vector<CloudAPI::Server>{{"https://api.one.example"}, {"https://api.two.example"}}));
  EXPECT_EQ(load(changed(description, "servers", "[]")).servers, std::vector<CloudAPI::Server>{});

  const std::string noSnapshotLimit = limitsWith("maxSnapshotBytes", std::nullopt);
  const std::string fractionalTtl = limitsWith("codeTtlMinutes", "1.5");
  const std::string textLength = limitsWith("passwordMinLength", R"("8")");
  const Refusal refusals[] = {
      {"info", noSnapshotLimit, "maxSnapshotBytes"},
      {"info", fractionalTtl, "codeTtlMinutes"},
      {"info", textLength, "passwordMinLength"},
      {"info", R"({"title": "t", "limits": {}})", "x-limits"},
      {"info", std::nullopt, "info"},
      {"servers", std::nullopt, "servers"},
      {"servers", R"([{"description": "no address"}])", "url"},
      {"servers", R"({"url": "https://api.one.example"})", "servers"},
  };
  expectRefusals("cloud.openapi.json", description, refusals,
                 [](const ResourceBundle& bundle) { CloudAPI::load(bundle); });
  EXPECT_THROW(CloudAPI::load(MemoryBundle({})), ResourceFault);
}

// The fake service's default limits are those of the shipped description, read by its own reader.
TEST(CloudAPI, TheFakeServiceTakesTheShippedLimits) {
  const auto shipped = CloudAPI::load(FolderBundle(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"));
  const testing::FakeLimits fake = testing::FakeBackupService().settings().limits;
  EXPECT_EQ((CloudAPI::Info::Limits{fake.clockSkewToleranceSeconds, fake.codeTtlMinutes, fake.passwordMinLength,
                                    fake.passwordMaxLength, fake.accountDeletionDelayDays,
                                    fake.inactivityDeletionMonths, fake.maxBatchBytes, fake.maxSnapshotBytes}),
            shipped.info.limits);
}

Domains domains(std::string api, std::string account = "account.sorrelby.example") {
  return Domains{{"www.sorrelby.example", std::move(account), std::move(api)}};
}

TEST(CloudAPI, HostKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"api.sorrelby.example", "api.sorrelby.example"},
      {"127.0.0.1:8443", "127.0.0.1:8443"},
      {"api.sorrelby.example:443", "api.sorrelby.example:443"},
      {"Api.Sorrelby.Example", "api.sorrelby.example"},
  };
  for (const auto& [api, key] : cases) EXPECT_EQ(CloudAPI::hostKey(domains(api)), key) << api;

  for (const char* api : {"api sorrelby.example", "api.sorrelby.example:port"}) {
    try {
      CloudAPI::hostKey(domains(api));
      ADD_FAILURE() << api << " gave a key";
    } catch (const ResourceFault& fault) {
      EXPECT_EQ(fault.file(), "domains.json");
    }
  }
}

TEST(CloudAPI, PageURL) {
  struct Case {
    std::string_view path;
    std::map<std::string, std::string> query;
    const char* url;
  };
  const Case cases[] = {
      {"forgot", {{"from", "app"}}, "https://account.sorrelby.example/forgot?from=app"},
      {"", {}, "https://account.sorrelby.example/"},
      {"", {{"b", "1"}, {"a", "2"}, {"B", "3"}, {"\xC3\xA9", "4"}},
       "https://account.sorrelby.example/?B=3&a=2&b=1&%C3%A9=4"},
      {"devices/", {}, "https://account.sorrelby.example/devices/"},
      {"/forgot", {}, "https://account.sorrelby.example/forgot"},
      {"a b?#", {{"q", "x&y=z+1 #"}}, "https://account.sorrelby.example/a%20b%3F%23?q=x%26y%3Dz%2B1%20%23"},
  };
  for (const auto& c : cases) EXPECT_EQ(CloudAPI::pageURL(domains("api.example"), c.path, c.query), c.url) << c.path;

  EXPECT_EQ(CloudAPI::pageURL(domains("api.example", "account example"), "forgot", {{"from", "app"}}), std::nullopt);
}

TEST(CloudAPIDeathTest, SharedStopsOnAFaultOfTheBuild) {
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const MainBundleScope main(bundleWith("cloud.openapi.json", R"({"info": {}, "servers": []})"));
        CloudAPI::shared();
      },
      ::testing::KilledBySignal(SIGABRT),
      "CloudAPI: cloud.openapi.json: .*x-limits.*, the program cannot run without it");
}

}  // namespace cloud_api_test
}  // namespace sorrelby
