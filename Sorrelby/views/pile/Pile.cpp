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

DoneItemRow doneItemRow(AppModel& model, const AppModelTypes::DoneItem& item, bool dark) {
  DoneItemRow row;
  row.id = qt(item.id);
  row.trackerId = qt(item.entry.tracker.id);
  row.category = qt(item.entry.tracker.category);
  row.doneOn = qt(DoneRow::doneOnText(item));
  row.next = rich(DoneRow::nextLine(model, item), dark);
  row.presumed = item.isPresumed;
  return row;
}

QVariantList DoneSectionRow::itemList() const {
  QVariantList list;
  list.reserve(items.size());
  for (const DoneItemRow& item : items) list.push_back(QVariant::fromValue(item));
  return list;
}

Pile::Pile(QObject* parent) : QObject(parent) {}

PileCardRow Pile::card(const QString& trackerId, bool dark) const {
  const auto entry = sharedEntry(trackerId);
  if (!entry) return {};
  AppModel& shared = *sharedAppModel();
  const PileCard::Content content = PileCard::content(*entry, shared.today(), shared.hasTimeGrid());
  const Tracker& tracker = entry->tracker;
  PileCardRow row;
  row.listed = true;
  row.title = qt(tracker.title);
  row.category = qt(tracker.category);
  if (const auto name = shared.recipientName(tracker)) row.recipient = qt(localizedFormat("detail.forWhom", {*name}));
  if (const auto names = shared.sharedWithText(tracker.id)) row.shared = qt(localizedFormat("share.cardLine", {*names}));
  if (tracker.note) {
    row.note = qt(*tracker.note);
    row.noteAccessible = qt(localizedFormat("card.note", {*tracker.note}));
  }
  row.callChip = content.callChip;
  if (content.lateSince) row.lateSince = qt(content.lateSince->description());
  row.status = rich(content.status, dark);
  row.rhythm = rich(content.rhythm, dark);
  if (content.target) row.target = qt(*content.target);
  row.targetLate = content.targetTone == RunTone::coralText;
  row.call = rich(content.call, dark);
  if (content.dragLabelKey) row.dragLabel = qt(localizedString(*content.dragLabelKey));
  return row;
}

CompactLineRow Pile::compactLine(const QString& trackerId, bool full, bool dark) const {
  const auto entry = sharedEntry(trackerId);
  if (!entry) return {};
  const CompactCard::InfoLine line = CompactCard::infoLine(*entry, sharedAppModel()->today(), full);
  CompactLineRow row;
  row.listed = true;
  row.category = qt(entry->tracker.category);
  row.colorKey = qt(CategoryStyles::shared().style(entry->tracker.category).colorKey);
  row.lead = rich(line.lead, dark);
  row.callChip = line.callChip;
  if (!line.trail.empty()) row.trail = rich(line.trail, dark);
  return row;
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
    CardActionRow row;
    row.symbol = qt(button.symbol);
    row.title = qt(localizedString(button.key));
    row.prominent = button.prominent;
    row.kind = static_cast<CardAction>(button.kind);
    buttons.append(QVariant::fromValue(row));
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
    DoneSectionRow row;
    row.key = QString::number(section.key);
    row.title = qt(section.title);
    row.isFirst = section.isFirst;
    for (const AppModel::DoneItem& item : section.items) row.items.append(doneItemRow(*shared, item, dark));
    sections.append(QVariant::fromValue(row));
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
