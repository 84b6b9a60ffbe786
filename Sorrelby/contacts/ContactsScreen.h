#pragma once
// The contacts screen's state and its cards: which card is chosen (the screen's only
// state of its own), the walk order (the searched contacts, then the searched groups),
// which parts of the screen show, and one list of cards for the contacts and one for
// the groups, rebuilt from the model whenever its state, listing or search changes.
// Opening a card, adding a contact or a group only ask for a sheet (ContactSheetRequests).
// Recipients travel as their text form ("contact." + id, "group." + id). Main thread.

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/common/KeyedListModel.h"
#include "core/state/Recipient.h"

namespace sorrelby {

class AppModel;
class ContactSheetRequests;

// One card: the recipient's name, badge symbol, detail line, tags, its first three
// things and the count of the rest.
struct RecipientCard {
  Recipient recipient;
  std::string name;
  std::string symbol;
  // No line when absent.
  std::optional<std::string> detail;
  std::vector<std::string> tags;
  // "contacts.addFor" with the name: the add button's tooltip and accessible name.
  std::string addTooltip;
  struct Thing {
    std::string trackerId;
    std::string categorySymbol;
    std::string categoryColorKey;
    std::string categoryName;
    std::string status;
    // Overdue and not snoozed: the status in the late colour.
    bool isLate = false;
    friend bool operator==(const Thing&, const Thing&) = default;
  };
  // The first three things in listing order.
  std::vector<Thing> things;
  // "contacts.more" of the things past three; empty below four things.
  std::string moreLine;
  // "contacts.noThing" without any thing; empty otherwise.
  std::string emptyLine;
  friend bool operator==(const RecipientCard&, const RecipientCard&) = default;
};

// The cards of one section, in walk order. Key: the recipient's text. Roles: name,
// symbol, detail ("" for none), tags (list of texts), chosen, addTooltip, things (list
// of maps: trackerId, categorySymbol, categoryColorKey, categoryName, status, isLate),
// moreLine, emptyLine.
class RecipientCardsModel final : public KeyedListModel {
  Q_OBJECT

 public:
  RecipientCardsModel(AppModel& model, QObject* parent = nullptr);

  void setCards(std::vector<RecipientCard> cards, const std::optional<Recipient>& chosen);
  const std::vector<RecipientCard>& cards() const noexcept { return cards_; }

  // The add button: the model's addingFor becomes the row's recipient, then isAdding
  // turns on (the shell shows the add sheet from it).
  Q_INVOKABLE void addThing(int row);
  // A thing row: its detail opens.
  Q_INVOKABLE void openThing(const QString& trackerId);

 private:
  AppModel& model_;
  std::vector<RecipientCard> cards_;
};

class ContactsScreen final : public QObject {
  Q_OBJECT

  // The chosen recipient's text; "" for none.
  Q_PROPERTY(QString chosen READ chosenText NOTIFY chosenChanged)
  Q_PROPERTY(QStringList walkOrder READ walkOrderTexts NOTIFY contentChanged)
  Q_PROPERTY(bool showsContacts READ showsContacts NOTIFY contentChanged)
  Q_PROPERTY(bool showsGroups READ showsGroups NOTIFY contentChanged)
  // "contacts.emptyBody" shows: the user has no contact at all.
  Q_PROPERTY(bool showsEmptyBody READ showsEmptyBody NOTIFY contentChanged)
  Q_PROPERTY(bool showsNoResult READ showsNoResult NOTIFY contentChanged)
  Q_PROPERTY(sorrelby::RecipientCardsModel* contactCards READ contactCards CONSTANT)
  Q_PROPERTY(sorrelby::RecipientCardsModel* groupCards READ groupCards CONSTANT)

 public:
  // Asks for its sheets of the requests, which outlive it.
  ContactsScreen(AppModel& model, ContactSheetRequests& sheets, QObject* parent = nullptr);

  const std::optional<Recipient>& chosen() const noexcept { return chosen_; }
  QString chosenText() const;
  const std::vector<Recipient>& walkOrder() const noexcept { return walkOrder_; }
  QStringList walkOrderTexts() const;
  bool showsContacts() const noexcept { return showsContacts_; }
  bool showsGroups() const noexcept { return showsGroups_; }
  bool showsEmptyBody() const noexcept { return showsEmptyBody_; }
  bool showsNoResult() const noexcept { return showsNoResult_; }
  RecipientCardsModel* contactCards() noexcept { return &contactCards_; }
  RecipientCardsModel* groupCards() noexcept { return &groupCards_; }

  // Chooses the card (no toggling: the chosen card stays chosen).
  void choose(const Recipient& recipient);
  Q_INVOKABLE void choose(const QString& recipient);
  // Opens the recipient's editor: a contact's or a group's sheet to edit; nothing for
  // the user.
  void open(const Recipient& recipient);
  Q_INVOKABLE void open(const QString& recipient);
  // The header's buttons: a new contact in no group, a new group.
  Q_INVOKABLE void addContact();
  Q_INVOKABLE void addGroup();

  // Reads the model again: the walk order, the shown parts and both lists of cards.
  void refresh();

 signals:
  void chosenChanged();
  void contentChanged();

 private:
  AppModel& model_;
  ContactSheetRequests& sheets_;
  std::optional<Recipient> chosen_;
  std::vector<Recipient> walkOrder_;
  bool showsContacts_ = true;
  bool showsGroups_ = true;
  bool showsEmptyBody_ = false;
  bool showsNoResult_ = false;
  RecipientCardsModel contactCards_;
  RecipientCardsModel groupCards_;
};

}  // namespace sorrelby
