#pragma once
// The settings tabs' decisions, made in QML as GeneralSettings { model: AppModel },
// AgendaSettings { ... } and ReadCalendarsSettings { ... }.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/AgendaSettings.h"
#include "Sorrelby/settings/GeneralSettings.h"
#include "Sorrelby/settings/ReadCalendarsSettings.h"

namespace sorrelby {

struct GeneralSettingsType {
  Q_GADGET
  QML_FOREIGN(sorrelby::GeneralSettings)
  QML_NAMED_ELEMENT(GeneralSettings)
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

}  // namespace sorrelby
