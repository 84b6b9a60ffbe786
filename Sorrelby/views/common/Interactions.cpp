#include "Interactions.h"

#include <QJSEngine>

#include <type_traits>
#include <variant>

#include "Sorrelby/interactions/DragState.h"
#include "Sorrelby/interactions/ItemClicks.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

namespace {

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// The shown calendar event of that id: the visible days' events, else the year frieze's.
std::optional<AgendaEvent> shownEvent(const AppModel& model, const std::string& id) {
  if (auto event = model.visibleEvent(id)) return event;
  for (const auto& yearEvent : model.yearEvents()) {
    if (yearEvent.event.id() == id) return yearEvent.event;
  }
  return std::nullopt;
}

}  // namespace

Interactions::Interactions(QObject* parent) : QObject(parent) {
  if (AppModel* current = model()) {
    connect(current, &AppModel::selectionChanged, this, &Interactions::selectionChanged);
    connect(current, &AppModel::agendaModeChanged, this, &Interactions::hasTimeGridChanged);
  }
}

AppModel* Interactions::model() const { return AppModelSingleton::create(nullptr, nullptr); }

static_assert(int(Interactions::Pass) == int(ItemClicks::Action::none) &&
              int(Interactions::Choose) == int(ItemClicks::Action::choose) &&
              int(Interactions::Open) == int(ItemClicks::Action::open));

Interactions::ItemAction Interactions::clickAction(int tapCount, bool hasChoose) const {
  return static_cast<ItemAction>(ItemClicks::action(tapCount, hasChoose));
}

WalkAnswer Interactions::walkAnswer(int key, const QVariantList& order, const QVariant& chosen, int leading,
                                    int columns) const {
  const std::vector<QVariant> ids(order.begin(), order.end());
  std::optional<QVariant> current;
  if (chosen.isValid() && !chosen.isNull() && !(chosen.typeId() == QMetaType::QString && chosen.toString().isEmpty())) {
    current = chosen;
  }
  const auto answer = KeyboardWalk::answer(key, ids, current, leading, columns);
  using Kind = KeyboardWalk::Answer<QVariant>::Kind;
  static_assert(int(Pass) == int(Kind::pass) && int(Choose) == int(Kind::choose) && int(Open) == int(Kind::open));
  WalkAnswer result;
  result.kind = static_cast<ItemAction>(answer.kind);
  if (answer.id) result.id = *answer.id;
  return result;
}

std::optional<AppModelTypes::Selection> Interactions::selectionFrom(const QVariantMap& map) const {
  using Selection = AppModelTypes::Selection;
  const QString kind = map.value(QStringLiteral("kind")).toString();
  const std::string id = map.value(QStringLiteral("id")).toString().toStdString();
  if (id.empty()) return std::nullopt;
  if (kind == QLatin1String("booking")) return Selection::booking(id);
  if (kind == QLatin1String("band")) return Selection::band(id);
  if (kind == QLatin1String("done")) return Selection::done(id);
  if (kind == QLatin1String("event")) {
    if (AppModel* current = model()) {
      if (auto event = shownEvent(*current, id)) return Selection::event(std::move(*event));
    }
  }
  return std::nullopt;
}

QString Interactions::selectedKey() const {
  const AppModel* current = model();
  if (!current || !current->selection()) return {};
  using Selection = AppModelTypes::Selection;
  return std::visit(
      [](const auto& selected) {
        using Kind = std::decay_t<decltype(selected)>;
        if constexpr (std::is_same_v<Kind, Selection::Booking>) return QStringLiteral("booking:") + fromStd(selected.trackerId);
        else if constexpr (std::is_same_v<Kind, Selection::Band>) return QStringLiteral("band:") + fromStd(selected.trackerId);
        else if constexpr (std::is_same_v<Kind, Selection::Done>) return QStringLiteral("done:") + fromStd(selected.occurrenceId);
        else return QStringLiteral("event:") + fromStd(std::string(selected.event.id()));
      },
      current->selection()->value);
}

void Interactions::select(const QVariantMap& selection) {
  if (AppModel* current = model()) current->setSelection(selectionFrom(selection));
}

QVariantList Interactions::menuEntries(const QVariantMap& selection, const QVariant& title, const QString& eventId) {
  menu_.clear();
  AppModel* current = model();
  if (!current) return {};
  std::optional<std::string> titleText;
  if (title.isValid() && !title.isNull() && !title.toString().isEmpty()) titleText = title.toString().toStdString();
  std::optional<AgendaEvent> event;
  if (!eventId.isEmpty()) event = shownEvent(*current, eventId.toStdString());
  menu_ = AgendaItemMenu::entries(*current, selectionFrom(selection), titleText, event);
  QVariantList entries;
  static_assert(int(Normal) == int(MenuEntry::Role::normal) && int(Destructive) == int(MenuEntry::Role::destructive) &&
                int(Divider) == int(MenuEntry::Role::divider));
  for (const auto& entry : menu_) {
    MenuEntryRow row;
    if (entry.role != MenuEntry::Role::divider) row.label = fromStd(entry.label());
    row.role = static_cast<MenuRole>(entry.role);
    entries.append(QVariant::fromValue(row));
  }
  return entries;
}

void Interactions::runMenuEntry(int index) {
  if (index < 0 || index >= static_cast<int>(menu_.size())) return;
  // The entry may rebuild the menu through the model's signals: run a copy.
  const auto action = menu_[static_cast<std::size_t>(index)].action;
  if (action) action();
}

bool Interactions::hasTimeGrid() const {
  const AppModel* current = model();
  return current && current->hasTimeGrid();
}

QString Interactions::categorySymbol(const QString& category) const {
  return fromStd(std::string(CategoryStyles::shared().symbolName(category.toStdString())));
}

QString Interactions::thingCategory(const QString& trackerId) const {
  AppModel* current = model();
  if (!current) return {};
  const auto found = current->entry(trackerId.toStdString());
  return found ? fromStd(found->tracker.category) : QString();
}

bool Interactions::canDragThing(const QString& trackerId) const {
  AppModel* current = model();
  return current && DragState::canDragThing(*current, trackerId.toStdString());
}

void Interactions::explainCannotPlace(const QString& trackerId) {
  if (AppModel* current = model()) current->explainCannotPlace(trackerId.toStdString());
}

void Interactions::startThingDrag(const QString& trackerId, bool fromPanel) {
  if (AppModel* current = model()) DragState::startThing(*current, trackerId.toStdString(), fromPanel);
}

void Interactions::startDoneDrag(const QString& trackerId, const QString& occurrenceId) {
  if (AppModel* current = model()) {
    DragState::startDone(*current, trackerId.toStdString(), occurrenceId.toStdString());
  }
}

void Interactions::dragEnded() {
  if (AppModel* current = model()) DragState::ended(*current);
}

bool Interactions::acceptTrackerDrop(bool hasText, const QString& text, const QJSValue& handler) {
  AppModel* current = model();
  AppServices* services = sharedServices();
  if (!current || !services) return false;
  return DragState::acceptTrackerDrop(*current, services->main(), hasText, text.toStdString(), [handler](const DragState::Drop& drop) {
    if (!handler.isCallable()) return;
    QJSValue call = handler;
    call.call({QJSValue(fromStd(drop.trackerId)), QJSValue(drop.fromPanel),
               drop.doneId ? QJSValue(fromStd(*drop.doneId)) : QJSValue(QJSValue::NullValue)});
  });
}

}  // namespace sorrelby
