#include "Sorrelby/resources/CountryData.h"

#include <algorithm>

#include <QString>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/news/CountryContent.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

constexpr std::string_view contentFolder = "content";
constexpr std::string_view worldFolder = "content/world";

// The location of a required world file; a ResourceFault when the bundle lacks it.
std::string worldFile(const ResourceBundle& bundle, std::string_view name) {
  auto location = bundle.url(name, "json", worldFolder);
  if (!location) throw ResourceFault(resourceFile(name, worldFolder), "missing");
  return std::move(*location);
}

Article::Loaded articles(const std::string& location, const std::vector<std::string>& languages,
                         std::string_view appLanguage) {
  return Article::load(QString::fromStdString(location), languages, appLanguage, nonBreakingSpacesByLanguage());
}

}  // namespace

void fromJSON(const JSONValue& json, CountryData::Country& out) {
  const JSONObject& object = json.asObject();
  out = CountryData::Country{required<std::string>(object, "code"),
                             required<std::vector<std::string>>(object, "languages")};
}

std::vector<CountryData::Country> CountryData::readCountries(const ResourceBundle& bundle) {
  const JSONValue json = requiredJSON(bundle, "countries", contentFolder);
  return decodingResource(resourceFile("countries", contentFolder),
                          [&] { return required<std::vector<Country>>(json.asObject(), "countries"); });
}

const std::vector<CountryData::Country>& CountryData::countries() {
  static const std::vector<Country> list =
      loadingOrStopping("CountryData", [] { return readCountries(*ResourceBundle::main()); });
  return list;
}

std::vector<std::string> CountryData::countryCodes() {
  std::vector<std::string> codes;
  for (const Country& country : countries()) codes.push_back(country.code);
  return codes;
}

CountryData CountryData::load(const std::optional<std::string>& code, const ResourceBundle& bundle) {
  const auto& list = countries();
  const std::string language = resolveAppLanguage();
  return loadingOrStopping("CountryData", [&] { return load(code, bundle, list, language); });
}

CountryData CountryData::load(const std::optional<std::string>& code, const ResourceBundle& bundle,
                              const std::vector<Country>& countries, std::string_view appLanguage) {
  std::vector<std::string> codes;
  codes.reserve(countries.size());
  for (const Country& listed : countries) codes.push_back(listed.code);
  const auto folderCode = CountryContent::knownCountry(code, codes);

  const DataText::SpacingTable& spacing = nonBreakingSpacesByLanguage();
  auto world = Catalog::load(bundle, worldFile(bundle, "catalog"), {}, appLanguage, spacing);
  auto worldNews = articles(worldFile(bundle, "news"), {}, appLanguage);

  CountryData data;
  data.country = code;
  if (!folderCode) {
    data.catalog = std::move(world.entries);
    data.news = std::move(worldNews.articles);
    return data;
  }

  // The first country with the code: the codes came from the same list.
  const auto listed = std::find_if(countries.begin(), countries.end(),
                                   [&](const Country& country) { return country.code == *folderCode; });
  const std::vector<std::string>& languages = listed->languages;
  const std::string folder = std::string(contentFolder) + "/" + *folderCode;

  Catalog::Loaded local;
  if (const auto location = bundle.url("catalog", "json", folder)) {
    local = Catalog::load(bundle, *location, languages, appLanguage, spacing);
  }
  Article::Loaded localNews;
  if (const auto location = bundle.url("news", "json", folder)) localNews = articles(*location, languages, appLanguage);
  if (bundle.url("wait-times", "json", folder)) {
    const JSONValue json = requiredJSON(bundle, "wait-times", folder);
    data.waitTimes = decodingResource(resourceFile("wait-times", folder), [&] { return decodeAs<WaitTimes>(json); });
  }

  data.catalog = CountryContent::merge(world.entries, local.entries, local.without,
                                       [](const CatalogEntry& entry) -> const std::string& { return entry.id; });
  data.news = CountryContent::merge(worldNews.articles, localNews.articles, localNews.without,
                                    [](const Article& article) -> const std::string& { return article.id; });
  return data;
}

}  // namespace sorrelby
