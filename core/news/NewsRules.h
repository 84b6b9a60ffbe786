#pragma once
// Which articles the reader sees and in which order, which ones are read, and which
// of the user's things were made from an article's suggestion.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Tracker.h"
#include "core/news/NewsArticle.h"
#include "core/state/ReaderProfile.h"
#include "core/values/CalendarDate.h"

namespace sorrelby::NewsRules {

// The synced setting that holds the ids of the articles the reader has opened: the ids
// in ascending byte order, joined by "," with no spaces.
inline constexpr std::string_view readKey = "news.read";

// The articles to show, in display order: those published on or before `today` whose
// audience admits the profile on `today`, the latest day first and, within one day, in
// the order of `articles`.
template <NewsArticle A>
std::vector<A> chooseArticles(const std::vector<A>& articles, const ReaderProfile& profile, CalendarDate today) {
  std::vector<A> chosen;
  for (const auto& article : articles) {
    if (article.publishedOn <= today && article.audience.matches(profile, today)) chosen.push_back(article);
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const A& a, const A& b) { return a.publishedOn > b.publishedOn; });
  return chosen;
}

// The ids a "news.read" value holds: its non-empty pieces between commas, each exactly
// as written (" b" is not "b").
std::set<std::string> readIds(std::optional<std::string_view> text);

// The new "news.read" value once the article `id` was opened, written afresh (sorted,
// without empty pieces or repeats); none when the value already holds the id.
std::optional<std::string> markingRead(std::string_view id, std::optional<std::string_view> text);

// How many of the articles the "news.read" value does not hold.
template <NewsArticle A>
std::int64_t unreadCount(const std::vector<A>& articles, std::optional<std::string_view> text) {
  const std::set<std::string> read = readIds(text);
  return std::count_if(articles.begin(), articles.end(),
                       [&](const A& article) { return !read.contains(article.id); });
}

// The things made from the catalogue entry `suggestion` and not dismissed, by start
// day and then by id; none for no suggestion.
std::vector<Tracker> trackersForSuggestion(std::optional<std::string_view> suggestion,
                                           const std::vector<Tracker>& trackers);

}  // namespace sorrelby::NewsRules
