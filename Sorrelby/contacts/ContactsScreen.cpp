#include "Sorrelby/contacts/ContactsScreen.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "Sorrelby/formatting/ContactName.h"
#include "Sorrelby/formatting/ListText.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/layout/ListSearch.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

constexpr std::size_t shownThings = 3;


QStringList qTexts(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list.append(qt(text));
  return list;
}

// The recipient of a text; none for the user (who has no card here).
std::optional<Recipient> cardRecipient(const QString& text) {
  Recipient recipient = Recipient::parsing(text.toStdString());
  if (recipient.kind() == Recipient::Kind::user) return std::nullopt;
  return recipient;
}

void fillThings(RecipientCard& card, AppModel& model) {
  const std::vector<AppModel::Entry> entries = model.entriesForRecipient(card.recipient);
  const CategoryStyles& styles = CategoryStyles::shared();
  for (std::size_t i = 0; i < std::min(entries.size(), shownThings); ++i) {
    const AppModel::Entry& entry = entries[i];
    const CategoryStyles::Style style = styles.style(entry.tracker.category);
    card.things.push_back({entry.tracker.id, std::string(styles.symbolName(entry.tracker.category)), style.colorKey,
                           style.name, formatStatusLine(entry.cycle, entry.tracker.rule),
                           entry.cycle.status == Status::overdue && !entry.cycle.snoozed});
  }
  if (entries.empty()) card.emptyLine = localizedString("contacts.noThing");
  if (entries.size() > shownThings)
    card.moreLine = formatMoreContacts(static_cast<std::int64_t>(entries.size() - shownThings));
}

RecipientCard contactCard(const Contact& contact, AppModel& model, const std::vector<ContactGroup>& groups) {
  RecipientCard card;
  card.recipient = Recipient::contact(contact.id);
  card.name = displayName(contact);
  card.symbol = "person.fill";
  card.detail = contact.location;
  const std::set<std::string> memberOf = model.contactGroups(contact.id);
  for (const ContactGroup& group : groups)
    if (memberOf.contains(group.id)) card.tags.push_back(AppModel::groupName(group));
  card.addTooltip = localizedFormat("contacts.addFor", {card.name});
  fillThings(card, model);
  return card;
}

RecipientCard groupCard(const ContactGroup& group, AppModel& model) {
  RecipientCard card;
  card.recipient = Recipient::group(group.id);
  card.name = AppModel::groupName(group);
  card.symbol = "person.3.fill";
  std::vector<std::string> members;
  for (const Contact& member : model.groupMembers(group.id)) members.push_back(displayName(member));
  card.detail = members.empty() ? localizedString("groups.noMember") : andListText(members);
  card.addTooltip = localizedFormat("contacts.addFor", {card.name});
  fillThings(card, model);
  return card;
}

}  // namespace

RecipientCardsModel::RecipientCardsModel(AppModel& model, QObject* parent)
    : KeyedListModel({"name", "symbol", "detail", "tags", "chosen", "addTooltip", "things", "moreLine", "emptyLine"},
                     parent),
      model_(model) {}

void RecipientCardsModel::setCards(std::vector<RecipientCard> cards, const std::optional<Recipient>& chosen) {
  std::vector<Row> rows;
  rows.reserve(cards.size());
  for (const RecipientCard& card : cards) {
    QVariantList things;
    for (const RecipientCard::Thing& thing : card.things)
      things.append(QVariantMap{{"trackerId", qt(thing.trackerId)},
                                {"categorySymbol", qt(thing.categorySymbol)},
                                {"categoryColorKey", qt(thing.categoryColorKey)},
                                {"categoryName", qt(thing.categoryName)},
                                {"status", qt(thing.status)},
                                {"isLate", thing.isLate}});
    rows.push_back({qt(card.recipient.text()),
                    {qt(card.name), qt(card.symbol), qt(card.detail.value_or("")), qTexts(card.tags),
                     chosen && *chosen == card.recipient, qt(card.addTooltip), things, qt(card.moreLine),
                     qt(card.emptyLine)}});
  }
  cards_ = std::move(cards);
  setRows(std::move(rows));
}

void RecipientCardsModel::addThing(int row) {
  if (row < 0 || row >= static_cast<int>(cards_.size())) return;
  model_.setAddingFor(cards_[static_cast<std::size_t>(row)].recipient);
  model_.setAdding(true);
}

void RecipientCardsModel::openThing(const QString& trackerId) {
  if (trackerId.isEmpty()) return;
  model_.setSelectedTrackerId(trackerId.toStdString());
}

ContactsScreen::ContactsScreen(AppModel& model, ContactSheetRequests& sheets, QObject* parent)
    : QObject(parent), model_(model), sheets_(sheets), contactCards_(model), groupCards_(model) {
  for (auto signal : {&AppModel::stateChanged, &AppModel::listingChanged, &AppModel::searchChanged})
    connect(&model_, signal, this, &ContactsScreen::refresh);
  refresh();
}

QString ContactsScreen::chosenText() const { return chosen_ ? qt(chosen_->text()) : QString(); }

QStringList ContactsScreen::walkOrderTexts() const {
  QStringList texts;
  for (const Recipient& recipient : walkOrder_) texts.append(qt(recipient.text()));
  return texts;
}

void ContactsScreen::choose(const Recipient& recipient) {
  if (recipient.kind() == Recipient::Kind::user || (chosen_ && *chosen_ == recipient)) return;
  chosen_ = recipient;
  // Only the chosen look changes: the cards stay as they are.
  contactCards_.setCards(contactCards_.cards(), chosen_);
  groupCards_.setCards(groupCards_.cards(), chosen_);
  emit chosenChanged();
}

void ContactsScreen::choose(const QString& recipient) {
  if (const auto parsed = cardRecipient(recipient)) choose(*parsed);
}

void ContactsScreen::open(const Recipient& recipient) {
  switch (recipient.kind()) {
    case Recipient::Kind::contact:
      sheets_.setContactSheet(ContactSheet::edit(recipient.id()));
      break;
    case Recipient::Kind::group:
      sheets_.setGroupSheet(GroupSheet::edit(recipient.id()));
      break;
    case Recipient::Kind::user:
      break;
  }
}

void ContactsScreen::open(const QString& recipient) {
  if (const auto parsed = cardRecipient(recipient)) open(*parsed);
}

void ContactsScreen::addContact() { sheets_.setContactSheet(ContactSheet::newContact()); }

void ContactsScreen::addGroup() { sheets_.setGroupSheet(GroupSheet::newGroup()); }

void ContactsScreen::refresh() {
  const std::vector<Contact> contacts = model_.searchedContacts();
  const std::vector<ContactGroup> groups = model_.searchedGroups();
  const std::vector<ContactGroup> allGroups = model_.groups();
  const bool emptyQuery = ListSearch::isBlank(model_.search());

  std::vector<Recipient> order;
  std::vector<RecipientCard> contactCards;
  for (const Contact& contact : contacts) {
    order.push_back(Recipient::contact(contact.id));
    contactCards.push_back(contactCard(contact, model_, allGroups));
  }
  std::vector<RecipientCard> groupCards;
  for (const ContactGroup& group : groups) {
    order.push_back(Recipient::group(group.id));
    groupCards.push_back(groupCard(group, model_));
  }
  contactCards_.setCards(std::move(contactCards), chosen_);
  groupCards_.setCards(std::move(groupCards), chosen_);

  const bool showsContacts = emptyQuery || !contacts.empty();
  const bool showsGroups = emptyQuery || !groups.empty();
  const bool showsEmptyBody = showsContacts && model_.contacts().empty();
  const bool showsNoResult = !emptyQuery && contacts.empty() && groups.empty();
  if (order == walkOrder_ && showsContacts == showsContacts_ && showsGroups == showsGroups_ &&
      showsEmptyBody == showsEmptyBody_ && showsNoResult == showsNoResult_)
    return;
  walkOrder_ = std::move(order);
  showsContacts_ = showsContacts;
  showsGroups_ = showsGroups;
  showsEmptyBody_ = showsEmptyBody;
  showsNoResult_ = showsNoResult;
  emit contentChanged();
}

}  // namespace sorrelby
