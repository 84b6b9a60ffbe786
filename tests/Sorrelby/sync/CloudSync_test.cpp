// The driver's start, its saved state and what it tells the model.

#include "Sorrelby/sync/CloudSync.h"

#include <gtest/gtest.h>

#include "core/values/JSONCoding.h"
#include "tests/Sorrelby/sync/SyncFixtures.h"

namespace sorrelby::testing {
namespace cloud_sync_test {

// 2001-01-01 + 1000 s.
constexpr Instant referencePlus1000 = Instant::fromSeconds(978'307'200 + 1000);

TEST(CloudSyncSaved, JSONLeavesAbsentFieldsOutAndCountsDatesFrom2001) {
  CloudSync::Saved saved;
  saved.email = "ada@example.com";
  saved.lastSuccess = referencePlus1000;
  saved.stop = SyncStatus::Stop::deviceRemoved;
  saved.devices = std::vector<AccountDevice>{{"mac-1", "Desk", "linux", "2026-01-01T00:00:00Z", std::nullopt, true}};
  const JSONValue json = toJSON(saved);
  EXPECT_EQ(json.canonical(),
            R"({"devices":[{"createdAt":"2026-01-01T00:00:00Z","current":true,"id":"mac-1","name":"Desk",)"
            R"("platform":"linux"}],"email":"ada@example.com","lastSuccess":1000,"stop":"device_removed"})");
  EXPECT_EQ(decodeAs<CloudSync::Saved>(json), saved);
  EXPECT_EQ(decodeAs<CloudSync::Saved>(JSONValue::parse(R"({"failingSince":0.5,"other":1})")).failingSince,
            Instant::fromSeconds(978'307'200.5));
  EXPECT_THROW(decodeAs<CloudSync::Saved>(JSONValue::parse(R"({"stop":"paused"})")), DecodingError);
}

struct StartCase {
  const char* name;
  std::string apiHost = "backup.test";
  // Left by an earlier run.
  bool token = false;
  bool codeItem = false;
  std::optional<std::string> savedText{};
  bool replacedDevice = false;
  // Expected.
  SyncStatus::Phase phase = SyncStatus::Phase::off;
  std::optional<SyncStatus::Stop> stop{};
  bool leftTheVault = false;
  std::optional<std::string> email{};
  // Writes of the defaults by the start.
  std::size_t writes = 0;
};

TEST(CloudSyncStart, ReadsTheSavedStateTokenAndLegacyItems) {
  using Phase = SyncStatus::Phase;
  using Stop = SyncStatus::Stop;
  const std::vector<StartCase> cases = {
      {.name = "nothing stored"},
      {.name = "a token", .token = true, .savedText = R"({"email":"ada@example.com"})", .phase = Phase::on,
       .email = "ada@example.com"},
      {.name = "a stored stop", .savedText = R"({"stop":"device_removed","email":"a@b.c"})",
       .stop = Stop::deviceRemoved, .email = "a@b.c"},
      {.name = "an unknown stop drops the whole state", .savedText = R"({"stop":"gone","email":"a@b.c"})"},
      {.name = "not JSON", .savedText = "{"},
      {.name = "the legacy code item", .codeItem = true, .leftTheVault = true, .writes = 1},
      {.name = "a legacy vault id", .savedText = R"({"vaultId":"v1","email":"a@b.c"})", .leftTheVault = true,
       .email = "a@b.c", .writes = 1},
      {.name = "a replaced device without a token", .replacedDevice = true},
      {.name = "a replaced device with a token", .token = true, .replacedDevice = true, .stop = Stop::newDevice,
       .writes = 1},
      {.name = "an address with a port", .apiHost = "127.0.0.1:8443", .token = true, .phase = Phase::on},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    SyncWorld world;
    auto options = SyncWorld::options();
    options.apiHost = c.apiHost;
    if (c.replacedDevice) options.replacedDeviceId = "mac-000000ff";
    auto host = world.device(options);
    const std::string key = "cloud." + host->hostKey();
    if (c.token) host->credentials.write("t0k3n", host->hostKey() + "/token");
    if (c.codeItem) host->credentials.write("vault code", host->hostKey() + "/code");
    if (c.savedText) host->defaults.set(key, DefaultsValue(DefaultsValue::Data{*c.savedText}));
    const std::size_t writesBefore = host->defaults.writes();

    CloudSync& cloud = host->makeDriver(false);
    EXPECT_EQ(cloud.phase(), c.phase);
    EXPECT_EQ(cloud.stop(), c.stop);
    EXPECT_EQ(cloud.saved().stop, c.stop);
    EXPECT_EQ(cloud.leftTheVault(), c.leftTheVault);
    EXPECT_EQ(cloud.saved().email, c.email);
    EXPECT_FALSE(cloud.saved().vaultId);
    EXPECT_FALSE(host->credentials.read(host->hostKey() + "/code"));
    EXPECT_EQ(cloud.token().has_value(), c.phase == Phase::on);
    EXPECT_EQ(host->credentials.read(cloud.keychainAccount("token")).has_value(), c.phase == Phase::on);
    EXPECT_EQ(host->defaults.writes() - writesBefore, c.writes);
    if (c.writes == 0 && c.savedText) {
      // Unread data stays as it was until the next save.
      EXPECT_EQ(host->defaults.data(key), c.savedText);
    }
  }
}

TEST(CloudSyncStart, KeysCarryTheHostAndPort) {
  SyncWorld world;
  auto options = SyncWorld::options();
  options.apiHost = "127.0.0.1:8443";
  auto host = world.device(options);
  CloudSync& cloud = host->makeDriver(false);
  EXPECT_EQ(cloud.savedKey(), "cloud.127.0.0.1:8443");
  EXPECT_EQ(cloud.keychainAccount("token"), "127.0.0.1:8443/token");
  EXPECT_EQ(cloud.signedInClient().baseURL(), "https://127.0.0.1:8443");
  EXPECT_EQ(cloud.ownerKey(), "127.0.0.1:8443/");
  const DeviceRegistration registration = cloud.deviceRegistration();
  EXPECT_EQ(registration.id, "mac-0000000a");
  EXPECT_EQ(registration.name, "test-host");
  EXPECT_EQ(registration.platform, "linux");
}

TEST(CloudSyncSaving, DropsADismissalThatIsNoLongerCurrent) {
  SyncWorld world;
  auto host = world.device();
  host->defaults.set("cloud." + host->hostKey(),
                     DefaultsValue(DefaultsValue::Data{R"({"email":"Ada@Example.com","dismissedNotice":"update"})"}));
  host->credentials.write("t", host->hostKey() + "/token");
  CloudSync& cloud = host->makeDriver(false);
  EXPECT_EQ(cloud.ownerKey(), "backup.test/ada@example.com");
  EXPECT_EQ(cloud.saved().dismissedNotice, "update");
  cloud.save();  // no notice is current
  EXPECT_FALSE(cloud.saved().dismissedNotice);
  EXPECT_EQ(host->storedSaved()->canonical(), R"({"email":"Ada@Example.com"})");

  // A signed-out device with a disconnecting stop: the dismissal of that notice stays.
  cloud.halt(SyncStatus::Stop::signedOut);
  cloud.updatePhase();
  const auto shown = cloud.notice(world.clock.now());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, SyncNotice::Kind::disconnected);
  cloud.dismissNotice(*shown);
  EXPECT_EQ(cloud.saved().dismissedNotice, "disconnected");
  cloud.save();
  EXPECT_EQ(cloud.saved().dismissedNotice, "disconnected");
}

TEST(CloudSyncStatus, TellsEachChangeOfPhaseStopAndDevicesOnce) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  int phases = 0, stops = 0, devices = 0, saves = 0;
  QObject::connect(&cloud, &SyncStatus::phaseChanged, [&] { ++phases; });
  QObject::connect(&cloud, &SyncStatus::stopChanged, [&] { ++stops; });
  QObject::connect(&cloud, &SyncStatus::devicesChanged, [&] { ++devices; });
  QObject::connect(&cloud, &CloudSync::savedChanged, [&] { ++saves; });

  cloud.save();
  EXPECT_EQ(saves, 0);  // nothing changed: save writes, it does not publish
  world.service.failNext(1, journalFailure(401, "unauthenticated"));
  host->edit(settingEdit("k", "v"));
  world.clock.advance(5);
  world.settle(*host);
  EXPECT_EQ(cloud.phase(), SyncStatus::Phase::off);
  EXPECT_EQ(cloud.stop(), SyncStatus::Stop::signedOut);
  EXPECT_EQ(phases, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(devices, 0);
  EXPECT_GE(saves, 1);
  cloud.halt(SyncStatus::Stop::signedOut);  // the same stop again
  cloud.updatePhase();
  EXPECT_EQ(phases, 1);
  EXPECT_EQ(stops, 1);
}

}  // namespace cloud_sync_test
}  // namespace sorrelby::testing
