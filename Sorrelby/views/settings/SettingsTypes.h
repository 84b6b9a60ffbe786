#pragma once
// The settings tabs' decisions, made in QML as GeneralSettings { model: AppModel },
// AssistantSettings, AgendaSettings, ReadCalendarsSettings, RemindersSettings and ProfileSettings { ... }.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/AgendaSettings.h"
#include "Sorrelby/settings/AssistantSettings.h"
#include "Sorrelby/settings/GeneralSettings.h"
#include "Sorrelby/settings/ProfileSettings.h"
#include "Sorrelby/settings/ReadCalendarsSettings.h"
#include "Sorrelby/settings/RemindersSettings.h"

namespace sorrelby {

struct GeneralSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::GeneralSettings)
  QML_NAMED_ELEMENT(GeneralSettings)
};

// The general tab's relaunch is the shell's, seen as what starts the program again.
struct RelauncherType {
  Q_GADGET
  QML_FOREIGN(sorrelby::Relauncher)
  QML_ANONYMOUS
};

struct AssistantSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::AssistantSettings)
  QML_NAMED_ELEMENT(AssistantSettings)
};

struct AgendaSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::AgendaSettings)
  QML_NAMED_ELEMENT(AgendaSettings)
};

struct ReadCalendarsSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::ReadCalendarsSettings)
  QML_NAMED_ELEMENT(ReadCalendarsSettings)
};

struct RemindersSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::RemindersSettings)
  QML_NAMED_ELEMENT(RemindersSettings)
};

struct ProfileSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::ProfileSettings)
  QML_NAMED_ELEMENT(ProfileSettings)
};

}  // namespace sorrelby
