#include "Sorrelby/views/theme/Theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>

#include <cmath>

#include "Sorrelby/theme/ThemeSettings.h"

namespace sorrelby {
namespace {

QPointer<Theme>& provided() {
  static QPointer<Theme> theme;
  return theme;
}

TextStyle styleNamed(const QString& name) {
  const std::string wanted = name.toStdString();
  for (std::size_t i = 0; i < TextStyles::styles.size(); ++i) {
    if (TextStyles::styles[i].name == wanted) return static_cast<TextStyle>(i);
  }
  return TextStyle::body;
}

ThemeMotion motion(int duration) { return {duration, QEasingCurve::OutCubic}; }

}  // namespace

Theme::Theme(ThemeSettings& settings, QObject* parent) : QObject(parent), settings_(settings) {
  connect(&settings_, &ThemeSettings::appearanceChanged, this, &Theme::appearanceChanged);
  connect(&settings_, &ThemeSettings::textSizeChanged, this, &Theme::textSizeChanged);
  connect(&settings_, &ThemeSettings::reducesMotionChanged, this, &Theme::reducesMotionChanged);
  if (qGuiApp) {
    qGuiApp->installEventFilter(this);
    readPalette();
  }
}

Theme::~Theme() {
  if (qGuiApp) qGuiApp->removeEventFilter(this);
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
  Theme* theme = provided();
  if (theme) QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
  return theme;
}

void Theme::provide(Theme* theme) { provided() = theme; }

bool Theme::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange) readPalette();
  return QObject::eventFilter(watched, event);
}

void Theme::readPalette() {
  // The window system's palette is dark when its windows are darker than its text.
  const QPalette palette = QGuiApplication::palette();
  settings_.setPaletteIsDark(palette.color(QPalette::Window).lightnessF() <
                             palette.color(QPalette::WindowText).lightnessF());
}

bool Theme::isDark() const { return settings_.isDark(); }

QString Theme::textSizeName() const {
  const auto name = TextStyles::size(settings_.textSize()).name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

bool Theme::isAccessibilitySize() const { return TextStyles::isAccessibilitySize(settings_.textSize()); }

bool Theme::reducesMotion() const { return settings_.reducesMotion(); }

ThemeMotion Theme::spring() const { return motion(reducesMotion() ? 0 : springDuration); }

ThemeMotion Theme::hover() const { return motion(reducesMotion() ? 0 : hoverDuration); }

QColor Theme::color(const ThemeColor& color) const {
  const SRGB value = color.resolved(settings_.appearance());
  return QColor::fromRgbF(static_cast<float>(value.red), static_cast<float>(value.green),
                          static_cast<float>(value.blue));
}

QColor Theme::color(const SystemColor& color) const {
  const Shade value = color.resolved(settings_.appearance());
  return QColor::fromRgbF(static_cast<float>(value.color.red), static_cast<float>(value.color.green),
                          static_cast<float>(value.color.blue), static_cast<float>(value.alpha));
}

QVariant Theme::paletteColor(const QString& key) const {
  const auto found = Color::paletteColor(key.toStdString());
  if (!found) return {};
  return color(*found);
}

QColor Theme::categoryColor(const QString& key) const {
  return color(Color::paletteColor(key.toStdString()).value_or(Color::paletteSlate));
}

std::optional<TextSize> Theme::capNamed(const QString& cap) const {
  if (cap.isEmpty()) return std::nullopt;
  return TextStyles::sizeNamed(cap.toStdString());
}

qreal Theme::scaled(qreal points, const QString& cap) const {
  return TextStyles::scaled(points, settings_.textSize(), capNamed(cap));
}

QFont Theme::font(const QString& style, int weight, const QString& cap) const {
  const auto& entry = TextStyles::style(styleNamed(style));
  QFont font;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(scaled(entry.points, cap)))));
  font.setWeight(static_cast<QFont::Weight>(weight >= 0 ? weight : entry.weight));
  return font;
}

QFont Theme::familyFont(const char* family, qreal points, int weight, const QString& cap) const {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(scaled(points, cap)))));
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

// Every style grows by the same factor, so the style a size follows changes nothing
// here; the views name it all the same, for the day the styles grow apart.
QFont Theme::titleFont(qreal points, const QString&, const QString& cap) const {
  return familyFont(titleFamily, points, TextStyles::heavy, cap);
}

QFont Theme::handFont(qreal points, const QString&, const QString& cap) const {
  return familyFont(handFamily, points, TextStyles::bold, cap);
}

}  // namespace sorrelby
