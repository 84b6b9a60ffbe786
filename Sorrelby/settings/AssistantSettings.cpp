#include "Sorrelby/settings/AssistantSettings.h"

#include <variant>

#include "platform/credentials/CredentialStore.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

namespace {

struct Provided {
  ServerLanguageModel* server = nullptr;
  CredentialStore* credentials = nullptr;
};

Provided& provided() {
  static Provided shared;
  return shared;
}

}  // namespace

AssistantSettings::AssistantSettings(UserDefaults* defaults, QObject* parent) : QObject(parent), defaults_(defaults) {
  if (ServerLanguageModel* server = provided().server) {
    watch_ = server->observeAvailability([this] { emit statusChanged(); });
  }
}

std::optional<ServerLanguageModel::Configuration> AssistantSettings::storedConfiguration(
    const UserDefaults& defaults, CredentialStore* credentials) {
  const auto text = defaults.string(addressKey);
  if (!text) return std::nullopt;
  const auto parsed = ServerAddress::parse(*text);
  const auto* address = std::get_if<ServerAddress>(&parsed);
  if (address == nullptr) return std::nullopt;
  ServerLanguageModel::Configuration configuration{*address, defaults.string(modelKey).value_or(""), std::nullopt};
  if (credentials != nullptr) configuration.key = credentials->read(keyAccount);
  return configuration;
}

std::string AssistantSettings::problemKey(ServerAddress::Problem problem) {
  switch (problem) {
    case ServerAddress::Problem::empty:
    case ServerAddress::Problem::malformed:
      return "assistant.problemMalformed";
    case ServerAddress::Problem::unsupportedScheme:
      return "assistant.problemScheme";
    case ServerAddress::Problem::badHost:
      return "assistant.problemHost";
    case ServerAddress::Problem::badPort:
      return "assistant.problemPort";
    case ServerAddress::Problem::plainHttpElsewhere:
      return "assistant.problemPlainHttp";
  }
  return "assistant.problemMalformed";
}

void AssistantSettings::provide(ServerLanguageModel* server, CredentialStore* credentials) {
  provided() = {server, credentials};
}

void AssistantSettings::setModel(AppModel* model) {
  if (model == model_) return;
  model_ = model;
  emit modelChanged();
  emit storedChanged();
}

bool AssistantSettings::save(const QString& address, const QString& modelName) {
  if (!model_ || defaults_ == nullptr) return false;
  UserDefaults& defaults = *defaults_;
  const std::string name = modelName.trimmed().toStdString();
  if (address.trimmed().isEmpty()) {
    defaults.remove(addressKey);
    defaults.remove(modelKey);
  } else {
    const auto parsed = ServerAddress::parse(address.toStdString());
    if (const auto* problem = std::get_if<ServerAddress::Problem>(&parsed)) {
      setProblem(problemKey(*problem));
      return false;
    }
    defaults.set(addressKey, std::get<ServerAddress>(parsed).text());
    if (name.empty()) {
      defaults.remove(modelKey);
    } else {
      defaults.set(modelKey, name);
    }
  }
  setProblem({});
  configureServer();
  emit storedChanged();
  return true;
}

void AssistantSettings::setKey(const QString& key) {
  CredentialStore* credentials = provided().credentials;
  if (credentials == nullptr) return;
  if (key.isEmpty()) {
    credentials->remove(keyAccount);
  } else {
    credentials->write(key.toStdString(), keyAccount);
  }
  configureServer();
  emit storedChanged();
}

void AssistantSettings::configureServer() {
  if (ServerLanguageModel* server = provided().server; server != nullptr && model_ && defaults_ != nullptr) {
    server->configure(storedConfiguration(*defaults_, provided().credentials));
  }
}

void AssistantSettings::setProblem(std::string key) {
  if (key == problemKey_) return;
  problemKey_ = std::move(key);
  emit problemChanged();
}

QString AssistantSettings::addressText() const {
  if (!model_ || defaults_ == nullptr) return {};
  return QString::fromStdString(defaults_->string(addressKey).value_or(""));
}

QString AssistantSettings::modelNameText() const {
  if (!model_ || defaults_ == nullptr) return {};
  return QString::fromStdString(defaults_->string(modelKey).value_or(""));
}

bool AssistantSettings::hasKey() const {
  ServerLanguageModel* server = provided().server;
  if (server != nullptr) return server->configuration() && server->configuration()->key.has_value();
  return false;
}

QStringList AssistantSettings::usualAddressList() const {
  return {QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("http://127.0.0.1:11434")};
}

QString AssistantSettings::statusKeyText() const {
  ServerLanguageModel* server = provided().server;
  if (server == nullptr || !server->configuration()) return QStringLiteral("assistant.statusOff");
  return server->availability().isAvailable() ? QStringLiteral("assistant.statusReady")
                                              : QStringLiteral("assistant.statusNotReady");
}

}  // namespace sorrelby
