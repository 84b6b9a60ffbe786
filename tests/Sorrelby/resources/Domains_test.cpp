#include "Sorrelby/resources/Domains.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "Sorrelby/resources/ResourceFault.h"
#include "tests/Sorrelby/resources/ResourceFixtures.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace domains_test {

Domains load(const std::string& text) { return Domains::load(*bundleWith("domains.json", text)); }

TEST(Domains, LoadsTheHostsAndIgnoresUnknownKeys) {
  const Domains domains =
      load(R"({"hosts": {"www": "w.example", "account": "a.example", "api": "api.example", "cdn": "c"}, "v": 2})");
  EXPECT_EQ(domains.hosts.www, "w.example");
  EXPECT_EQ(domains.hosts.account, "a.example");
  EXPECT_EQ(domains.hosts.api, "api.example");
}

TEST(Domains, Refusals) {
  for (const char* text : {R"({"hosts": {"www": "w.example", "api": "api.example"}})",
                           R"({"hosts": {"www": "w.example", "account": 1, "api": "api.example"}})",
                           R"({"www": "w.example", "account": "a.example", "api": "api.example"})", "[]"}) {
    EXPECT_THROW(load(text), ResourceFault) << text;
  }
  try {
    Domains::load(MemoryBundle({}));
    ADD_FAILURE() << "no file loaded";
  } catch (const ResourceFault& fault) {
    EXPECT_EQ(fault.file(), "domains.json");
    EXPECT_EQ(fault.reason(), "missing");
  }
}

// Counts the reads of its files.
class CountingBundle final : public ResourceBundle {
 public:
  explicit CountingBundle(std::shared_ptr<const ResourceBundle> inner) : inner_(std::move(inner)) {}
  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder) const override {
    return inner_->url(name, extension, folder);
  }
  std::optional<std::string> contentsOf(const std::string& url) const override {
    ++reads;
    return inner_->contentsOf(url);
  }
  std::vector<std::string> localizations() const override { return inner_->localizations(); }

  mutable std::atomic<int> reads = 0;

 private:
  std::shared_ptr<const ResourceBundle> inner_;
};

// The only test of this program that reads the shared domains: the first read is this one.
TEST(Domains, SharedIsReadOnceUnderConcurrentFirstUse) {
  testing::FakeBackupService service;
  const testing::FakeBackupService::Https server(service);
  const auto bundle = std::make_shared<CountingBundle>(bundleWith("domains.json", domainsJSON(server.baseURL())));
  const MainBundleScope main(bundle);

  constexpr int threads = 8;
  std::barrier start(threads);
  std::vector<const Domains*> seen(threads);
  {
    std::vector<std::jthread> readers;
    for (int i = 0; i < threads; ++i) {
      readers.emplace_back([&, i] {
        start.arrive_and_wait();
        seen[i] = &Domains::shared();
      });
    }
  }
  EXPECT_EQ(bundle->reads.load(), 1);
  for (const Domains* domains : seen) EXPECT_EQ(domains, seen.front());
  EXPECT_EQ("https://" + seen.front()->hosts.api, server.baseURL());
  EXPECT_EQ(seen.front()->hosts.www, "www.sorrelby.example");
}

}  // namespace domains_test
}  // namespace sorrelby
