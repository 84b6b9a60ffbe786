// Signing in, signing up, receiving, holding, adopting and ending sessions.

#include <gtest/gtest.h>

#include "core/merge/StateEdits.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "tests/Sorrelby/sync/SyncFixtures.h"
#include "tests/support/RecordingTransport.h"

namespace sorrelby::testing {
namespace sync_sessions_test {

using Reason = CloudSync::Reason;
using Signup = CloudSync::Signup;
using Stop = SyncStatus::Stop;

constexpr const char* password = "correct horse battery staple";

void syncNow(SyncWorld& world, SyncTestHost& host) {
  std::optional<bool> sent;
  host.cloud().syncNow([&](bool value) { sent = value; });
  ASSERT_TRUE(runUntil(world.main, [&] { return sent.has_value(); }));
  EXPECT_EQ(sent, true);
}

TEST(SyncSessions, SignUpOnOneDeviceAndSignInByCodeOnAnother) {
  SyncWorld world;
  auto a = world.device(SyncWorld::options("mac-0000000a"));
  CloudSync& cloudA = a->makeDriver();
  world.settle(*a);
  ASSERT_EQ(cloudA.phase(), SyncStatus::Phase::off);

  EXPECT_FALSE(await(world, [&](auto done) { cloudA.sendSignupCode("ada@example.com", done); }));
  EXPECT_EQ(cloudA.signup(), (Signup{Signup::CodeSent{"ada@example.com"}}));
  const auto code = world.service.signupCode("ada@example.com");
  ASSERT_TRUE(code);
  EXPECT_FALSE(await(world, [&](auto done) { cloudA.verifySignupCode(*code, done); }));
  ASSERT_TRUE(cloudA.signup() && std::holds_alternative<Signup::NewAccount>(cloudA.signup()->step));
  EXPECT_FALSE(await(world, [&](auto done) { cloudA.createAccount(password, false, done); }));
  EXPECT_FALSE(cloudA.signup());
  EXPECT_EQ(cloudA.phase(), SyncStatus::Phase::on);
  EXPECT_EQ(cloudA.saved().email, "ada@example.com");
  EXPECT_TRUE(a->credentials.read(a->hostKey() + "/token"));
  EXPECT_EQ(a->joins, 1);
  world.settle(*a);
  a->edit(settingEdit("share.name", "Ada"));
  syncNow(world, *a);

  auto b = world.device(SyncWorld::options("mac-0000000b"));
  CloudSync& cloudB = b->makeDriver();
  world.settle(*b);
  // A refused sign-in changes nothing.
  const auto refused = await(world, [&](auto done) { cloudB.login("ada@example.com", "wrong", done); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code(), "credentials_invalid");
  EXPECT_EQ(cloudB.phase(), SyncStatus::Phase::off);
  EXPECT_FALSE(cloudB.saved().email);
  const std::string linkCode = world.service.makeLinkCode("ada@example.com");
  EXPECT_FALSE(await(world, [&](auto done) { cloudB.link(linkCode, done); }));
  EXPECT_EQ(cloudB.phase(), SyncStatus::Phase::on);
  EXPECT_EQ(b->joins, 1);
  world.settle(*b);
  EXPECT_EQ(b->state.settings.at("share.name").value, "Ada");
  // The first run of the launch read the devices.
  ASSERT_TRUE(runUntil(world.main, [&] { return cloudB.saved().devices.has_value(); }));
  ASSERT_EQ(cloudB.saved().devices->size(), 2u);
  for (const AccountDevice& device : *cloudB.saved().devices) {
    EXPECT_EQ(device.current, device.id == b->deviceId());
    EXPECT_EQ(device.name, "test-host");
    EXPECT_EQ(device.platform, "linux");
  }

  b->edit(settingEdit("week.start", "monday"));
  syncNow(world, *b);
  syncNow(world, *a);
  EXPECT_EQ(a->state.settings.at("week.start").value, "monday");
  a->edit(settingEdit("share.name", std::nullopt));
  syncNow(world, *a);
  syncNow(world, *b);
  EXPECT_EQ(a->state, b->state);
  EXPECT_TRUE(b->state.tombstones.contains("settings/share.name"));
  EXPECT_EQ(a->joins, 1);
  EXPECT_EQ(b->joins, 1);
}

// A device whose saved state names `email` (if any), with a share link and a device
// list, and whose book is empty or holds one tombstone.
struct Former {
  std::optional<std::string> email;
  bool tombstone = false;
};

std::unique_ptr<SyncTestHost> formerDevice(SyncWorld& world, const Former& former) {
  auto host = world.device();
  CloudSync::Saved saved;
  saved.email = former.email;
  saved.share = ShareMemory{0, {}, {SharedLink{"s1", "t1", "Bob", "https://share.test/s/s1", "2026-01-01"}}};
  saved.devices = std::vector<AccountDevice>{{"mac-00000001", "old", "linux", "2026-01-01", std::nullopt, false}};
  host->defaults.set("cloud." + host->hostKey(), DefaultsValue(DefaultsValue::Data{toJSON(saved).canonical()}));
  host->makeDriver(false);
  if (former.tombstone) {
    host->edit(settingEdit("k", "v"));
    host->edit(settingEdit("k", std::nullopt));
  }
  return host;
}

Session sessionOf(SyncWorld& world, const SyncTestHost& host, const std::string& email) {
  world.service.addAccount(email, password);
  return world.service.client().login(email, password,
                                      DeviceRegistration{host.deviceId(), "test-host", "linux", std::nullopt});
}

TEST(SyncSessions, ASessionIsAdoptedOrHeldByWhoseBookThisIs) {
  struct Row {
    const char* name;
    Former former;
    bool adopted;
    bool kept;  // the share memory and the device list
  };
  const Row rows[] = {
      {"no saved e-mail", {std::nullopt, true}, true, false},
      {"the same account typed otherwise", {" Ada@Example.COM\n", true}, true, true},
      {"another account, empty book", {"bob@example.com", false}, true, false},
      {"another account, a tombstone", {"bob@example.com", true}, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SyncWorld world;
    auto host = formerDevice(world, row.former);
    CloudSync& cloud = host->cloud();
    const Session session = sessionOf(world, *host, "ada@example.com");
    cloud.receiveSession(session);
    EXPECT_EQ(cloud.phase() == SyncStatus::Phase::on, row.adopted);
    EXPECT_EQ(cloud.token().has_value(), row.adopted);
    EXPECT_EQ(cloud.saved().share.has_value(), row.kept);
    EXPECT_EQ(cloud.saved().devices.has_value(), row.kept);
    EXPECT_EQ(host->joins, row.adopted ? 1 : 0);
    if (row.adopted) {
      EXPECT_EQ(cloud.saved().email, "ada@example.com");
      EXPECT_EQ(cloud.lastReason(), Reason::joined);
      EXPECT_FALSE(cloud.otherAccount());
    } else {
      EXPECT_EQ(cloud.pendingSession(), session);
      EXPECT_EQ(cloud.otherAccount(), (CloudSync::OtherAccount{"bob@example.com", "ada@example.com"}));
      EXPECT_EQ(cloud.saved().email, "bob@example.com");
      EXPECT_FALSE(host->credentials.read(host->hostKey() + "/token"));
    }
    world.settle(*host);
  }
}

TEST(SyncSessions, AHeldSessionIsDroppedOrAdoptedWithOrWithoutTheBook) {
  enum class Answer { drop, keepBook, eraseBook };
  for (const Answer answer : {Answer::drop, Answer::keepBook, Answer::eraseBook}) {
    SCOPED_TRACE(static_cast<int>(answer));
    SyncWorld world;
    auto host = formerDevice(world, {"bob@example.com", true});
    CloudSync& cloud = host->cloud();
    cloud.receiveSession(sessionOf(world, *host, "ada@example.com"));
    ASSERT_TRUE(cloud.pendingSession());
    const std::string heldToken = cloud.pendingSession()->token;
    if (answer == Answer::drop) {
      cloud.dropPendingSession();
      EXPECT_FALSE(cloud.pendingSession());
      EXPECT_FALSE(cloud.otherAccount());
      ASSERT_TRUE(runUntil(world.main, [&] { return world.requestsOf("devices/mac-0000000a") == 1; }));
      const auto requests = world.service.requests();
      EXPECT_EQ(requests.back().method, "DELETE");
      EXPECT_EQ(HttpHeader::value(requests.back().headers, "Authorization"), "Bearer " + heldToken);
      EXPECT_EQ(cloud.phase(), SyncStatus::Phase::off);
      // Nothing left to drop: no second request.
      cloud.dropPendingSession();
      world.main.runPosted();
      EXPECT_EQ(world.requestsOf("devices/mac-0000000a"), 1u);
      continue;
    }
    if (answer == Answer::eraseBook) host->eraseBook();
    Session session = *cloud.pendingSession();
    cloud.setPendingSession(std::nullopt);
    cloud.setOtherAccount(std::nullopt);
    cloud.adoptSession(session);
    world.settle(*host);
    EXPECT_EQ(cloud.passCount(), 1);
    EXPECT_EQ(cloud.saved().email, "ada@example.com");
    const BookDatabase::Memory memory = host->store().database().readMemory();
    EXPECT_EQ(memory.owner, "backup.test/ada@example.com");
    const FakeRequest listing = [&] {
      for (const auto& request : world.service.requests()) {
        if (request.path == "journal" && request.method == "GET") return request;
      }
      return FakeRequest{};
    }();
    EXPECT_EQ(listing.query, (std::vector<std::pair<std::string, std::string>>{{"after", "0"}}));
    EXPECT_EQ(host->state.tombstones.contains("settings/k"), answer == Answer::keepBook);
  }
}

TEST(SyncSessions, SignUpStepsOutOfOrderOrAnsweredOddly) {
  using Op = std::function<void(CloudSync&, CloudSync::Completion)>;
  const Op verify = [](CloudSync& cloud, CloudSync::Completion done) { cloud.verifySignupCode("123456", done); };
  const Op create = [](CloudSync& cloud, CloudSync::Completion done) { cloud.createAccount(password, true, done); };
  const Op sendCode = [](CloudSync& cloud, CloudSync::Completion done) { cloud.sendSignupCode("ada@example.com", done); };
  const Signup sent{Signup::CodeSent{"ada@example.com"}};
  const Signup fresh{Signup::NewAccount{"ada@example.com", "ref-1"}};
  const Signup existing{Signup::ExistingAccount{"ada@example.com"}};
  const std::string refusal = R"({"error":{"code":"CODE"}})";
  const auto refused = [&](std::string code) {
    std::string body = refusal;
    body.replace(body.find("CODE"), 4, code);
    return body;
  };
  struct Row {
    const char* name;
    std::optional<Signup> start;
    Op op;
    std::int64_t status;
    std::string body;
    std::optional<CloudError> error;
    std::optional<Signup> after;
    std::size_t requests;
  };
  const Row rows[] = {
      {"verify with no code sent", std::nullopt, verify, 200, "{}", CloudError("bad_request", 0), std::nullopt, 0},
      {"create after a code", sent, create, 200, "{}", CloudError("bad_request", 0), sent, 0},
      {"create for an existing account", existing, create, 200, "{}", CloudError("bad_request", 0), existing, 0},
      {"an account and a token", sent, verify, 200, R"({"account":true,"signup":"ref-2"})", std::nullopt, existing, 1},
      {"neither account nor token", sent, verify, 200, R"({"account":false})", CloudError("unexpected", 200), sent, 1},
      {"account exists", fresh, create, 409, refused("account_exists"), CloudError("account_exists", 409), existing, 1},
      {"sign-up invalid", fresh, create, 422, refused("signup_invalid"), CloudError("signup_invalid", 422),
       std::nullopt, 1},
      {"a new code", fresh, sendCode, 204, "", std::nullopt, sent, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SyncWorld world;
    auto transport = std::make_shared<RecordingTransport>();
    transport->answerAlways(row.status, row.body, {{"Content-Type", "application/json"}});
    SyncTestHost host(world.clock, world.main, transport, SyncWorld::options());
    CloudSync& cloud = host.makeDriver(false);
    cloud.setSignup(row.start);
    EXPECT_EQ(await(world, [&](auto done) { row.op(cloud, done); }), row.error);
    EXPECT_EQ(cloud.signup(), row.after);
    EXPECT_EQ(transport->requests().size(), row.requests);
  }
}

TEST(SyncSessions, EndingASessionKeepsOrForgetsTheEmail) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    SyncWorld world;
    auto host = world.startedDevice();
    CloudSync& cloud = host->cloud();
    host->edit(settingEdit("k", "v"));
    syncNow(world, *host);
    cloud.endSession(Stop::signedOut, keep);
    EXPECT_EQ(cloud.phase(), SyncStatus::Phase::off);
    EXPECT_FALSE(cloud.token());
    EXPECT_FALSE(host->credentials.read(host->hostKey() + "/token"));
    EXPECT_EQ(cloud.stop(), Stop::signedOut);
    CloudSync::Saved expected;
    if (keep) expected.email = "ada@example.com";
    expected.stop = Stop::signedOut;
    EXPECT_EQ(cloud.saved(), expected);
    // A sign-in again: the same account is adopted at once only when the e-mail was kept;
    // a forgotten one is adopted too (no saved e-mail), and the stop goes in both cases.
    EXPECT_FALSE(await(world, [&](auto done) { cloud.login("ada@example.com", "correct horse", done); }));
    EXPECT_EQ(cloud.phase(), SyncStatus::Phase::on);
    EXPECT_FALSE(cloud.pendingSession());
    EXPECT_FALSE(cloud.stop());
    EXPECT_FALSE(cloud.saved().stop);
    world.settle(*host);
    // The first run of the new session reads the device list again, as the first of a launch.
    EXPECT_TRUE(runUntil(world.main, [&] { return cloud.saved().devices.has_value(); }));
  }
}

TEST(SyncSessions, DisableDropsAPendingSessionAndEndsEvenWhenTheRemovalFails) {
  {
    SCOPED_TRACE("only a pending session");
    SyncWorld world;
    auto host = formerDevice(world, {"bob@example.com", true});
    CloudSync& cloud = host->cloud();
    cloud.receiveSession(sessionOf(world, *host, "ada@example.com"));
    bool done = false;
    cloud.disable(false, [&] { done = true; });
    ASSERT_TRUE(runUntil(world.main, [&] { return done && world.requestsOf("devices/mac-0000000a") == 1; }));
    EXPECT_FALSE(cloud.pendingSession());
    EXPECT_EQ(cloud.saved().email, "bob@example.com");
    EXPECT_FALSE(cloud.saved().share);
  }
  {
    SCOPED_TRACE("a failed removal");
    SyncWorld world;
    auto host = world.startedDevice();
    CloudSync& cloud = host->cloud();
    world.service.failNext(1, {503, "unavailable", std::nullopt, std::string("devices/mac-0000000a")});
    bool done = false;
    cloud.disable(true, [&] { done = true; });
    ASSERT_TRUE(runUntil(world.main, [&] { return done; }));
    EXPECT_EQ(world.requestsOf("devices/mac-0000000a"), 1u);
    EXPECT_EQ(cloud.phase(), SyncStatus::Phase::off);
    EXPECT_FALSE(cloud.saved().email);
  }
}

// A credential store that refuses every write though it says it keeps secrets.
class RefusingCredentials final : public CredentialStore {
 public:
  std::optional<std::string> read(const std::string&) override { return std::nullopt; }
  bool write(const std::string&, const std::string&) override { return false; }
  void remove(const std::string&) override {}
  std::optional<NotPersistent> whyNotPersistent() const override { return std::nullopt; }
};

TEST(SyncSessions, TheTokenIsKeptOnlyWhereTheStoreKeepsIt) {
  enum class Store { persistent, notPersistent, refusing };
  for (const Store kind : {Store::persistent, Store::notPersistent, Store::refusing}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SyncWorld world;
    RefusingCredentials refusing;
    auto options = SyncWorld::options();
    if (kind == Store::refusing) options.credentials = &refusing;
    auto host = world.device(options);
    if (kind == Store::notPersistent) {
      host->credentials.setWhyNotPersistent(
          CredentialStore::NotPersistent{CredentialStore::Trouble::noService, "no secret service"});
    }
    CloudSync& cloud = host->makeDriver(false);
    cloud.adoptSession(sessionOf(world, *host, "ada@example.com"));
    // Signed in all the same for this run.
    EXPECT_EQ(cloud.phase(), SyncStatus::Phase::on);
    EXPECT_EQ(cloud.isTokenKept(), kind == Store::persistent);
    if (kind == Store::notPersistent) {
      EXPECT_EQ(cloud.tokenTrouble()->detail, "no secret service");
    }
    if (kind == Store::refusing) {
      EXPECT_EQ(cloud.tokenTrouble()->trouble, CredentialStore::Trouble::writeRefused);
    }
    world.settle(*host);
    cloud.endSession(std::nullopt, true);
    EXPECT_TRUE(cloud.isTokenKept());
  }
}

TEST(SyncSessions, SignUpAndSignInByCodeOverHttps) {
  SyncWorld world;
  const FakeBackupService::Https server(world.service);
  const auto transport = trustingTransport();
  const auto device = [&](const char* id) {
    auto options = SyncWorld::options(id);
    options.apiHost = server.baseURL().substr(std::string("https://").size());
    auto host = std::make_unique<SyncTestHost>(world.clock, world.main, transport, options);
    host->makeDriver();
    world.settle(*host);
    return host;
  };
  auto a = device("mac-0000000a");
  CloudSync& cloudA = a->cloud();
  EXPECT_FALSE(await(world, [&](auto done) { cloudA.sendSignupCode("ada@example.com", done); }));
  const auto code = world.service.signupCode("ada@example.com");
  ASSERT_TRUE(code);
  EXPECT_FALSE(await(world, [&](auto done) { cloudA.verifySignupCode(*code, done); }));
  EXPECT_FALSE(await(world, [&](auto done) { cloudA.createAccount(password, true, done); }));
  world.settle(*a);
  auto b = device("mac-0000000b");
  const std::string linkCode = world.service.makeLinkCode("ada@example.com");
  EXPECT_FALSE(await(world, [&](auto done) { b->cloud().link(linkCode, done); }));
  world.settle(*b);
  a->edit(settingEdit("week.start", "monday"));
  syncNow(world, *a);
  syncNow(world, *b);
  EXPECT_EQ(b->state.settings.at("week.start").value, "monday");
}

}  // namespace sync_sessions_test
}  // namespace sorrelby::testing
