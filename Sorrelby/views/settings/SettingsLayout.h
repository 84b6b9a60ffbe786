#pragma once
// The settings window's strip and size rule for QML (the singleton SettingsLayout):
// the tabs in the strip's order with their titles, icons and preferred heights (rows
// of SettingsTabRow, the value type settingsTabRow), and the height limit of the
// screens attached, followed as screens come, go or change their visible frame
// (QScreen::availableGeometry); and opening the window at a tab.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "Sorrelby/settings/SettingsNavigation.h"

class QScreen;

namespace sorrelby {

// One tab of the strip.
struct SettingsTabRow {
  Q_GADGET
  QML_VALUE_TYPE(settingsTabRow)
  Q_PROPERTY(sorrelby::SettingsNavigation::Tab tab MEMBER tab)
  // The tab's raw text ("general", "backup"...), which names its button.
  Q_PROPERTY(QString key MEMBER key)
  // Its title in the program's language.
  Q_PROPERTY(QString title MEMBER title)
  // The icon beside the title.
  Q_PROPERTY(QString symbol MEMBER symbol)
  // Its preferred height in points; 0 for a tab that chooses its own.
  Q_PROPERTY(qreal preferredHeight MEMBER preferredHeight)

 public:
  SettingsNavigation::Tab tab = SettingsNavigation::General;
  QString key;
  QString title;
  QString symbol;
  qreal preferredHeight = 0;
};

class SettingsLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The tallest a tab may be, in points.
  Q_PROPERTY(qreal heightLimit READ heightLimit NOTIFY heightLimitChanged)
  Q_PROPERTY(qreal tabWidth READ tabWidth CONSTANT)

 public:
  explicit SettingsLayout(QObject* parent = nullptr);

  qreal heightLimit() const noexcept { return heightLimit_; }
  qreal tabWidth() const;

  // Each tab of the strip, in order: a SettingsTabRow each.
  Q_INVOKABLE QVariantList tabs() const;
  // The height of a tab of that preferred height under the limit.
  Q_INVOKABLE qreal tabHeight(qreal preferredHeight) const;
  // Brings up the settings window at `tab`; a value out of the tabs does nothing.
  Q_INVOKABLE void openSettings(sorrelby::SettingsNavigation* navigation, sorrelby::SettingsNavigation::Tab tab) const;

 signals:
  void heightLimitChanged();

 private:
  void watch(QScreen* screen);
  void update();

  qreal heightLimit_ = 0;
};

}  // namespace sorrelby
