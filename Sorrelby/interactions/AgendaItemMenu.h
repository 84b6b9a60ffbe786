#pragma once
// The context menu of an agenda item (a booking, a calendar event, a band, a done
// item) and the show-in entries of a thing: one per other pile tab that lists it.
// The menu is built each time it opens, from the model as it is then.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

struct MenuEntry {
  enum class Role { normal, destructive, divider };
  // A string key and its arguments; empty for a divider.
  std::string key;
  std::vector<std::string> arguments;
  Role role = Role::normal;
  std::function<void()> action;

  // The label in the program's language: the key's format with its arguments, a
  // title ending in a period never followed by a second one.
  std::string label() const;
  // The period rule: every `argument` followed by a period is `argument` alone, when
  // `argument` itself ends with a period.
  static std::string withoutDoublePeriod(std::string text, const std::string& argument);
};

struct PanelViewMenuItems {
  // "menu.showIn" for each tab that lists the thing, but the one shown, in the order
  // done, toPlace, planned, estimated: chooses the thing and switches the pile there.
  static std::vector<MenuEntry> entries(AppModel& model, const std::string& trackerId);
};

struct AgendaItemMenu {
  // The entries of the item standing for `selection` (none without one): a booking
  // offers its event ("edit.menu", with `event`), opening ("menu.open", with `title`),
  // the show-in entries, a divider and "edit.delete"; an event of the program's own
  // or of a thing "edit.menu" and "edit.delete", another event "event.show"; a band
  // nothing; a known done item opening, the show-in entries, a divider and
  // "action.notDone". "edit.delete" selects the item, then deletes or hints.
  static std::vector<MenuEntry> entries(AppModel& model, const std::optional<AppModelTypes::Selection>& selection,
                                        const std::optional<std::string>& title,
                                        const std::optional<AgendaEvent>& event);
};

}  // namespace sorrelby
