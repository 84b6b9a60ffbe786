#pragma once
// Why an article is shown to the reader, one reason per part of its audience.

#include <cstdint>
#include <vector>

#include "core/news/Audience.h"

namespace sorrelby {

class NewsReason {
 public:
  enum class Case { ageRange, ageMin, owner, car, children, season };

  // The audience has both age bounds.
  static NewsReason ageRange(std::int64_t min, std::int64_t max) { return {Case::ageRange, min, max}; }
  // The audience has a youngest age and no oldest one.
  static NewsReason ageMin(std::int64_t min) { return {Case::ageMin, min, 0}; }
  static NewsReason owner() { return {Case::owner, 0, 0}; }
  static NewsReason car() { return {Case::car, 0, 0}; }
  static NewsReason children() { return {Case::children, 0, 0}; }
  static NewsReason season() { return {Case::season, 0, 0}; }

  // The reasons of an audience, in this order: its age (a range, or a youngest age;
  // an oldest age alone gives none), each of its requirements that is "owner", "car"
  // or "children" in list order (other words give none), and its season when it has
  // a start.
  static std::vector<NewsReason> reasons(const Audience& audience);

  Case kind() const noexcept { return case_; }
  // The youngest age of ageRange and ageMin, the oldest of ageRange; 0 otherwise.
  std::int64_t min() const noexcept { return min_; }
  std::int64_t max() const noexcept { return max_; }

  friend bool operator==(const NewsReason&, const NewsReason&) = default;

 private:
  NewsReason(Case c, std::int64_t min, std::int64_t max) : case_(c), min_(min), max_(max) {}

  Case case_;
  std::int64_t min_;
  std::int64_t max_;
};

}  // namespace sorrelby
