#pragma once
// The core's view of a news article: what the news rules read of it.

#include <concepts>
#include <string>

#include "core/news/Audience.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

// A type with a stable `id`, the day it was published on and its audience.
template <class A>
concept NewsArticle = requires(const A& article) {
  { article.id } -> std::convertible_to<const std::string&>;
  { article.publishedOn } -> std::convertible_to<CalendarDate>;
  { article.audience } -> std::convertible_to<const Audience&>;
};

}  // namespace sorrelby
