#include "Sorrelby/views/agenda/AgendaTypes.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

#include "Sorrelby/theme/CloudShape.h"
#include "Sorrelby/views/items/OnceMark.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "Sorrelby/views/theme/Theme.h"
#include "core/layout/BlockWords.h"

namespace sorrelby {
namespace {

AgendaLayout::Words shownWords(BlockWords words) {
  switch (words) {
    case BlockWords::titleThenTime:
      return AgendaLayout::Words::TitleThenTime;
    case BlockWords::timeThenTitle:
      return AgendaLayout::Words::TimeThenTitle;
    case BlockWords::titleOnly:
      return AgendaLayout::Words::TitleOnly;
  }
  return AgendaLayout::Words::TitleOnly;
}

QFont styleFont(const char* style, int weight) {
  if (Theme* theme = Theme::create(nullptr, nullptr)) return theme->font(QString::fromLatin1(style), weight);
  QFont font;
  font.setPixelSize(11);
  font.setWeight(static_cast<QFont::Weight>(weight >= 0 ? weight : QFont::Normal));
  return font;
}

double scaled(double points) {
  if (Theme* theme = Theme::create(nullptr, nullptr)) return theme->scaled(points);
  return points;
}

}  // namespace

double FontTextMeasure::chipWidth(std::string_view title) const {
  const QFontMetricsF metrics(styleFont("caption", QFont::DemiBold));
  const double text = metrics.horizontalAdvance(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  return std::ceil(text + scaled(16) + scaled(4) + 2 * 7);
}

double FontTextMeasure::moreWidth(std::string_view text) const {
  const QFontMetricsF metrics(styleFont("caption", QFont::DemiBold));
  return std::ceil(metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) + 2 * 7);
}

WeekGridModel::WeekGridModel(QObject* parent) : WeekGridState(AppModelSingleton::create(nullptr, nullptr), parent) {
  setMeasure(std::make_shared<FontTextMeasure>());
  // Chips measured at one text size are measured again at another.
  if (Theme* theme = Theme::create(nullptr, nullptr)) {
    connect(theme, &Theme::textSizeChanged, this, [this] { setMeasure(std::make_shared<FontTextMeasure>()); });
  }
}

AgendaScreenModel::AgendaScreenModel(QObject* parent)
    : AgendaScreenState(sharedAppModel(), sharedServices() ? &sharedServices()->calendar() : nullptr,
                        sharedServices() ? &sharedServices()->defaults() : nullptr, parent) {}

AgendaLayout::AgendaLayout(QObject* parent) : QObject(parent) {}

DoneDrawingShown AgendaLayout::doneDrawing() const {
  const BlockDrawing::Done& done = blockDrawing().done;
  return {.fillOpacity = done.fillOpacity, .stripeOpacity = done.stripeOpacity};
}

QString AgendaLayout::stripesPath(qreal width, qreal height, qreal spacing) const {
  if (!(width > 0) || !(height > 0) || !(spacing > 1) || width > 1e5 || height > 1e5) return {};
  // Lines rising to the right, clipped to the rectangle.
  QString path;
  for (double offset = spacing; offset < width + height; offset += spacing) {
    const double x0 = std::max(0.0, offset - static_cast<double>(height));
    const double y0 = std::min(static_cast<double>(height), offset);
    const double x1 = std::min(static_cast<double>(width), offset);
    const double y1 = offset - x1;
    path += QStringLiteral("M %1 %2 L %3 %4 ").arg(x0).arg(y0).arg(x1).arg(y1);
  }
  return path;
}

void AgendaLayout::dropFocus(QQuickItem* within) const {
  if (within == nullptr) return;
  for (QQuickItem* child : within->childItems()) {
    if (child->hasFocus()) child->setFocus(false);
    dropFocus(child);
  }
}

QFont AgendaLayout::titleFont() { return styleFont("caption", QFont::DemiBold); }

QFont AgendaLayout::timeFont() { return styleFont("caption2", -1); }

BlockWordsShown AgendaLayout::blockWords(const QString& title, qreal width, qreal room, int start, bool once) const {
  const QFontMetricsF titleMetrics(titleFont());
  const QFontMetricsF timeMetrics(timeFont());
  const double textWidth = std::max(1.0, static_cast<double>(width) - (once ? onceShortWidth() : 0.0));
  const QRectF bounds =
      titleMetrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title);
  const double lineHeight = std::max(1.0, titleMetrics.lineSpacing());
  const auto titleLines = static_cast<std::int64_t>(std::max(1.0, std::round(bounds.height() / lineHeight)));
  const BlockLineHeights heights{lineHeight, timeMetrics.lineSpacing(), 2};
  const double usable = std::isfinite(room) ? std::max(0.0, static_cast<double>(room)) : 0.0;
  BlockWordsLayout layout = Engine::blockWords(usable, titleLines, start, heights);
  // A start time run in before the title must leave the title's first word room on its
  // line (on a single line, a few letters of it): a narrow block ("08:30 …", "12:30 Lu")
  // shows the title alone, its time in the tooltip.
  if (layout.words == BlockWords::timeThenTitle) {
    const double timeWidth = titleMetrics.horizontalAdvance(QStringLiteral("00:00\u00a0 "));
    const QString firstWord = title.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const QString opening = layout.lines > 1 || firstWord.size() <= 4 ? firstWord : firstWord.left(4) + QStringLiteral("\u2026");
    if (timeWidth + titleMetrics.horizontalAdvance(opening) > textWidth) layout.words = BlockWords::titleOnly;
  }
  return BlockWordsShown{shownWords(layout.words), static_cast<int>(layout.lines)};
}

}  // namespace sorrelby
