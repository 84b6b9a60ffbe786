#include "Sorrelby/interactions/AgendaItemMenu.h"

#include <utility>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/interactions/DeleteKeys.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/Action.h"

namespace sorrelby {

namespace {

using Selection = AppModelTypes::Selection;
using Role = MenuEntry::Role;

MenuEntry divider() { return MenuEntry{{}, {}, Role::divider, {}}; }

MenuEntry openEntry(AppModel& model, const std::string& title, const std::string& trackerId) {
  return MenuEntry{"menu.open", {title}, Role::normal, [&model, trackerId] { model.setSelectedTrackerId(trackerId); }};
}

MenuEntry eventSheetEntry(AppModel& model, const char* key, const AgendaEvent& event) {
  return MenuEntry{key, {}, Role::normal, [&model, event] { model.setEventSheet(AppModel::EventSheet::edit(event)); }};
}

MenuEntry deleteEntry(AppModel& model, const Selection& selection) {
  return MenuEntry{"edit.delete", {}, Role::destructive, [&model, selection] {
                     model.setSelection(selection);
                     DeleteKeys::deleteOrHint(model);
                   }};
}

void append(std::vector<MenuEntry>& entries, std::vector<MenuEntry> more) {
  for (auto& entry : more) entries.push_back(std::move(entry));
}

}  // namespace

std::string MenuEntry::withoutDoublePeriod(std::string text, const std::string& argument) {
  if (argument.empty() || argument.back() != '.') return text;
  const std::string doubled = argument + ".";
  for (auto at = text.find(doubled); at != std::string::npos; at = text.find(doubled, at + argument.size())) {
    text.erase(at + argument.size(), 1);
  }
  return text;
}

std::string MenuEntry::label() const {
  if (arguments.empty()) return localizedString(key);
  const std::string& argument = arguments.front();
  return withoutDoublePeriod(localizedFormat(key, {std::string_view(argument)}), argument);
}

std::vector<MenuEntry> PanelViewMenuItems::entries(AppModel& model, const std::string& trackerId) {
  std::vector<MenuEntry> entries;
  for (const auto view : model.panelViewsListing(trackerId)) {
    if (view == model.panelView()) continue;
    entries.push_back(MenuEntry{"menu.showIn", {AppModel::title(view)}, Role::normal, [&model, trackerId, view] {
                                  model.setChosenTrackerId(trackerId);
                                  if (model.panelView() != view) model.setPanelView(view);
                                }});
  }
  return entries;
}

std::vector<MenuEntry> AgendaItemMenu::entries(AppModel& model, const std::optional<Selection>& selection,
                                               const std::optional<std::string>& title,
                                               const std::optional<AgendaEvent>& event) {
  std::vector<MenuEntry> entries;
  if (!selection) return entries;
  if (const auto* booking = std::get_if<Selection::Booking>(&selection->value)) {
    if (event) entries.push_back(eventSheetEntry(model, "edit.menu", *event));
    if (title) entries.push_back(openEntry(model, *title, booking->trackerId));
    append(entries, PanelViewMenuItems::entries(model, booking->trackerId));
    entries.push_back(divider());
    entries.push_back(deleteEntry(model, *selection));
    return entries;
  }
  if (const auto* shown = std::get_if<Selection::Event>(&selection->value)) {
    if (model.isThingEvent(shown->event)) {
      entries.push_back(eventSheetEntry(model, "edit.menu", shown->event));
      entries.push_back(deleteEntry(model, *selection));
    } else {
      entries.push_back(eventSheetEntry(model, "event.show", shown->event));
    }
    return entries;
  }
  const auto* done = std::get_if<Selection::Done>(&selection->value);
  if (!done) return entries;  // a band
  const auto slot = model.doneSlot(done->occurrenceId);
  if (!slot) return entries;
  if (title) entries.push_back(openEntry(model, *title, slot->trackerId));
  append(entries, PanelViewMenuItems::entries(model, slot->trackerId));
  entries.push_back(divider());
  entries.push_back(MenuEntry{"action.notDone", {}, Role::normal,
                              [&model, occurrenceId = slot->occurrenceId, trackerId = slot->trackerId] {
                                // Drops the item's selection first, then takes the completion back.
                                model.markDoneItemNotDone(occurrenceId, trackerId);
                              }});
  return entries;
}

}  // namespace sorrelby
