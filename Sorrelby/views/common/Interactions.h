#pragma once
// What the item interactions ask of C++ (the QML singleton Interactions): the click
// and keyboard-walk rules, the agenda item's selection ring and context menu, and the
// drag state with the drop rule. Selections travel in QML as maps {kind, id}: kind
// "booking" or "band" with a tracker id, "event" with a shown event's id, "done" with
// an occurrence id.

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "Sorrelby/interactions/AgendaItemMenu.h"
#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;
struct WalkAnswer;

class Interactions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The model's selection as "kind:id" (as the views name a selection, {kind, id});
  // empty for none.
  Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY selectionChanged)
  // The agenda shows a time grid (the day or week mode).
  Q_PROPERTY(bool hasTimeGrid READ hasTimeGrid NOTIFY hasTimeGridChanged)

 public:
  // What a click or a key of the walk does: nothing (a key goes on to whatever else
  // takes keys), choose the item, or open it.
  enum ItemAction { Pass, Choose, Open };
  Q_ENUM(ItemAction)
  // An entry of an item's context menu.
  enum MenuRole { Normal, Destructive, Divider };
  Q_ENUM(MenuRole)

  explicit Interactions(QObject* parent = nullptr);

  // What a click of that count does.
  Q_INVOKABLE sorrelby::Interactions::ItemAction clickAction(int tapCount, bool hasChoose) const;
  // The walk's answer to a key: Pass, or Choose or Open with an id.
  Q_INVOKABLE sorrelby::WalkAnswer walkAnswer(int key, const QVariantList& order, const QVariant& chosen, int leading,
                                              int columns) const;

  Q_INVOKABLE void select(const QVariantMap& selection);
  // The context menu of the item, each entry a MenuEntryRow; runMenuEntry(index) runs
  // an entry of the menu built last.
  Q_INVOKABLE QVariantList menuEntries(const QVariantMap& selection, const QVariant& title, const QString& eventId);
  Q_INVOKABLE void runMenuEntry(int index);

  // The category's symbol name, for the drag preview's badge.
  Q_INVOKABLE QString categorySymbol(const QString& category) const;
  // The thing's category; "" for an unknown thing.
  Q_INVOKABLE QString thingCategory(const QString& trackerId) const;
  Q_INVOKABLE bool canDragThing(const QString& trackerId) const;
  Q_INVOKABLE void explainCannotPlace(const QString& trackerId);
  Q_INVOKABLE void startThingDrag(const QString& trackerId, bool fromPanel);
  Q_INVOKABLE void startDoneDrag(const QString& trackerId, const QString& occurrenceId);
  Q_INVOKABLE void dragEnded();
  // The drop rule of every drop target; `handler` is called later, on the main loop,
  // with (trackerId, fromPanel, doneId) when the text is the dragged id.
  Q_INVOKABLE bool acceptTrackerDrop(bool hasText, const QString& text, const QJSValue& handler);

  QString selectedKey() const;
  bool hasTimeGrid() const;

 signals:
  void selectionChanged();
  void hasTimeGridChanged();

 private:
  AppModel* model() const;
  std::optional<AppModelTypes::Selection> selectionFrom(const QVariantMap& map) const;
  std::vector<MenuEntry> menu_;
};

// The walk's answer to a key.
struct WalkAnswer {
  Q_GADGET
  Q_PROPERTY(sorrelby::Interactions::ItemAction kind MEMBER kind)
  // The id in the walk's order to choose or open; undefined for Pass.
  Q_PROPERTY(QVariant id MEMBER id)

 public:
  Interactions::ItemAction kind = Interactions::Pass;
  QVariant id;

  bool operator==(const WalkAnswer&) const = default;
};

// One entry of an item's context menu.
struct MenuEntryRow {
  Q_GADGET
  // "" for a divider.
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(sorrelby::Interactions::MenuRole role MEMBER role)

 public:
  QString label;
  Interactions::MenuRole role = Interactions::Normal;

  bool operator==(const MenuEntryRow&) const = default;
};

}  // namespace sorrelby
