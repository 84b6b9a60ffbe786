#include "core/news/NewsReason.h"

namespace sorrelby {

std::vector<NewsReason> NewsReason::reasons(const Audience& audience) {
  std::vector<NewsReason> result;
  if (audience.ageMin) {
    result.push_back(audience.ageMax ? ageRange(*audience.ageMin, *audience.ageMax) : ageMin(*audience.ageMin));
  }
  for (const auto& word : audience.requirements) {
    if (word == "owner") result.push_back(owner());
    else if (word == "car") result.push_back(car());
    else if (word == "children") result.push_back(children());
  }
  if (audience.seasonStart) result.push_back(season());
  return result;
}

}  // namespace sorrelby
