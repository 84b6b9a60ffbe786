#include "Sorrelby/views/year/YearFriezeStates.h"

#include <QFontMetricsF>
#include <QJSEngine>

#include "Sorrelby/views/shell/AppTypes.h"
#include "Sorrelby/views/theme/Theme.h"

namespace sorrelby {

double YearFriezeStates::captionTwoWidth(const std::string& text) {
  const Theme* theme = Theme::create(nullptr, nullptr);
  const QFont font = theme ? theme->font(QStringLiteral("caption2")) : QFont();
  return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text));
}

YearFriezeModel* YearFriezeStates::make() const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return nullptr;
  auto* frieze = new YearFriezeModel(*model, &YearFriezeStates::captionTwoWidth);
  if (Theme* theme = Theme::create(nullptr, nullptr)) {
    connect(theme, &Theme::textSizeChanged, frieze, [frieze] { frieze->setMeasure(&YearFriezeStates::captionTwoWidth); });
  }
  QJSEngine::setObjectOwnership(frieze, QJSEngine::JavaScriptOwnership);
  return frieze;
}

}  // namespace sorrelby
