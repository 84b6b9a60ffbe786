#include "Sorrelby/views/common/Widgets.h"

#include <type_traits>
#include <variant>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/theme/CloudShape.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "Sorrelby/widgets/Bookmark.h"
#include "Sorrelby/widgets/ThingMenu.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

namespace {

QString number(double value) { return QString::number(value, 'g', 12); }

}  // namespace

Widgets::Widgets(QObject* parent) : QObject(parent) {}

QVariantList Widgets::thingMenuItems(const QString& trackerId) const {
  QVariantList rows;
  for (const ThingMenuItem& item : sorrelby::thingMenuItems(sharedEntry(trackerId))) {
    ThingMenuRow row;
    row.separator = item.separator;
    row.key = qt(item.titleKey);
    if (!item.separator) row.title = qt(localizedString(item.titleKey));
    if (item.action) row.action = *item.action;
    rows.append(QVariant::fromValue(row));
  }
  return rows;
}

QString Widgets::doneConfirmationMessage(const QString& trackerId) const {
  const auto listed = sharedEntry(trackerId);
  if (!listed) return {};
  const AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  const CalendarDate day = Engine::defaultCompletionDay(model->engineInput(listed->tracker));
  return qt(doneConfirmationText(listed->tracker.title, day));
}

bool Widgets::isBookmarked(const QString& trackerId) const {
  const auto listed = sharedEntry(trackerId);
  return listed && listed->cycle.bookmarked;
}

BookmarkLookRow Widgets::bookmarkLook(bool bookmarked, bool hovered, bool showsEmpty, bool isActive) const {
  const BookmarkLook look = sorrelby::bookmarkLook(bookmarked, hovered, showsEmpty, isActive);
  return {look.takesRoom, look.isStatic,    look.fillOpacity, look.strokeOpacity,
          look.opacity,   look.takesClicks, look.scale,       look.shadowOpacity,
          qt(localizedString(look.textKey))};
}

QString Widgets::ribbonPath(qreal width, qreal height) const {
  QString text;
  for (const QPointF& point : Ribbon::outline(QRectF(0, 0, width, height))) {
    text += (text.isEmpty() ? "M " : " L ") + number(point.x()) + ' ' + number(point.y());
  }
  return text + " Z";
}

CategoryBadgeRow Widgets::categoryBadge(const QString& category) const {
  const std::string id = category.toStdString();
  const CategoryStyles& styles = CategoryStyles::shared();
  const CategoryStyles::Style style = styles.style(id);
  return {qt(styles.symbolName(id)), qt(style.name), qt(style.colorKey)};
}

Clouds::Clouds(QObject* parent) : QObject(parent) {}

QString Clouds::path(qreal x, qreal y, qreal width, qreal height) const {
  const CloudShape shape{blockDrawing().planned.cloud};
  QString text;
  for (const PathSegment& segment : shape.path(QRectF(x, y, width, height))) {
    if (!text.isEmpty()) text += ' ';
    std::visit(
        [&](const auto& step) {
          using Step = std::decay_t<decltype(step)>;
          if constexpr (std::is_same_v<Step, PathMove>) {
            text += "M " + number(step.x) + ' ' + number(step.y);
          } else if constexpr (std::is_same_v<Step, PathLine>) {
            text += "L " + number(step.x) + ' ' + number(step.y);
          } else if constexpr (std::is_same_v<Step, PathCurve>) {
            text += "C " + number(step.x1) + ' ' + number(step.y1) + ' ' + number(step.x2) + ' ' + number(step.y2) +
                    ' ' + number(step.x) + ' ' + number(step.y);
          } else {
            text += 'Z';
          }
        },
        segment);
  }
  return text;
}

QVariantMap Clouds::insets(qreal size, qreal minLeading, qreal minTrailing) const {
  const EdgeInsets room = CloudShape::insets(size, minLeading, minTrailing);
  return {{"top", room.top}, {"leading", room.leading}, {"bottom", room.bottom}, {"trailing", room.trailing}};
}

QVariantMap Clouds::planned() const {
  const auto& planned = blockDrawing().planned;
  return {{"fillOpacity", planned.fillOpacity}, {"lineOpacity", planned.lineOpacity}, {"line", planned.cloud.line}};
}

}  // namespace sorrelby
