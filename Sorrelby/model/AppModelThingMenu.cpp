// The thing menu's actions: engine actions on the thing, its bookmark, and the
// selection with the question form it asks.

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

void AppModel::runThingMenuAction(const std::string& trackerId, ThingMenuAction action) {
  if (!entry(trackerId)) return;
  const auto ask = [&](std::optional<ThingQuestion> question) {
    setSelectedTrackerId(trackerId);
    // Editing shows the thing itself: a question on screen goes.
    askThingQuestion(question);
  };
  switch (action) {
    case ThingMenuAction::Book: ask(ThingQuestion::book); break;
    case ThingMenuAction::AlreadyDone: ask(ThingQuestion::alreadyDone); break;
    case ThingMenuAction::Share: ask(ThingQuestion::share); break;
    case ThingMenuAction::Edit: ask(std::nullopt); break;
    case ThingMenuAction::CancelAppointment: perform(Action::cancelAppointment(), trackerId); break;
    case ThingMenuAction::NotDone: perform(Action::notDone(std::nullopt), trackerId); break;
    case ThingMenuAction::SkipCycle: perform(Action::skipCycle(), trackerId); break;
    case ThingMenuAction::ToggleBookmark: toggleBookmark(trackerId); break;
  }
}

}  // namespace sorrelby
