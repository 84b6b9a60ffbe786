#include "Sorrelby/views/items/Items.h"

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/common/Days.h"
#include "Sorrelby/views/items/ItemGeometry.h"
#include "Sorrelby/views/items/ItemTexts.h"
#include "Sorrelby/views/items/OnceMark.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

namespace {

const Tracker* trackerOf(const QString& id) {
  const AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return nullptr;
  const auto* row = model->state().trackers.lookup(id.toStdString());
  return row ? &row->value : nullptr;
}

}  // namespace

Items::Items(QObject* parent) : QObject(parent) {}

QString Items::noteArrowPath(qreal width, qreal height) const {
  return svgPathText(NoteArrow::outline(QRectF(0, 0, width, height)));
}

ThingTitleRow Items::thingTitle(const QString& trackerId, bool dark, const QString& textSize) const {
  const Tracker* tracker = trackerOf(trackerId);
  if (!tracker) return {};
  std::optional<InlineOnceMark> mark;
  if (tracker->rule.happensOnce()) {
    OnceMarkKey key;
    key.category = QString::fromStdString(tracker->category);
    key.color = onceMarkColor(tracker->category, dark);
    key.dark = dark;
    key.textSize = TextStyles::sizeNamed(textSize.toStdString()).value_or(TextStyles::defaultSize);
    // Painted now, so that a mark that cannot be painted falls back to its text.
    const bool painted = !OnceMarkCache::shared().mark(key).isNull();
    mark = painted ? InlineOnceMark{"image://oncemark/" + key.id(), onceLabelSize(key.textSize), {}}
                   : InlineOnceMark{{}, {}, key.color.name(QColor::HexRgb)};
  }
  const ThingTitleText title = thingTitleText(tracker->title, mark);
  ThingTitleRow row;
  row.text = title.text;
  row.styled = title.styled;
  row.tooltip = title.tooltip;
  row.accessibleName = title.accessibleName;
  row.plain = QString::fromStdString(tracker->title);
  if (mark) {
    row.markSource = mark->source;
    row.markWidth = mark->size.width();
    row.markHeight = mark->size.height();
  }
  return row;
}

QString Items::entryChip(const QString& trackerId, bool namesUser) const {
  const Tracker* tracker = trackerOf(trackerId);
  if (!tracker) return {};
  const AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  return QString::fromStdString(entryChipText(model->recipientName(*tracker), namesUser).value_or(""));
}

QString Items::lateChipText(const QString& since) const {
  const auto day = dayFromText(since);
  return day ? QString::fromStdString(sorrelby::lateChipText(*day)) : QString();
}

qreal Items::onceShortWidth() const { return sorrelby::onceShortWidth(); }

QColor Items::categoryColor(const QString& category, bool dark) const {
  return onceMarkColor(category.toStdString(), dark);
}

QStringList Items::trackerIds() const {
  QStringList ids;
  const AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return ids;
  for (const auto& [id, row] : model->state().trackers) ids << QString::fromStdString(id);
  ids.sort();
  return ids;
}

}  // namespace sorrelby
