#include "Sorrelby/settings/GeneralSettings.h"

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppLanguageOverride.h"
#include "Sorrelby/services/AppUpdater.h"
#include "Sorrelby/services/PresenceReporter.h"

namespace sorrelby {

GeneralSettings::GeneralSettings(PresenceReporter* presence, UserDefaults* defaults, QObject* parent)
    : QObject(parent), presence_(presence), defaults_(defaults), languageSource_(&GeneralSettings::currentLanguages) {
  languages_ = languageSource_();
  if (presence) connect(presence, &PresenceReporter::isEnabledChanged, this, &GeneralSettings::presenceChanged);
}

GeneralSettings::Languages GeneralSettings::currentLanguages() {
  return Languages{listAppLanguages(), resolveAppLanguage(), resolveSystemLanguage()};
}

void GeneralSettings::setLanguageSource(std::function<Languages()> source) {
  languageSource_ = std::move(source);
  reload();
}

void GeneralSettings::setRelaunchAction(std::function<bool()> action) { relaunchAction_ = std::move(action); }

void GeneralSettings::setModel(AppModel* model) {
  if (model_ == model) return;
  model_ = model;
  emit modelChanged();
  emit presenceChanged();
  reload();
}

void GeneralSettings::setUpdater(AppUpdater* updater) {
  if (updater_ == updater) return;
  for (const auto& connection : updaterConnections_) disconnect(connection);
  updaterConnections_.clear();
  updater_ = updater;
  if (updater) {
    updaterConnections_.push_back(connect(updater, &AppUpdater::automaticallyChecksChanged, this,
                                          &GeneralSettings::updatesChanged));
    updaterConnections_.push_back(connect(updater, &AppUpdater::automaticallyDownloadsChanged, this,
                                          &GeneralSettings::updatesChanged));
  }
  emit updaterChanged();
  emit updatesChanged();
}

void GeneralSettings::setShell(Relauncher* shell) {
  if (shell_ == shell) return;
  shell_ = shell;
  emit shellChanged();
}

std::vector<GeneralSettings::Entry> GeneralSettings::entries() const {
  std::vector<Entry> entries;
  entries.reserve(languages_.app.size() + 1);
  entries.push_back({std::nullopt, localizedFormat("general.languageMac", {languageDisplayName(languages_.system)})});
  for (const auto& code : languages_.app) entries.push_back({code, languageDisplayName(code)});
  return entries;
}

bool GeneralSettings::showsNextLaunch() const {
  return showsNextLaunch(chosen_, languages_.system, languages_.running);
}

bool GeneralSettings::showsNextLaunch(const std::optional<std::string>& chosen, const std::string& system,
                                      const std::string& running) {
  return chosen.value_or(system) != running;
}

void GeneralSettings::reload() {
  AppModel* const model = model_.data();
  Languages languages = languageSource_ ? languageSource_() : Languages{};
  if (languages != languages_) {
    languages_ = std::move(languages);
    emit languagesChanged();
  }
  setRelaunchFailed(false);
  setChosen(model && defaults_ ? readAppLanguageOverride(*defaults_) : std::nullopt);
  emit chosenChanged();  // the next-launch row reads the languages too
}

void GeneralSettings::pick(const QString& code) {
  if (!model_ || !defaults_) return;
  std::optional<std::string> picked;
  if (!code.isEmpty()) picked = code.toStdString();
  setAppLanguageOverride(*defaults_, picked);
  setRelaunchFailed(false);
  setChosen(std::move(picked));
}

void GeneralSettings::relaunch() {
  bool goesOn = false;
  if (relaunchAction_) {
    goesOn = relaunchAction_();
  } else if (Relauncher* const shell = shell_.data()) {
    goesOn = shell->relaunch();
  }
  setRelaunchFailed(!goesOn);
}

bool GeneralSettings::updatesAvailable() const {
  const AppUpdater* const updater = updater_.data();
  return updater != nullptr && updater->isAvailable();
}
bool GeneralSettings::automaticallyChecks() const {
  const AppUpdater* const updater = updater_.data();
  return updater != nullptr && updater->automaticallyChecks();
}
void GeneralSettings::setAutomaticallyChecks(bool value) {
  AppUpdater* const updater = updater_.data();
  if (updater) updater->setAutomaticallyChecks(value);
}
bool GeneralSettings::automaticallyDownloads() const {
  const AppUpdater* const updater = updater_.data();
  return updater != nullptr && updater->automaticallyDownloads();
}
void GeneralSettings::setAutomaticallyDownloads(bool value) {
  AppUpdater* const updater = updater_.data();
  if (updater) updater->setAutomaticallyDownloads(value);
}
bool GeneralSettings::presenceEnabled() const {
  return model_ != nullptr && presence_ != nullptr && presence_->isEnabled();
}
void GeneralSettings::setPresenceEnabled(bool value) {
  if (model_ != nullptr && presence_ != nullptr) presence_->setEnabled(value);
}

QVariantList GeneralSettings::entryList() const {
  QVariantList list;
  for (const auto& entry : entries()) {
    list.append(QVariant::fromValue(
        optionRow(QString::fromStdString(entry.text), QString::fromStdString(entry.code.value_or("")))));
  }
  return list;
}

QString GeneralSettings::chosenText() const { return QString::fromStdString(chosen_.value_or("")); }

int GeneralSettings::chosenIndex() const {
  if (!chosen_) return 0;
  for (std::size_t i = 0; i < languages_.app.size(); ++i) {
    if (languages_.app[i] == *chosen_) return static_cast<int>(i) + 1;
  }
  return -1;  // a stored language the program no longer has: no entry shows as chosen
}

void GeneralSettings::setChosen(std::optional<std::string> chosen) {
  if (chosen_ == chosen) return;
  chosen_ = std::move(chosen);
  emit chosenChanged();
}

void GeneralSettings::setRelaunchFailed(bool failed) {
  if (relaunchFailed_ == failed) return;
  relaunchFailed_ = failed;
  emit relaunchFailedChanged();
}

}  // namespace sorrelby
