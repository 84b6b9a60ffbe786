#pragma once
// The thing menu and the question before marking a thing done, as plain decisions:
// which rows a thing's context menu shows, in which order and what each does, and the
// message of the done confirmation. The views (ThingMenu.qml, DoneConfirmation.qml)
// only draw them; the model runs the actions (AppModel::runThingMenuAction).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/model/AppModel.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

using ThingMenuAction = AppModel::ThingMenuAction;

// One row: a separator line, or a button with its title's text key and its action.
struct ThingMenuItem {
  bool separator = false;
  // The string key of the title ("card.book", "action.unplan"); empty for a separator.
  std::string titleKey;
  std::optional<ThingMenuAction> action;

  friend bool operator==(const ThingMenuItem&, const ThingMenuItem&) = default;
};

// The rows of the thing's menu, from what its current cycle and rule offer: book,
// already done and a separator when it can be booked; the panel drop; not done; skip;
// add or remove the bookmark; then always share and edit. None for no entry (a thing
// the listing does not hold).
std::vector<ThingMenuItem> thingMenuItems(const std::optional<AppModelTypes::Entry>& entry);

// The done confirmation's message: "done.confirmMessage" with the title as stored and
// the long weekday phrase of the completion day, without a doubled period after a
// title that ends with one.
std::string doneConfirmationText(std::string_view title, CalendarDate day);

}  // namespace sorrelby
