#pragma once
// What the program offers the reader's country: the catalogue, the news and the typical
// waits for appointments. Under "content/": the countries list "countries.json", the
// folder "world" with what holds everywhere (a catalogue and news, both required) and
// one folder per listed country, named by its code, with its own catalogue, news and
// waits, each optional. A country's catalogue and news are laid over the world's.
//
// countries.json: {"countries": [{"code": lower-case code, "languages": [language]}]},
// the languages in which the country's content is written, most preferred first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/resources/Article.h"
#include "Sorrelby/resources/Catalog.h"
#include "core/engine/WaitTimes.h"

namespace sorrelby {

class JSONValue;
class ResourceBundle;

struct CountryData {
  struct Country {
    std::string code;
    std::vector<std::string> languages;
    friend bool operator==(const Country&, const Country&) = default;
  };

  // The code as asked (not lower-cased), kept also when no country has it: the model
  // loads again when the reader's country differs from it.
  std::optional<std::string> country;
  // The world's entries with the country's laid over them.
  std::vector<CatalogEntry> catalog;
  std::vector<Article> news;
  // The country's waits; none without a country or without its file.
  std::optional<WaitTimes> waitTimes;

  // The countries list of the bundle, in file order. Throws ResourceFault when it is
  // missing, unreadable or not of its form.
  static std::vector<Country> readCountries(const ResourceBundle& bundle);
  // The countries list of the main bundle, read once; a fault stops the program.
  static const std::vector<Country>& countries();
  // Their codes, in order.
  static std::vector<std::string> countryCodes();

  // The content of the country `code` names, from `bundle`, with the countries list of
  // the main bundle and the language the program runs in; a missing world file, or a
  // country's waits file that is there but does not read, stops the program.
  static CountryData load(const std::optional<std::string>& code, const ResourceBundle& bundle);
  // The same with the countries list and the interface language given. The code counts
  // only when, lower-cased, it is one of the list's codes: only then is a folder named
  // after it. Without a country: the world's catalogue and news, no waits. Throws
  // ResourceFault for a missing world catalogue or news file, and for a country's waits
  // file that is there but does not read. A country's catalogue or news file that does
  // not read counts as none, and so does a world file that is there but does not read.
  static CountryData load(const std::optional<std::string>& code, const ResourceBundle& bundle,
                          const std::vector<Country>& countries, std::string_view appLanguage);

  friend bool operator==(const CountryData&, const CountryData&) = default;
};

void fromJSON(const JSONValue& json, CountryData::Country& out);

}  // namespace sorrelby
