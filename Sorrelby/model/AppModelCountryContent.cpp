// The content of the reader's country: the catalogue of typical things, the news and
// the typical waits, loaded from the program's resources at the first request for a
// country and kept until the profile names another one. The profile's country is
// synced data that another device writes: it reaches the resource files only through
// CountryData::load, which names a folder only for a country of the countries list.
// The news hand-off reads the content: the articles for the profile and today, the
// "news.read" setting, and the things made from an article's suggestion.

#include <algorithm>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/news/NewsRules.h"
#include "core/state/ReaderProfile.h"

namespace sorrelby {

const CountryData& AppModel::content() {
  const std::optional<std::string> country = state_.readerProfile().country;
  if (!contentCache_ || contentCache_->country != country) {
    if (bundle_) {
      // The countries list and the files come from the model's own resources; a
      // fault of the shipped files stops the program, as at any load of them.
      const ResourceBundle& bundle = *bundle_;
      contentCache_ = std::make_unique<CountryData>(loadingOrStopping("CountryData", [&] {
        return CountryData::load(country, bundle, CountryData::readCountries(bundle), resolveAppLanguage());
      }));
    } else {
      contentCache_ = std::make_unique<CountryData>();  // a model without resources offers nothing
      contentCache_->country = country;
    }
  }
  return *contentCache_;
}

std::optional<std::string> AppModel::readerCountryName() const {
  const std::optional<std::string> country = state_.readerProfile().country;
  if (!country) return std::nullopt;
  return countryName(*country);
}

std::string AppModel::countryName(std::string_view code) {
  const std::string country(code);
  const icu::Locale region("", country.c_str());
  icu::UnicodeString name;
  if (!region.isBogus() && std::string_view(region.getCountry()).size() == country.size()) {
    region.getDisplayCountry(formattingLocale(), name);
  }
  std::string text;
  name.toUTF8String(text);
  // ICU gives back the code itself when the locale has no name for the region.
  if (text.empty() || text == region.getCountry()) return country;
  return text;
}

std::optional<CatalogEntry> AppModel::catalogEntryForTracker(const Tracker& tracker) {
  if (!tracker.entryId) return std::nullopt;
  return catalogEntry(*tracker.entryId);
}

std::optional<CatalogEntry> AppModel::catalogEntry(std::string_view entryId) {
  const std::vector<CatalogEntry>& catalog = content().catalog;
  const auto found = std::ranges::find(catalog, entryId, &CatalogEntry::id);
  if (found == catalog.end()) return std::nullopt;
  return *found;
}

std::vector<Article> AppModel::articles() {
  return NewsRules::chooseArticles(content().news, state_.readerProfile(), today());
}

std::optional<std::string> AppModel::newsReadText() const {
  if (const auto* row = state_.settings.lookup(NewsRules::readKey)) return row->value;
  return std::nullopt;
}

std::vector<AppModel::Entry> AppModel::entriesForArticle(const Article& article) {
  std::vector<Tracker> trackers;
  for (const auto& [rowId, row] : state_.trackers) trackers.push_back(row.value);
  std::ranges::sort(trackers, {}, &Tracker::id);
  std::vector<std::string> ids;
  for (const Tracker& tracker : NewsRules::trackersForSuggestion(article.suggestion, trackers)) ids.push_back(tracker.id);
  return entriesForIds(ids);
}

}  // namespace sorrelby
