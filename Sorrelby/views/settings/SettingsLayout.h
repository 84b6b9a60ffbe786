#pragma once
// The settings window's strip and size rule for QML (the singleton SettingsLayout):
// the tabs in the strip's order with their titles, icons and preferred heights, and
// the height limit of the screens attached, followed as screens come, go or change
// their visible frame (QScreen::availableGeometry); and opening the window at a tab.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "Sorrelby/model/AppModel.h"

class QScreen;

namespace sorrelby {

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

  // Each tab of the strip, in order, as {tab, title, symbol, preferredHeight} (0 for
  // a tab that chooses its own), titled in the program's language.
  Q_INVOKABLE QVariantList tabs() const;
  // The height of a tab of that preferred height under the limit.
  Q_INVOKABLE qreal tabHeight(qreal preferredHeight) const;
  // The model's openSettings at the tab of that raw text, for the views; a text that
  // names no tab does nothing.
  Q_INVOKABLE void openSettings(sorrelby::AppModel* model, const QString& tab) const;

 signals:
  void heightLimitChanged();

 private:
  void watch(QScreen* screen);
  void update();

  qreal heightLimit_ = 0;
};

}  // namespace sorrelby
