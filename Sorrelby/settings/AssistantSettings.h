#pragma once
// The assistant's section of the general tab: the address of a language-model server
// on this computer (llama-server, Ollama, LocalAI, LM Studio...), the model to ask
// for, and an optional key. The address and the model are this computer's settings
// ("assistant.server", "assistant.model"); the key goes to the keyring (account
// "assistant/key"), never to the settings file. Saving checks the address first
// (plain http only to this computer, ServerAddress) and refuses it with the reason,
// keeping what was stored; a saved address is handed to the program's model server
// at once, and the section follows whether that server answers.
//
// The program's model server and key store are given once by the composition
// (provide); without them the section still stores its settings. Main thread only.

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Sorrelby/model/AppModel.h"
#include "platform/Cancellable.h"
#include "platform/assistant/ServerLanguageModel.h"

namespace sorrelby {

class CredentialStore;
class UserDefaults;

class AssistantSettings : public QObject {
  Q_OBJECT
  // The section stores nothing and shows nothing stored without a model.
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // What is stored: the address ("" when none) and the model name.
  Q_PROPERTY(QString address READ addressText NOTIFY storedChanged)
  Q_PROPERTY(QString modelName READ modelNameText NOTIFY storedChanged)
  // A key is kept in the keyring.
  Q_PROPERTY(bool hasKey READ hasKey NOTIFY storedChanged)
  // The two usual addresses: llama-server's, then Ollama's.
  Q_PROPERTY(QStringList usualAddresses READ usualAddressList CONSTANT)
  // The key of the text saying why the last address was refused; "" when it was not.
  Q_PROPERTY(QString problemKey READ problemKeyText NOTIFY problemChanged)
  // The key of the text of the assistant's state: off, not ready, ready.
  Q_PROPERTY(QString statusKey READ statusKeyText NOTIFY statusChanged)

 public:
  static constexpr const char* addressKey = "assistant.server";
  static constexpr const char* modelKey = "assistant.model";
  static constexpr const char* keyAccount = "assistant/key";

  // Over the user defaults that hold the settings, which outlive the section (none:
  // nothing is stored).
  explicit AssistantSettings(UserDefaults* defaults, QObject* parent = nullptr);

  // The stored configuration: none without an address or with one that no longer
  // reads; the key is read from `credentials` only when there is an address.
  static std::optional<ServerLanguageModel::Configuration> storedConfiguration(const UserDefaults& defaults,
                                                                               CredentialStore* credentials);
  // The key of the text of a refused address.
  static std::string problemKey(ServerAddress::Problem problem);
  // The program's model server and key store; both must outlive every section.
  static void provide(ServerLanguageModel* server, CredentialStore* credentials);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);

  // Checks the address and, when it reads, stores it (in its canonical form) with the
  // model name and hands them to the model server; an empty address turns the
  // assistant off. Returns whether it was stored.
  Q_INVOKABLE bool save(const QString& address, const QString& modelName);
  // Keeps the key in the keyring ("" removes it) and hands it to the model server.
  Q_INVOKABLE void setKey(const QString& key);

  QString addressText() const;
  QString modelNameText() const;
  bool hasKey() const;
  QStringList usualAddressList() const;
  QString problemKeyText() const { return QString::fromStdString(problemKey_); }
  QString statusKeyText() const;

 signals:
  void modelChanged();
  void storedChanged();
  void problemChanged();
  void statusChanged();

 private:
  void configureServer();
  void setProblem(std::string key);

  UserDefaults* defaults_ = nullptr;
  QPointer<AppModel> model_;
  std::string problemKey_;
  Cancellable watch_;
};

}  // namespace sorrelby
