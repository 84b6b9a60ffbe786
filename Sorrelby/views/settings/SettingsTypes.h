#pragma once
// The settings tabs' decisions, made in QML as GeneralSettings { model: AppModel },
// AssistantSettings, AgendaSettings, ReadCalendarsSettings, RemindersSettings and ProfileSettings { ... };
// those that read a service take the model's own when they are made.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/AgendaSettings.h"
#include "Sorrelby/settings/AssistantSettings.h"
#include "Sorrelby/settings/GeneralSettings.h"
#include "Sorrelby/settings/ProfileSettings.h"
#include "Sorrelby/settings/ReadCalendarsSettings.h"
#include "Sorrelby/settings/RemindersSettings.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

class GeneralSettingsView : public GeneralSettings {
  Q_OBJECT
  QML_NAMED_ELEMENT(GeneralSettings)

 public:
  explicit GeneralSettingsView(QObject* parent = nullptr)
      : GeneralSettings(sharedServices() ? &sharedServices()->presence() : nullptr,
                        sharedServices() ? &sharedServices()->defaults() : nullptr, parent) {}
};

// The general tab's relaunch is the shell's, seen as what starts the program again.
struct RelauncherType {
  Q_GADGET
  QML_FOREIGN(sorrelby::Relauncher)
  QML_ANONYMOUS
};

class AssistantSettingsView : public AssistantSettings {
  Q_OBJECT
  QML_NAMED_ELEMENT(AssistantSettings)

 public:
  explicit AssistantSettingsView(QObject* parent = nullptr)
      : AssistantSettings(sharedServices() ? &sharedServices()->defaults() : nullptr, parent) {}
};

class AgendaSettingsView : public AgendaSettings {
  Q_OBJECT
  QML_NAMED_ELEMENT(AgendaSettings)

 public:
  explicit AgendaSettingsView(QObject* parent = nullptr)
      : AgendaSettings(sharedServices() ? &sharedServices()->calendar() : nullptr,
                       sharedServices() ? &sharedServices()->syncStatus() : nullptr, parent) {}
};

class ReadCalendarsSettingsView : public ReadCalendarsSettings {
  Q_OBJECT
  QML_NAMED_ELEMENT(ReadCalendarsSettings)

 public:
  explicit ReadCalendarsSettingsView(QObject* parent = nullptr)
      : ReadCalendarsSettings(sharedServices() ? &sharedServices()->calendar() : nullptr,
                              sharedServices() ? &sharedServices()->defaults() : nullptr, parent) {}
};

class RemindersSettingsView : public RemindersSettings {
  Q_OBJECT
  QML_NAMED_ELEMENT(RemindersSettings)

 public:
  explicit RemindersSettingsView(QObject* parent = nullptr) : RemindersSettings(services(), parent) {}

 private:
  static Services services() {
    AppServices* shared = sharedServices();
    if (shared == nullptr) return {};
    return {&shared->notifications(), &shared->cloud(), shared->stateStore().deviceId(), &shared->syncStatus(),
            &shared->activity()};
  }
};

// The picker rows' kinds, compared as PickerRow.Option, PickerRow.Header, PickerRow.Separator.
namespace PickerRowKindForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(sorrelby::PickerRowKind)
QML_NAMED_ELEMENT(PickerRow)
}  // namespace PickerRowKindForeign

// The settings' rows as QML reads them.
struct OptionRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::OptionRow)
  QML_VALUE_TYPE(optionRow)
};

struct ReadCalendarsAccountRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ReadCalendarsAccountRow)
  QML_VALUE_TYPE(readCalendarsAccountRow)
};

struct ReadCalendarsBoxRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ReadCalendarsBoxRow)
  QML_VALUE_TYPE(readCalendarsBoxRow)
};

struct ProfileSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::ProfileSettings)
  QML_NAMED_ELEMENT(ProfileSettings)
};

}  // namespace sorrelby
