#pragma once
// What the general settings tab decides: the language the program runs in from its
// next start, the software-update toggles and the daily presence report. Nothing of
// it goes into the synced state: the language is this computer's own setting
// ("AppleLanguages"), the toggles belong to the updater and the presence reporter.
//
// The tab keeps `chosen`, the stored override as it read it: read when the tab is
// made and again each time it comes on screen (`reload`), written by `pick`. A
// choice that differs from the language in use takes effect at the next start; the
// tab says so and offers to start the program again (`relaunch`). A relaunch that
// cannot go on (the program's file cannot be started, or the quit is refused) is
// told in the same row instead of doing nothing. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/services/AppUpdater.h"
#include "Sorrelby/services/Relauncher.h"
#include "Sorrelby/settings/PickerRow.h"

namespace sorrelby {

class UserDefaults;

class GeneralSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // The program's software-update wrapper; none leaves the updates section empty.
  Q_PROPERTY(sorrelby::AppUpdater* updater READ updater WRITE setUpdater NOTIFY updaterChanged)
  // The shell whose quit path the relaunch takes.
  Q_PROPERTY(sorrelby::Relauncher* shell READ shell WRITE setShell NOTIFY shellChanged)
  // The picker's entries, each an OptionRow whose value is the language's code: the
  // system entry first (code ""), then one per language of the program.
  Q_PROPERTY(QVariantList entries READ entryList NOTIFY languagesChanged)
  // The code of the chosen entry; "" for the system entry.
  Q_PROPERTY(QString chosen READ chosenText NOTIFY chosenChanged)
  Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY chosenChanged)
  // The next-launch row is shown.
  Q_PROPERTY(bool showsNextLaunch READ showsNextLaunch NOTIFY chosenChanged)
  // The last press of the relaunch button could not start the program again.
  Q_PROPERTY(bool relaunchFailed READ relaunchFailed NOTIFY relaunchFailedChanged)
  // The updater updates this build; when not, the section shows a note instead of its toggles.
  Q_PROPERTY(bool updatesAvailable READ updatesAvailable NOTIFY updaterChanged)
  Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks WRITE setAutomaticallyChecks NOTIFY updatesChanged)
  Q_PROPERTY(bool automaticallyDownloads READ automaticallyDownloads WRITE setAutomaticallyDownloads NOTIFY
                 updatesChanged)
  // The download toggle can be switched: only while automatic checks are on.
  Q_PROPERTY(bool downloadEnabled READ automaticallyChecks NOTIFY updatesChanged)
  Q_PROPERTY(bool presenceEnabled READ presenceEnabled WRITE setPresenceEnabled NOTIFY presenceChanged)

 public:
  // The languages the tab works with.
  struct Languages {
    // The program's languages, sorted (listAppLanguages).
    std::vector<std::string> app;
    // The language the program runs in (resolveAppLanguage).
    std::string running;
    // The language it would run in without an override (resolveSystemLanguage).
    std::string system;
    friend bool operator==(const Languages&, const Languages&) = default;
  };
  // One entry of the picker; `code` none for the system entry.
  struct Entry {
    std::optional<std::string> code;
    std::string text;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // Over the presence reporter (none: presence stays off) and the user defaults that
  // keep the language chosen for the program (none: the system's languages), which
  // outlive the settings.
  GeneralSettings(PresenceReporter* presence, UserDefaults* defaults, QObject* parent = nullptr);

  // Those of the main bundle and the environment.
  static Languages currentLanguages();
  // Where the languages are read from, at each reload (tests give their own).
  void setLanguageSource(std::function<Languages()> source);
  // What the relaunch button runs: true when the program quits to start again. By
  // default the shell's relaunch; false without a shell.
  void setRelaunchAction(std::function<bool()> action);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);
  AppUpdater* updater() const { return updater_; }
  void setUpdater(AppUpdater* updater);
  Relauncher* shell() const { return shell_; }
  void setShell(Relauncher* shell);

  const Languages& languages() const noexcept { return languages_; }
  std::vector<Entry> entries() const;
  // The stored override as last read or picked.
  const std::optional<std::string>& chosen() const noexcept { return chosen_; }
  bool showsNextLaunch() const;
  // The row's rule: the chosen code, or without one the system's, differs as text
  // from the running one.
  static bool showsNextLaunch(const std::optional<std::string>& chosen, const std::string& system,
                              const std::string& running);
  bool relaunchFailed() const noexcept { return relaunchFailed_; }

  // Reads the languages and the stored override again (the tab came on screen).
  Q_INVOKABLE void reload();
  // Writes the override ("" removes it), then shows it as chosen.
  Q_INVOKABLE void pick(const QString& code);
  // Starts the program again, or tells that it could not.
  Q_INVOKABLE void relaunch();

  bool updatesAvailable() const;
  bool automaticallyChecks() const;
  void setAutomaticallyChecks(bool value);
  bool automaticallyDownloads() const;
  void setAutomaticallyDownloads(bool value);
  bool presenceEnabled() const;
  void setPresenceEnabled(bool value);

  QVariantList entryList() const;
  QString chosenText() const;
  int chosenIndex() const;

 signals:
  void modelChanged();
  void updaterChanged();
  void shellChanged();
  void languagesChanged();
  void chosenChanged();
  void relaunchFailedChanged();
  void updatesChanged();
  void presenceChanged();

 private:
  void setChosen(std::optional<std::string> chosen);
  void setRelaunchFailed(bool failed);

  QPointer<AppModel> model_;
  PresenceReporter* presence_ = nullptr;
  UserDefaults* defaults_ = nullptr;
  QPointer<AppUpdater> updater_;
  QPointer<Relauncher> shell_;
  std::function<Languages()> languageSource_;
  std::function<bool()> relaunchAction_;
  Languages languages_;
  std::optional<std::string> chosen_;
  bool relaunchFailed_ = false;
  std::vector<QMetaObject::Connection> updaterConnections_;
};

}  // namespace sorrelby
