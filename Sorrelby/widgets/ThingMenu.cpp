#include "Sorrelby/widgets/ThingMenu.h"

#include <array>
#include <utility>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "core/layout/Offers.h"

namespace sorrelby {

namespace {

constexpr std::array<std::pair<ThingMenuAction, std::string_view>, 8> actionNames = {{
    {ThingMenuAction::book, "book"},
    {ThingMenuAction::alreadyDone, "alreadyDone"},
    {ThingMenuAction::cancelAppointment, "cancelAppointment"},
    {ThingMenuAction::notDone, "notDone"},
    {ThingMenuAction::skipCycle, "skipCycle"},
    {ThingMenuAction::toggleBookmark, "toggleBookmark"},
    {ThingMenuAction::share, "share"},
    {ThingMenuAction::edit, "edit"},
}};

ThingMenuItem button(std::string key, ThingMenuAction action) { return {false, std::move(key), action}; }

}  // namespace

std::string_view rawText(ThingMenuAction action) noexcept {
  for (const auto& [value, name] : actionNames) {
    if (value == action) return name;
  }
  return {};
}

std::optional<ThingMenuAction> thingMenuActionFromRawText(std::string_view text) {
  for (const auto& [value, name] : actionNames) {
    if (name == text) return value;
  }
  return std::nullopt;
}

std::vector<ThingMenuItem> thingMenuItems(const std::optional<AppModelTypes::Entry>& entry) {
  if (!entry) return {};
  const Offers offers = Engine::offers(entry->cycle, entry->tracker.rule);
  std::vector<ThingMenuItem> items;
  if (offers.book) {
    items.push_back(button("card.book", ThingMenuAction::book));
    items.push_back(button("action.alreadyDone", ThingMenuAction::alreadyDone));
    items.push_back({true, {}, std::nullopt});
  }
  if (offers.panelDrop) {
    const ThingMenuAction action =
        *offers.panelDrop == PanelDrop::notDone ? ThingMenuAction::notDone : ThingMenuAction::cancelAppointment;
    items.push_back(button(std::string(panelDropTitleKey(*offers.panelDrop)), action));
  }
  if (offers.notDone) items.push_back(button("action.notDone", ThingMenuAction::notDone));
  if (offers.skip) items.push_back(button("action.skip", ThingMenuAction::skipCycle));
  if (offers.bookmark) {
    items.push_back(button(entry->cycle.bookmarked ? "bookmark.remove" : "bookmark.add", ThingMenuAction::toggleBookmark));
  }
  items.push_back(button("share.menu", ThingMenuAction::share));
  items.push_back(button("edit.menu", ThingMenuAction::edit));
  return items;
}

std::string doneConfirmationText(std::string_view title, CalendarDate day) {
  const std::string dayText = weekdayLongText(day);
  return localizedFormat("done.confirmMessage", {title, std::string_view(dayText)});
}

}  // namespace sorrelby
