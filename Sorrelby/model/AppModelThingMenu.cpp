// The thing menu's actions: engine actions on the thing, its bookmark, and the
// selection with the question form it asks.

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/widgets/ThingMenu.h"

namespace sorrelby {

void AppModel::runThingMenuAction(const QString& trackerId, const QString& action) {
  if (const auto known = thingMenuActionFromRawText(action.toStdString())) {
    runThingMenuAction(trackerId.toStdString(), *known);
  }
}

void AppModel::runThingMenuAction(const std::string& trackerId, ThingMenuAction action) {
  if (!entry(trackerId)) return;
  const auto ask = [&](std::optional<ThingQuestion> question) {
    setSelectedTrackerId(trackerId);
    // Editing shows the thing itself: a question on screen goes, none is left as it is.
    if (question || thingQuestion_) setThingQuestion(question);
  };
  switch (action) {
    case ThingMenuAction::book: ask(ThingQuestion::book); break;
    case ThingMenuAction::alreadyDone: ask(ThingQuestion::alreadyDone); break;
    case ThingMenuAction::share: ask(ThingQuestion::share); break;
    case ThingMenuAction::edit: ask(std::nullopt); break;
    case ThingMenuAction::cancelAppointment: perform(Action::cancelAppointment(), trackerId); break;
    case ThingMenuAction::notDone: perform(Action::notDone(std::nullopt), trackerId); break;
    case ThingMenuAction::skipCycle: perform(Action::skipCycle(), trackerId); break;
    case ThingMenuAction::toggleBookmark: toggleBookmark(trackerId); break;
  }
}

}  // namespace sorrelby
