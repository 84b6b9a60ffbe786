#include "Sorrelby/editor/CatalogSearch.h"

#include <algorithm>
#include <array>

#include "Sorrelby/resources/CountryData.h"
#include "core/text/Text.h"

namespace sorrelby::CatalogSearch {
namespace {

// Endings taken off, longest first; a stem keeps at least this many bytes.
constexpr std::size_t shortestStem = 3;
constexpr std::array<std::string_view, 30> endings = {
    "iennes", "iques", "ienne", "istes", "aires", "ation", "ings", "iens", "ique", "iste", "ists", "aire",
    "ical", "ions", "ales", "eurs", "ien", "ist", "ing", "ics", "ion", "eur", "ers", "als", "al", "ic",
    "er", "es", "s", "e"};

bool isWordByte(unsigned char c) {
  // Letters and digits; bytes of other scripts' letters count as letters.
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
}

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// One typed word against the words of the titles.
bool wordMatches(const std::string& typed, const std::vector<std::string>& titleWords) {
  const std::string typedStem = stem(typed);
  return std::any_of(titleWords.begin(), titleWords.end(), [&](const std::string& word) {
    if (startsWith(word, typed)) return true;
    const std::string wordStem = stem(word);
    if (typedStem.size() >= shortestStem && startsWith(wordStem, typedStem)) return true;
    return wordStem.size() >= shortestStem && startsWith(typedStem, wordStem) && typed.size() > typedStem.size();
  });
}

}  // namespace

std::vector<std::string> words(std::string_view text) {
  const std::string folded = Text::folded(text);
  std::vector<std::string> result;
  std::string word;
  for (const char c : folded) {
    if (isWordByte(static_cast<unsigned char>(c))) {
      word.push_back(c);
    } else if (!word.empty()) {
      result.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) result.push_back(std::move(word));
  return result;
}

std::string stem(std::string_view word) {
  for (const std::string_view ending : endings) {
    if (word.size() >= ending.size() + shortestStem && word.ends_with(ending)) {
      return std::string(word.substr(0, word.size() - ending.size()));
    }
  }
  return std::string(word);
}

bool matches(std::string_view typed, const std::vector<std::string>& titles) {
  const std::string folded = Text::folded(Text::trimmedOfSpaces(std::string(typed)));
  if (folded.empty()) return false;
  for (const std::string& title : titles) {
    if (Text::folded(title).find(folded) != std::string::npos) return true;
  }
  const std::vector<std::string> typedWords = words(folded);
  if (typedWords.empty()) return false;
  std::vector<std::string> titleWords;
  for (const std::string& title : titles) {
    for (std::string& word : words(title)) titleWords.push_back(std::move(word));
  }
  return std::all_of(typedWords.begin(), typedWords.end(),
                     [&](const std::string& word) { return wordMatches(word, titleWords); });
}

Titles titlesInEveryLanguage(const ResourceBundle& bundle, const std::optional<std::string>& country,
                             const std::vector<std::string>& languages) {
  Titles titles;
  for (const std::string& language : languages) {
    try {
      const CountryData content = CountryData::load(country, bundle, CountryData::readCountries(bundle), language);
      for (const CatalogEntry& entry : content.catalog) {
        std::vector<std::string>& known = titles[entry.id];
        if (!entry.title.empty() && std::find(known.begin(), known.end(), entry.title) == known.end()) {
          known.push_back(entry.title);
        }
      }
    } catch (const std::exception&) {
      // The shown catalogue is read elsewhere, where a fault is told; search keeps
      // the titles of the other languages.
    }
  }
  return titles;
}

}  // namespace sorrelby::CatalogSearch
