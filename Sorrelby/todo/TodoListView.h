#pragma once
// The to-do screen as plain decisions: the things that have an urgency in four groups
// (now, month, quarter, later), the groups narrowed to the search text, what the screen
// shows, and the order the arrow keys walk. TodoListView.qml only draws them.

#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

namespace TodoListView {

struct UrgencyGroup {
  // "now", "month", "quarter" or "later".
  std::string id;
  // The localized title.
  std::string title;
  // The group's things in display order.
  std::vector<AppModelTypes::Entry> entries;
};

// The four groups of the model's listing in their fixed order, empty ones left out;
// "now" holds the late things and those due now. Ids without an entry are skipped.
std::vector<UrgencyGroup> groups(AppModel& model);

// The groups keeping the things whose title, recipient's name or category name match
// `query`; a group left without a thing goes. A query without words keeps them all.
std::vector<UrgencyGroup> shownGroups(const AppModel& model, const std::vector<UrgencyGroup>& groups,
                                      std::string_view query);

enum class Content {
  empty,     // nothing to do at all, whatever the search
  noResult,  // the search leaves nothing
  list,
};
Content content(const std::vector<UrgencyGroup>& groups, const std::vector<UrgencyGroup>& shown);

// The tracker ids of the shown rows, group after group.
std::vector<std::string> walkOrder(const std::vector<UrgencyGroup>& shown);

}  // namespace TodoListView
}  // namespace sorrelby
