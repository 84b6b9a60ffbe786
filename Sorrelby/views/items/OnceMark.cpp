#include "Sorrelby/views/items/OnceMark.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QUrl>

#include <cmath>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/theme/ThemeColor.h"

namespace sorrelby {

namespace {

constexpr double paddingTop = 1, paddingSide = 6;

QString shortText() { return QString::fromStdString(localizedString("rhythm.onceShort")); }

QString sizeName(TextSize size) {
  const auto name = TextStyles::size(size).name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QColor qColor(const ThemeColor& color, bool dark) {
  const SRGB value = color.resolved(dark ? Appearance::dark : Appearance::light);
  return QColor::fromRgbF(static_cast<float>(value.red), static_cast<float>(value.green),
                          static_cast<float>(value.blue));
}

}  // namespace

QString OnceMarkKey::id() const {
  return QString::fromLatin1(QUrl::toPercentEncoding(category)) + '/' + color.name(QColor::HexRgb).mid(1) + '/' +
         (onBand ? "band" : "plain") + '/' + (dark ? "dark" : "light") + '/' + sizeName(textSize);
}

std::optional<OnceMarkKey> OnceMarkKey::fromId(const QString& id) {
  const QStringList parts = id.split('/');
  if (parts.size() != 5) return std::nullopt;
  OnceMarkKey key;
  key.category = QUrl::fromPercentEncoding(parts[0].toLatin1());
  key.color = QColor('#' + parts[1]);
  if (parts[1].size() != 6 || !key.color.isValid()) return std::nullopt;
  if (parts[2] != "band" && parts[2] != "plain") return std::nullopt;
  key.onBand = parts[2] == "band";
  if (parts[3] != "dark" && parts[3] != "light") return std::nullopt;
  key.dark = parts[3] == "dark";
  const auto size = TextStyles::sizeNamed(parts[4].toStdString());
  if (!size) return std::nullopt;
  key.textSize = *size;
  return key;
}

QFont onceLabelFont(TextSize size) {
  QFont font;
  const double points = TextStyles::scaled(TextStyles::style(TextStyle::caption2).points, size);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
  font.setWeight(QFont::Bold);
  return font;
}

QSizeF onceLabelSize(TextSize size) {
  const QFontMetricsF metrics(onceLabelFont(size));
  return {std::ceil(metrics.horizontalAdvance(shortText()) + 2 * paddingSide),
          std::ceil(metrics.height() + 2 * paddingTop)};
}

QImage paintOnceLabel(const OnceMarkKey& key) {
  const QSizeF points = onceLabelSize(key.textSize);
  const QSize pixels(static_cast<int>(std::ceil(points.width() * onceMarkScale)),
                     static_cast<int>(std::ceil(points.height() * onceMarkScale)));
  if (pixels.isEmpty()) return {};
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(onceMarkScale);
  const QColor on = qColor(Color::onColor, key.dark);
  const QColor fill = key.onBand ? on : key.color;
  const QColor text = key.onBand ? key.color : on;
  QPainter painter(&image);
  if (!painter.isActive()) return {};
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(QPointF(0, 0), points);
  QPainterPath capsule;
  capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
  painter.fillPath(capsule, fill);
  painter.setFont(onceLabelFont(key.textSize));
  painter.setPen(text);
  painter.drawText(bounds, Qt::AlignCenter, shortText());
  painter.end();
  return image;
}

double onceShortWidth() {
  return QFontMetricsF(onceLabelFont(TextStyles::defaultSize)).horizontalAdvance(shortText()) + 2 * paddingSide;
}

OnceMarkCache::OnceMarkCache(Painter painter) : painter_(std::move(painter)) {}

OnceMarkCache& OnceMarkCache::shared() {
  static OnceMarkCache cache;
  return cache;
}

QImage OnceMarkCache::mark(const OnceMarkKey& key) {
  const QString id = key.id();
  if (const auto found = marks_.find(id); found != marks_.end()) return found->second;
  QImage image = painter_(key);
  if (!image.isNull()) marks_.emplace(id, image);
  return image;
}

OnceMarkProvider::OnceMarkProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage OnceMarkProvider::requestImage(const QString& id, QSize* size, const QSize&) {
  QImage image;
  if (const auto key = OnceMarkKey::fromId(id)) image = OnceMarkCache::shared().mark(*key);
  if (size) *size = image.size();
  return image;
}


QColor onceMarkColor(std::string_view category, bool dark) {
  const auto style = CategoryStyles::shared().style(category);
  return qColor(Color::paletteColor(style.colorKey).value_or(Color::paletteSlate), dark);
}

}  // namespace sorrelby
