#include "core/news/NewsRules.h"

namespace sorrelby::NewsRules {

std::set<std::string> readIds(std::optional<std::string_view> text) {
  return text ? commaSeparatedSet(*text) : std::set<std::string>{};
}

std::optional<std::string> markingRead(std::string_view id, std::optional<std::string_view> text) {
  std::set<std::string> ids = readIds(text);
  if (!ids.emplace(id).second) return std::nullopt;
  std::string joined;
  for (auto it = ids.begin(); it != ids.end(); ++it) {
    if (it != ids.begin()) joined += ',';
    joined += *it;
  }
  return joined;
}

std::vector<Tracker> trackersForSuggestion(std::optional<std::string_view> suggestion,
                                           const std::vector<Tracker>& trackers) {
  std::vector<Tracker> made;
  if (!suggestion) return made;
  for (const auto& tracker : trackers) {
    if (tracker.entryId && *tracker.entryId == *suggestion && tracker.state != TrackerState::dismissed) {
      made.push_back(tracker);
    }
  }
  std::stable_sort(made.begin(), made.end(), [](const Tracker& a, const Tracker& b) {
    if (a.startDate != b.startDate) return a.startDate < b.startDate;
    return a.id < b.id;
  });
  return made;
}

}  // namespace sorrelby::NewsRules
