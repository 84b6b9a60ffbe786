#include "Sorrelby/views/pile/Pile.h"

#include <algorithm>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/CardActions.h"
#include "Sorrelby/pile/DoneList.h"
#include "Sorrelby/pile/PanelSequel.h"
#include "Sorrelby/pile/PileCard.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "Sorrelby/widgets/ThingMenu.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

// A button's kind reaches QML as the CardAction of the same case.
static_assert(static_cast<int>(Pile::CardAction::ConfirmDone) == static_cast<int>(CardActions::Kind::confirmDone));
static_assert(static_cast<int>(Pile::CardAction::ChooseDay) == static_cast<int>(CardActions::Kind::chooseDay));
static_assert(static_cast<int>(Pile::CardAction::Book) == static_cast<int>(CardActions::Kind::book));
static_assert(static_cast<int>(Pile::CardAction::AlreadyDone) == static_cast<int>(CardActions::Kind::alreadyDone));
static_assert(static_cast<int>(Pile::CardAction::CancelAppointment) ==
              static_cast<int>(CardActions::Kind::cancelAppointment));
static_assert(static_cast<int>(Pile::CardAction::NotDone) == static_cast<int>(CardActions::Kind::notDone));
static_assert(static_cast<int>(Pile::CardAction::SkipCycle) == static_cast<int>(CardActions::Kind::skipCycle));

namespace {

Appearance appearance(bool dark) { return dark ? Appearance::dark : Appearance::light; }

QString rich(const std::optional<TextRuns>& runs, bool dark) {
  return runs ? qt(styledText(*runs, appearance(dark))) : QString();
}

std::optional<AppModel::DoneItem> doneItemOf(const QString& doneId) {
  AppModel* shared = sharedAppModel();
  if (!shared) return std::nullopt;
  return shared->doneItem(doneId.toStdString());
}

}  // namespace

QVariantMap doneItemMap(AppModel& model, const AppModelTypes::DoneItem& item, bool dark) {
  return {
      {"id", qt(item.id)},
      {"trackerId", qt(item.entry.tracker.id)},
      {"category", qt(item.entry.tracker.category)},
      {"doneOn", qt(DoneRow::doneOnText(item))},
      {"next", rich(DoneRow::nextLine(model, item), dark)},
      {"presumed", item.isPresumed},
  };
}

Pile::Pile(QObject* parent) : QObject(parent) {}

QVariantMap Pile::card(const QString& trackerId, bool dark) const {
  const auto entry = sharedEntry(trackerId);
  if (!entry) return {{"listed", false}};
  AppModel& shared = *sharedAppModel();
  const PileCard::Content content = PileCard::content(*entry, shared.today(), shared.hasTimeGrid());
  const Tracker& tracker = entry->tracker;
  QString recipient;
  if (const auto name = shared.recipientName(tracker)) recipient = qt(localizedFormat("detail.forWhom", {*name}));
  QString shared_;
  if (const auto names = shared.sharedWithText(tracker.id)) shared_ = qt(localizedFormat("share.cardLine", {*names}));
  const QString note = tracker.note ? qt(*tracker.note) : QString();
  return {
      {"listed", true},
      {"title", qt(tracker.title)},
      {"category", qt(tracker.category)},
      {"recipient", recipient},
      {"shared", shared_},
      {"note", note},
      {"noteAccessible", tracker.note ? qt(localizedFormat("card.note", {*tracker.note})) : QString()},
      {"callChip", content.callChip},
      {"lateSince", content.lateSince ? qt(content.lateSince->description()) : QString()},
      {"status", rich(content.status, dark)},
      {"rhythm", rich(content.rhythm, dark)},
      {"target", content.target ? qt(*content.target) : QString()},
      {"targetLate", content.targetTone == RunTone::coralText},
      {"call", rich(content.call, dark)},
      {"dragLabel", content.dragLabelKey ? qt(localizedString(*content.dragLabelKey)) : QString()},
  };
}

QVariantMap Pile::compactLine(const QString& trackerId, bool full, bool dark) const {
  const auto entry = sharedEntry(trackerId);
  if (!entry) return {{"listed", false}};
  const CompactCard::InfoLine line = CompactCard::infoLine(*entry, sharedAppModel()->today(), full);
  return {
      {"listed", true},
      {"category", qt(entry->tracker.category)},
      {"colorKey", qt(CategoryStyles::shared().style(entry->tracker.category).colorKey)},
      {"lead", rich(line.lead, dark)},
      {"callChip", line.callChip},
      {"trail", line.trail.empty() ? QString() : rich(line.trail, dark)},
  };
}

QString Pile::sequel(const QString& trackerId, AppModelTypes::PanelView view, bool dark) const {
  const auto entry = sharedEntry(trackerId);
  if (!entry) return {};
  return rich(PanelSequel::line(*sharedAppModel(), view, *entry), dark);
}

QVariantList Pile::cardActions(const QString& trackerId, bool drags) const {
  const auto entry = sharedEntry(trackerId);
  if (!entry) return {};
  QVariantList buttons;
  for (const CardActions::Button& button : CardActions::buttons(Engine::offers(entry->cycle, entry->tracker.rule), drags)) {
    buttons.append(QVariantMap{
        {"symbol", qt(button.symbol)},
        {"title", qt(localizedString(button.key))},
        {"prominent", button.prominent},
        {"kind", static_cast<int>(button.kind)},
    });
  }
  return buttons;
}

void Pile::runCardAction(const QString& trackerId, int kind) const {
  if (kind < static_cast<int>(CardAction::ConfirmDone) || kind > static_cast<int>(CardAction::SkipCycle)) return;
  if (AppModel* shared = sharedAppModel()) {
    CardActions::run(*shared, trackerId.toStdString(), static_cast<CardActions::Kind>(kind));
  }
}

void Pile::complete(const QString& trackerId) const {
  if (AppModel* shared = sharedAppModel()) shared->perform(Action::complete(), trackerId.toStdString());
}

void Pile::share(const QString& trackerId) const {
  if (AppModel* shared = sharedAppModel()) shared->runThingMenuAction(trackerId.toStdString(), ThingMenuAction::Share);
}

void Pile::edit(const QString& trackerId) const {
  if (AppModel* shared = sharedAppModel()) shared->runThingMenuAction(trackerId.toStdString(), ThingMenuAction::Edit);
}

QVariantList Pile::doneSections(bool dark) const {
  AppModel* shared = sharedAppModel();
  if (!shared) return {};
  QVariantList sections;
  for (const DoneList::Section& section : DoneList::sections(shared->doneItems())) {
    QVariantList items;
    for (const AppModel::DoneItem& item : section.items) items.append(doneItemMap(*shared, item, dark));
    sections.append(QVariantMap{{"key", QString::number(section.key)},
                                {"title", qt(section.title)},
                                {"isFirst", section.isFirst},
                                {"items", items}});
  }
  return sections;
}

QString Pile::chosenDoneItem() const {
  AppModel* shared = sharedAppModel();
  if (!shared) return {};
  return qt(shared->chosenDoneItemInPile().value_or(""));
}

void Pile::chooseDoneItem(const QString& doneId) const {
  if (const auto item = doneItemOf(doneId)) sharedAppModel()->chooseDoneItem(*item);
}

void Pile::markNotDone(const QString& doneId) const {
  if (const auto item = doneItemOf(doneId)) DoneRow::markNotDone(*sharedAppModel(), *item);
}

}  // namespace sorrelby
