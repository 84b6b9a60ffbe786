#include "Sorrelby/views/settings/SettingsLayout.h"

#include <QGuiApplication>
#include <QScreen>

#include "Sorrelby/settings/SettingsTabs.h"

namespace sorrelby {

SettingsLayout::SettingsLayout(QObject* parent) : QObject(parent) {
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
      watch(screen);
      update();
    });
    connect(application, &QGuiApplication::screenRemoved, this, &SettingsLayout::update);
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  }
  update();
}

qreal SettingsLayout::tabWidth() const { return settingsTabWidth; }

QVariantList SettingsLayout::tabs() const {
  QVariantList list;
  for (const auto& info : settingsTabs()) {
    SettingsTabRow row;
    row.tab = SettingsNavigation::kind(info.tab);
    row.key = QString::fromUtf8(rawText(info.tab));
    row.title = QString::fromStdString(settingsTabTitle(info.tab));
    row.symbol = QString::fromUtf8(info.symbol);
    row.preferredHeight = info.preferredHeight.value_or(0);
    list.append(QVariant::fromValue(row));
  }
  return list;
}

qreal SettingsLayout::tabHeight(qreal preferredHeight) const {
  return settingsTabHeight(preferredHeight, heightLimit_);
}

void SettingsLayout::openSettings(SettingsNavigation* navigation, SettingsNavigation::Tab tab) const {
  const auto named = SettingsNavigation::settingsTab(tab);
  if (navigation != nullptr && named) navigation->open(*named);
}

void SettingsLayout::watch(QScreen* screen) {
  connect(screen, &QScreen::availableGeometryChanged, this, &SettingsLayout::update);
}

void SettingsLayout::update() {
  std::vector<double> heights;
  for (const QScreen* screen : QGuiApplication::screens()) heights.push_back(screen->availableGeometry().height());
  const qreal limit = settingsHeightLimit(heights);
  if (limit == heightLimit_) return;
  heightLimit_ = limit;
  emit heightLimitChanged();
}

}  // namespace sorrelby
