#include "Sorrelby/shell/MenuCommands.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/AppUpdater.h"

namespace sorrelby {
namespace {

// The label keys of the agenda modes, in the order of allAgendaModes.
constexpr const char* agendaModeKeys[] = {"agenda.modeDay", "agenda.modeWeek", "agenda.modeMonth", "agenda.modeYear"};
static_assert(std::size(agendaModeKeys) == AppModel::allAgendaModes.size());

bool ask(const std::function<bool()>& test) { return test ? test() : false; }
void run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

MenuCommands::Operations MenuCommands::modelOperations(AppModel& model) {
  QPointer<AppModel> weak(&model);
  Operations operations;
  operations.hasOpenSheet = [weak] {
    const AppModel* m = weak.data();
    if (m == nullptr) return false;
    return m->selectedTrackerId() || m->isAdding() || m->eventSheet() || m->pendingEventMove() ||
           m->isArticleOpen() || m->isContactSheetOpen() || m->isTypesSheetOpen() || m->pendingMove() ||
           m->pendingPlace() || m->pendingCompletion() || m->pendingReplan();
  };
  operations.startNewEvent = [weak] {
    AppModel* m = weak.data();
    if (m == nullptr) return;
    const SlotRules& rules = SlotRules::shared();
    m->setEventSheet(AppModel::EventSheet::newEvent(m->today(), rules.defaultStart, rules.durationMinutes));
  };
  operations.openSettings = [weak] {
    if (AppModel* m = weak.data()) m->openSettings();
  };
  // The window's undo stack, once attached, through the model's own undo and redo.
  operations.canUndo = [weak] {
    const AppModel* m = weak.data();
    const UndoStack* stack = m != nullptr ? m->undoManager() : nullptr;
    return stack != nullptr && stack->canUndo();
  };
  operations.canRedo = [weak] {
    const AppModel* m = weak.data();
    const UndoStack* stack = m != nullptr ? m->undoManager() : nullptr;
    return stack != nullptr && stack->canRedo();
  };
  operations.undo = [weak] {
    if (AppModel* m = weak.data()) m->undo();
  };
  operations.redo = [weak] {
    if (AppModel* m = weak.data()) m->redo();
  };
  return operations;
}

MenuCommands::MenuCommands(AppModel& model, AppUpdater& updater, Operations operations, Opener open,
                           QObject* parent)
    : QObject(parent), model_(&model), updater_(updater), operations_(std::move(operations)), open_(std::move(open)) {
  // Everything hasOpenSheet reads.
  for (auto changed : {&AppModel::selectedTrackerIdChanged, &AppModel::isAddingChanged, &AppModel::eventSheetChanged,
                       &AppModel::pendingEventMoveChanged, &AppModel::isArticleOpenChanged,
                       &AppModel::isContactSheetOpenChanged, &AppModel::isTypesSheetOpenChanged,
                       &AppModel::pendingMoveChanged, &AppModel::pendingPlaceChanged,
                       &AppModel::pendingCompletionChanged, &AppModel::pendingReplanChanged}) {
    connect(&model, changed, this, &MenuCommands::operationsChanged);
  }
  connect(&updater, &AppUpdater::canCheckForUpdatesChanged, this, &MenuCommands::canCheckForUpdatesChanged);
  canCreate_ = !ask(operations_.hasOpenSheet);
  canUndo_ = ask(operations_.canUndo);
  canRedo_ = ask(operations_.canRedo);
}

void MenuCommands::followUndoStack(UndoStack& stack) {
  connect(&stack, &UndoStack::canUndoChanged, this, &MenuCommands::operationsChanged, Qt::UniqueConnection);
  connect(&stack, &UndoStack::canRedoChanged, this, &MenuCommands::operationsChanged, Qt::UniqueConnection);
  operationsChanged();
}

bool MenuCommands::canCreate() const { return canCreate_; }
bool MenuCommands::canUndo() const { return canUndo_; }
bool MenuCommands::canRedo() const { return canRedo_; }
bool MenuCommands::canCheckForUpdates() const { return updater_.canCheckForUpdates(); }

QStringList MenuCommands::agendaModeTitles() const {
  QStringList titles;
  for (const char* key : agendaModeKeys) titles.append(QString::fromStdString(localizedString(key)));
  return titles;
}

void MenuCommands::operationsChanged() {
  const bool create = !ask(operations_.hasOpenSheet);
  if (create != canCreate_) {
    canCreate_ = create;
    emit canCreateChanged();
  }
  const bool undo = ask(operations_.canUndo);
  const bool redo = ask(operations_.canRedo);
  if (undo != canUndo_ || redo != canRedo_) {
    canUndo_ = undo;
    canRedo_ = redo;
    emit undoStateChanged();
  }
}

void MenuCommands::newThing() {
  // Asked afresh: a shortcut may fire before the enabled state was told.
  if (ask(operations_.hasOpenSheet)) return;
  if (AppModel* model = model_.data()) model->setAdding(true);
}

void MenuCommands::newEvent() {
  if (ask(operations_.hasOpenSheet)) return;
  run(operations_.startNewEvent);
}

void MenuCommands::openSettings() { run(operations_.openSettings); }

void MenuCommands::undo() {
  if (ask(operations_.canUndo)) run(operations_.undo);
}

void MenuCommands::redo() {
  if (ask(operations_.canRedo)) run(operations_.redo);
}

void MenuCommands::showAgendaMode(int index) {
  AppModel* model = model_.data();
  if (model == nullptr || index < 0 || static_cast<std::size_t>(index) >= AppModel::allAgendaModes.size()) return;
  model->setScreen(AppModel::Screen::agenda);
  model->setAgendaMode(AppModel::allAgendaModes[static_cast<std::size_t>(index)]);
}

bool MenuCommands::hasWebSite() { return !Domains::isPlaceholder(Domains::shared().hosts.www); }

std::optional<QUrl> MenuCommands::helpLink(std::string_view webHost, const std::string& pathKey) {
  if (Domains::isPlaceholder(webHost)) return std::nullopt;
  const QString host = QString::fromUtf8(webHost.data(), static_cast<qsizetype>(webHost.size()));
  const QString text = QStringLiteral("https://") + host + QString::fromStdString(localizedString(pathKey));
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  return url;
}

void MenuCommands::openHelp(const char* pathKey) {
  if (const auto url = helpLink(Domains::shared().hosts.www, pathKey); url && open_) open_(*url);
}

void MenuCommands::openGuide() { openHelp("brand.guidePath"); }
void MenuCommands::openOfficialSite() { openHelp("brand.homePath"); }

void MenuCommands::checkForUpdates() {
  if (updater_.canCheckForUpdates()) updater_.checkForUpdates();
}

void MenuCommands::about() { emit aboutRequested(); }

}  // namespace sorrelby
