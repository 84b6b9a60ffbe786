#include "Sorrelby/todo/TodoListView.h"

#include <array>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/layout/ListSearch.h"

namespace sorrelby::TodoListView {

std::vector<UrgencyGroup> groups(AppModel& model) {
  const Lists::Todo todo = model.listing().lists.todo;
  struct Source {
    const char* id;
    const char* titleKey;
    const IdList* ids;
  };
  const std::array<Source, 4> sources{{{"now", "todo.group.now", &todo.now},
                                       {"month", "todo.group.month", &todo.month},
                                       {"quarter", "todo.group.quarter", &todo.quarter},
                                       {"later", "todo.group.later", &todo.later}}};
  std::vector<UrgencyGroup> found;
  for (const Source& source : sources) {
    std::vector<AppModelTypes::Entry> entries = model.entriesForIds(*source.ids);
    if (entries.empty()) continue;
    found.push_back({source.id, localizedString(source.titleKey), std::move(entries)});
  }
  return found;
}

std::vector<UrgencyGroup> shownGroups(const AppModel& model, const std::vector<UrgencyGroup>& groups,
                                      std::string_view query) {
  if (ListSearch::isBlank(query)) return groups;
  const CategoryStyles& styles = CategoryStyles::shared();
  std::vector<UrgencyGroup> shown;
  for (const UrgencyGroup& group : groups) {
    UrgencyGroup kept{group.id, group.title, {}};
    for (const AppModelTypes::Entry& entry : group.entries) {
      const std::string recipient = model.recipientName(entry.tracker).value_or("");
      const std::string category = styles.style(entry.tracker.category).name;
      if (ListSearch::matches(query, {std::string_view(entry.tracker.title), recipient, category})) {
        kept.entries.push_back(entry);
      }
    }
    if (!kept.entries.empty()) shown.push_back(std::move(kept));
  }
  return shown;
}

Content content(const std::vector<UrgencyGroup>& groups, const std::vector<UrgencyGroup>& shown) {
  if (groups.empty()) return Content::empty;
  if (shown.empty()) return Content::noResult;
  return Content::list;
}

std::vector<std::string> walkOrder(const std::vector<UrgencyGroup>& shown) {
  std::vector<std::string> order;
  for (const UrgencyGroup& group : shown) {
    for (const AppModelTypes::Entry& entry : group.entries) order.push_back(entry.tracker.id);
  }
  return order;
}

}  // namespace sorrelby::TodoListView
