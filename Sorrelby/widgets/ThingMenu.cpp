#include "Sorrelby/widgets/ThingMenu.h"

#include <utility>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "core/layout/Offers.h"

namespace sorrelby {

namespace {

ThingMenuItem button(std::string key, ThingMenuAction action) { return {false, std::move(key), action}; }

}  // namespace

std::vector<ThingMenuItem> thingMenuItems(const std::optional<AppModelTypes::Entry>& entry) {
  if (!entry) return {};
  const Offers offers = Engine::offers(entry->cycle, entry->tracker.rule);
  std::vector<ThingMenuItem> items;
  if (offers.book) {
    items.push_back(button("card.book", ThingMenuAction::Book));
    items.push_back(button("action.alreadyDone", ThingMenuAction::AlreadyDone));
    items.push_back({true, {}, std::nullopt});
  }
  if (offers.panelDrop) {
    const ThingMenuAction action =
        *offers.panelDrop == PanelDrop::notDone ? ThingMenuAction::NotDone : ThingMenuAction::CancelAppointment;
    items.push_back(button(std::string(panelDropTitleKey(*offers.panelDrop)), action));
  }
  if (offers.notDone) items.push_back(button("action.notDone", ThingMenuAction::NotDone));
  if (offers.skip) items.push_back(button("action.skip", ThingMenuAction::SkipCycle));
  if (offers.bookmark) {
    items.push_back(button(entry->cycle.bookmarked ? "bookmark.remove" : "bookmark.add", ThingMenuAction::ToggleBookmark));
  }
  items.push_back(button("share.menu", ThingMenuAction::Share));
  items.push_back(button("edit.menu", ThingMenuAction::Edit));
  return items;
}

std::string doneConfirmationText(std::string_view title, CalendarDate day) {
  const std::string dayText = weekdayLongText(day);
  return localizedFormat("done.confirmMessage", {title, std::string_view(dayText)});
}

}  // namespace sorrelby
