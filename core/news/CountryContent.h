#pragma once
// Content that ships per country: which country folder serves the reader, how a
// country's list is laid over the world's, and what the news screen says about it.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sorrelby::CountryContent {

// What the news screen says about the reader's country.
class Notice {
 public:
  enum class Case { noData, chooseCountry, none };

  // The reader's country has no content folder; `country` is the code as the profile holds it.
  static Notice noData(std::string country) { return Notice(Case::noData, std::move(country)); }
  // The reader has not chosen a country.
  static Notice chooseCountry() { return Notice(Case::chooseCountry, {}); }
  // The reader's country has content of its own.
  static Notice none() { return Notice(Case::none, {}); }

  Case kind() const noexcept { return case_; }
  // The code of noData; empty otherwise.
  const std::string& country() const noexcept { return country_; }

  friend bool operator==(const Notice&, const Notice&) = default;

 private:
  Notice(Case c, std::string country) : case_(c), country_(std::move(country)) {}

  Case case_;
  std::string country_;
};

// The folder code (lower case) of a profile's country (upper case) when `known`, the
// lower-case codes of the content folders, holds it; none otherwise.
std::optional<std::string> knownCountry(std::optional<std::string_view> code, const std::vector<std::string>& known);

Notice notice(std::optional<std::string_view> code, const std::vector<std::string>& known);

// The world list `base` with a country list laid over it: the base entries whose key
// is not in `without`, in base order, each replaced by the first override of its key;
// then every override whose key no kept base entry has, in override order (so a key
// that `without` removed comes back at the end when the country list holds it).
template <class T, class Key>
std::vector<T> merge(const std::vector<T>& base, const std::vector<T>& overrides, const std::set<std::string>& without,
                     Key key) {
  std::unordered_map<std::string, const T*> firstOverride;
  for (const auto& entry : overrides) firstOverride.try_emplace(std::string(key(entry)), &entry);

  std::vector<T> merged;
  merged.reserve(base.size() + overrides.size());
  std::unordered_set<std::string> keptKeys;
  for (const auto& entry : base) {
    std::string entryKey(key(entry));
    if (without.contains(entryKey)) continue;
    const auto found = firstOverride.find(entryKey);
    merged.push_back(found == firstOverride.end() ? entry : *found->second);
    keptKeys.insert(std::move(entryKey));
  }
  for (const auto& entry : overrides) {
    if (!keptKeys.contains(std::string(key(entry)))) merged.push_back(entry);
  }
  return merged;
}

}  // namespace sorrelby::CountryContent
