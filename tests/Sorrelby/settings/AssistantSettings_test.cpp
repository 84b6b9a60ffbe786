// The assistant's section over the model on fakes: an address is checked before it
// is stored, in its canonical form, and handed to the model server; the key goes to
// the keyring and never to the settings.

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>

#include "Sorrelby/settings/AssistantSettings.h"
#include "core/cloud/HttpTransport.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/defaults/UserDefaults.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace assistant_settings_test {

// No server is ever reached from here.
class NoServer final : public HttpTransport {
 public:
  HttpResponse send(const HttpRequest&, std::stop_token) override { throw TransportFailure("no server"); }
};

ServerLanguageModel::Options offline() {
  ServerLanguageModel::Options options;
  options.transport = [](const ServerAddress&) { return std::make_unique<NoServer>(); };
  return options;
}

class AssistantSettingsTest : public ::testing::Test {
 protected:
  AssistantSettingsTest() : strings_(echoBundle()), model_(world_.start()) {
    AssistantSettings::provide(&server_, &keyring_);
    settings_.setModel(&model_);
  }
  ~AssistantSettingsTest() override { AssistantSettings::provide(nullptr, nullptr); }

  std::optional<std::string> stored(const char* key) { return world_.defaults().string(key); }

  MainBundleScope strings_;
  ModelWorld world_;
  AppModel& model_;
  MemoryCredentialStore keyring_;
  ServerLanguageModel server_{world_.main, offline()};
  AssistantSettings settings_{&world_.services().defaults()};
};

TEST_F(AssistantSettingsTest, AnAddressIsCheckedStoredAndHandedToTheServer) {
  EXPECT_EQ(settings_.statusKeyText(), "assistant.statusOff");
  EXPECT_EQ(settings_.usualAddressList(), (QStringList{"http://127.0.0.1:8080", "http://127.0.0.1:11434"}));

  EXPECT_TRUE(settings_.save(" localhost:11434/v1 ", " qwen2.5:1.5b "));
  EXPECT_EQ(stored(AssistantSettings::addressKey), "http://127.0.0.1:11434");
  EXPECT_EQ(stored(AssistantSettings::modelKey), "qwen2.5:1.5b");
  ASSERT_TRUE(server_.configuration());
  EXPECT_EQ(server_.configuration()->address.text(), "http://127.0.0.1:11434");
  EXPECT_EQ(settings_.statusKeyText(), "assistant.statusNotReady");

  // Refused: told why, and what was stored stays.
  EXPECT_FALSE(settings_.save("http://192.168.1.20:8080", "phi"));
  EXPECT_EQ(settings_.problemKeyText(), "assistant.problemPlainHttp");
  EXPECT_EQ(stored(AssistantSettings::addressKey), "http://127.0.0.1:11434");
  EXPECT_EQ(stored(AssistantSettings::modelKey), "qwen2.5:1.5b");
  EXPECT_FALSE(settings_.save("http://127.0b0.1:8080", ""));
  EXPECT_EQ(settings_.problemKeyText(), "assistant.problemHost");

  // The key: in the keyring, sent by the server, never in the settings.
  settings_.setKey("s3cret");
  EXPECT_EQ(keyring_.read(AssistantSettings::keyAccount), "s3cret");
  EXPECT_EQ(server_.configuration()->key, "s3cret");
  EXPECT_TRUE(settings_.hasKey());
  for (const char* key : {AssistantSettings::addressKey, AssistantSettings::modelKey}) {
    EXPECT_EQ(stored(key)->find("s3cret"), std::string::npos);
  }
  EXPECT_EQ(AssistantSettings::storedConfiguration(world_.defaults(), &keyring_), server_.configuration());

  // An empty address turns the assistant off.
  EXPECT_TRUE(settings_.save("", "phi"));
  EXPECT_EQ(settings_.problemKeyText(), "");
  EXPECT_EQ(stored(AssistantSettings::addressKey), std::nullopt);
  EXPECT_EQ(server_.configuration(), std::nullopt);
  EXPECT_EQ(settings_.statusKeyText(), "assistant.statusOff");

  // An address stored by hand that does not read configures nothing.
  world_.defaults().set(AssistantSettings::addressKey, "http://example.org:8080");
  EXPECT_EQ(AssistantSettings::storedConfiguration(world_.defaults(), &keyring_), std::nullopt);
}

}  // namespace assistant_settings_test
}  // namespace sorrelby
