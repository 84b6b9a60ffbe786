#include "Sorrelby/views/pile/Panel.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/UiState.h"
#include "Sorrelby/pile/ElsewhereStrip.h"
#include "Sorrelby/pile/EmptyPile.h"
#include "Sorrelby/pile/PanelDropDelegate.h"
#include "Sorrelby/pile/PanelTabs.h"
#include "Sorrelby/pile/PilePanel.h"
#include "Sorrelby/views/pile/Pile.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

// A drop reaches QML as the Drop one after its PanelDrop case (NoDrop first).
static_assert(static_cast<int>(Panel::Drop::CancelAppointment) == static_cast<int>(PanelDrop::cancelAppointment) + 1);
static_assert(static_cast<int>(Panel::Drop::UnplanMoment) == static_cast<int>(PanelDrop::unplanMoment) + 1);
static_assert(static_cast<int>(Panel::Drop::NotDone) == static_cast<int>(PanelDrop::notDone) + 1);
static_assert(static_cast<int>(Panel::Key::Up) == static_cast<int>(PilePanel::Key::up));
static_assert(static_cast<int>(Panel::Key::Space) == static_cast<int>(PilePanel::Key::space));

namespace {

std::vector<double> numbers(const QVariantList& list) {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(list.size()));
  for (const QVariant& value : list) values.push_back(value.toDouble());
  return values;
}

// A width below 0 proposes nothing.
std::optional<double> proposal(qreal width) { return width < 0 ? std::nullopt : std::optional<double>(width); }

QVariantList keyframesList(const std::vector<ElsewhereStrip::Keyframe>& keyframes) {
  QVariantList list;
  for (const auto& keyframe : keyframes) {
    list.append(QVariantMap{{"time", keyframe.time},
                            {"property", static_cast<int>(keyframe.property)},
                            {"target", keyframe.target},
                            {"duration", keyframe.duration},
                            {"curve", static_cast<int>(keyframe.curve)}});
  }
  return list;
}

std::vector<ElsewhereStrip::Keyframe> keyframesOf(const QVariantList& list) {
  std::vector<ElsewhereStrip::Keyframe> keyframes;
  for (const QVariant& value : list) {
    const QVariantMap map = value.toMap();
    keyframes.push_back({map["time"].toDouble(), static_cast<ElsewhereStrip::Property>(map["property"].toInt()),
                         map["target"].toDouble(), map["duration"].toDouble(),
                         static_cast<ElsewhereStrip::Curve>(map["curve"].toInt())});
  }
  return keyframes;
}

}  // namespace

Panel::Panel(QObject* parent) : QObject(parent) {}

QVariantList Panel::tabs() const {
  AppModel* shared = sharedAppModel();
  if (!shared) return {};
  QVariantList list;
  for (const PanelTabs::Tab& tab : PanelTabs::tabs(*shared)) {
    PanelTabRow row;
    row.view = static_cast<UiState::PanelView>(tab.view);
    row.title = qt(tab.title);
    row.hint = qt(tab.hint);
    row.count = static_cast<qint64>(tab.count);
    row.isCurrent = tab.isCurrent;
    row.holdsChosen = tab.holdsChosen;
    list.append(QVariant::fromValue(row));
  }
  return list;
}

QString Panel::chosenHereText() const {
  AppModel* shared = sharedAppModel();
  return shared ? qt(PanelTabs::chosenHereText(*shared)) : QString();
}

void Panel::pressTab(int view) const {
  if (view < UiState::Done || view > UiState::Estimated) return;
  if (AppModel* shared = sharedAppModel()) PanelTabs::press(*shared, static_cast<AppModel::PanelView>(view));
}

QString Panel::hint() const {
  AppModel* shared = sharedAppModel();
  return shared ? qt(AppModel::hint(shared->panelView())) : QString();
}

qreal Panel::columnWidth(const QVariantList& idealWidths, qreal proposedWidth, int columns, qreal spacing) const {
  return EqualColumns::columnWidth(numbers(idealWidths), proposal(proposedWidth), columns, spacing);
}

QVariantMap Panel::equalColumns(const QVariantList& idealWidths, const QVariantList& heights, qreal proposedWidth,
                                int columns, qreal spacing) const {
  const std::vector<double> tall = numbers(heights);
  const auto layout = EqualColumns::layout(
      numbers(idealWidths), [&](std::size_t i, double) { return i < tall.size() ? tall[i] : 0.0; }, proposal(proposedWidth),
      columns, spacing);
  QVariantList frames;
  for (const auto& frame : layout.frames) {
    frames.append(QVariantMap{{"x", frame.x}, {"y", frame.y}, {"width", frame.width}, {"height", frame.height}});
  }
  return {{"columnWidth", layout.columnWidth}, {"width", layout.width}, {"height", layout.height}, {"frames", frames}};
}

bool Panel::handleKey(Key key) const {
  AppModel* shared = sharedAppModel();
  const bool known = key >= Key::Down && key <= Key::Space;
  return shared && known && PilePanel::handleKey(*shared, static_cast<PilePanel::Key>(key));
}

PanelReaction Panel::reaction(Change change) const {
  AppModel* shared = sharedAppModel();
  if (!shared) return {};
  PilePanel::Reaction reaction;
  switch (change) {
    case Change::ChosenThing: reaction = PilePanel::chosenThingChanged(*shared); break;
    case Change::PanelView: reaction = PilePanel::panelViewChanged(*shared); break;
    case Change::ChosenDoneItem: reaction = PilePanel::chosenDoneItemChanged(*shared); break;
    case Change::FollowedChange: reaction = PilePanel::followedChangeChanged(*shared); break;
  }
  return {qt(reaction.scrollTo.value_or("")), reaction.toTop, reaction.focuses};
}

QString Panel::elsewhereText() const {
  AppModel* shared = sharedAppModel();
  if (!shared) return {};
  const auto entry = shared->entry(shared->chosenTrackerId());
  return entry ? qt(ElsewhereStrip::text(entry->tracker.title)) : QString();
}

QVariantList Panel::elsewhereViews() const {
  AppModel* shared = sharedAppModel();
  if (!shared || !shared->entry(shared->chosenTrackerId())) return {};
  QVariantList views;
  for (const AppModel::PanelView view : shared->panelViewsElsewhere()) {
    views.append(QVariant::fromValue(ElsewhereViewRow{static_cast<UiState::PanelView>(view), qt(AppModel::title(view))}));
  }
  return views;
}

QVariantList Panel::flash(bool reducesMotion) const { return keyframesList(ElsewhereStrip::flash(reducesMotion)); }

QVariantList Panel::cancelledFlash(const QVariantList& keyframes, qreal time) const {
  return keyframesList(ElsewhereStrip::cancelled(keyframesOf(keyframes), time));
}

qreal Panel::flashLength(const QVariantList& keyframes) const { return ElsewhereStrip::length(keyframesOf(keyframes)); }

FlashFrame Panel::flashFrame(const QVariantList& keyframes, qreal time, qreal startLit, qreal startHop) const {
  const auto frame = ElsewhereStrip::at(keyframesOf(keyframes), time, {startLit, startHop});
  return {frame.lit, frame.hop};
}

EmptyPileRow Panel::emptyPile() const {
  AppModel* shared = sharedAppModel();
  if (!shared) return {};
  const EmptyPile::Content content = EmptyPile::content(*shared);
  EmptyPileRow row;
  row.isNewBook = content.isNewBook;
  row.illustration = qt(content.illustration);
  row.maxWidth = content.maxWidth;
  row.title = qt(localizedString(content.titleKey));
  row.body = qt(localizedString(content.bodyKey));
  row.siblingLine = qt(content.siblingLine);
  row.returning = content.returning;
  return row;
}

int Panel::currentDrop() const {
  AppModel* shared = sharedAppModel();
  const auto drop = shared ? PanelDropDelegate::currentDrop(*shared) : std::nullopt;
  return static_cast<int>(drop ? static_cast<Drop>(static_cast<int>(*drop) + 1) : Drop::NoDrop);
}

QString Panel::dropTitle(int drop) const {
  if (drop <= static_cast<int>(Drop::NoDrop) || drop > static_cast<int>(Drop::NotDone)) return {};
  return qt(panelDropTitle(static_cast<PanelDrop>(drop - 1)));
}

bool Panel::performDrop(bool hasText, const QString& text) const {
  AppModel* shared = sharedAppModel();
  AppServices* services = sharedServices();
  return shared && services && PanelDropDelegate::perform(*shared, services->main(), hasText, text.toStdString());
}

DoneItemRow Panel::doneItem(const QString& doneId, bool dark) const {
  AppModel* shared = sharedAppModel();
  if (!shared) return {};
  const auto item = shared->doneItem(doneId.toStdString());
  return item ? doneItemRow(*shared, *item, dark) : DoneItemRow();
}

void Panel::newTracker() const {
  if (AppModel* shared = sharedAppModel()) shared->setAdding(true);
}

PileRows::PileRows(QObject* parent) : PileListModel(AppModelSingleton::create(nullptr, nullptr), parent) {}

}  // namespace sorrelby
