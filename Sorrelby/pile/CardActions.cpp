#include "Sorrelby/pile/CardActions.h"

#include <array>
#include <utility>

#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby::CardActions {
namespace {

constexpr std::array<std::pair<Kind, std::string_view>, 7> names = {{
    {Kind::confirmDone, "confirmDone"},
    {Kind::chooseDay, "chooseDay"},
    {Kind::book, "book"},
    {Kind::alreadyDone, "alreadyDone"},
    {Kind::cancelAppointment, "cancelAppointment"},
    {Kind::notDone, "notDone"},
    {Kind::skipCycle, "skipCycle"},
}};

}  // namespace

std::string_view rawText(Kind kind) noexcept {
  for (const auto& [known, name] : names) {
    if (known == kind) return name;
  }
  return {};
}

std::optional<Kind> kindFromRawText(std::string_view text) {
  for (const auto& [known, name] : names) {
    if (name == text) return known;
  }
  return std::nullopt;
}

std::vector<Button> buttons(const Offers& offers, bool drags) {
  std::vector<Button> shown;
  if (offers.done) shown.push_back({"checkmark", "action.done", true, Kind::confirmDone});
  if (!drags && offers.weekDrop == WeekDrop::plan) {
    shown.push_back({"calendar.badge.plus", "card.chooseDay", false, Kind::chooseDay});
  }
  if (!drags && offers.book) {
    shown.push_back({"calendar.badge.plus", "card.book", true, Kind::book});
    shown.push_back({"", "action.alreadyDone", false, Kind::alreadyDone});
  }
  if (offers.panelDrop) {
    const Kind kind = *offers.panelDrop == PanelDrop::notDone ? Kind::notDone : Kind::cancelAppointment;
    shown.push_back({"", std::string(panelDropTitleKey(*offers.panelDrop)), false, kind});
  }
  if (offers.notDone) shown.push_back({"", "action.notDone", false, Kind::notDone});
  if (offers.skip) shown.push_back({"", "action.skip", false, Kind::skipCycle});
  return shown;
}

void run(AppModel& model, const std::string& trackerId, Kind kind) {
  if (kind == Kind::confirmDone || !model.entry(trackerId)) return;
  const auto ask = [&](AppModel::ThingQuestion question) {
    model.setSelectedTrackerId(trackerId);
    model.askThingQuestion(question);
  };
  switch (kind) {
    case Kind::confirmDone: break;
    case Kind::chooseDay: ask(AppModel::ThingQuestion::chooseDay); break;
    case Kind::book: ask(AppModel::ThingQuestion::book); break;
    case Kind::alreadyDone: ask(AppModel::ThingQuestion::alreadyDone); break;
    case Kind::cancelAppointment: model.perform(Action::cancelAppointment(), trackerId); break;
    case Kind::notDone: model.perform(Action::notDone(std::nullopt), trackerId); break;
    case Kind::skipCycle: model.perform(Action::skipCycle(), trackerId); break;
  }
}

}  // namespace sorrelby::CardActions
