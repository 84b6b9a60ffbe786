#pragma once
// How the add sheet's search field finds catalogue entries: by words, not only by a
// run of letters. Every word typed must begin a word of one of the entry's titles (in
// any of the program's languages), or share its stem with one: "den" finds "Dental
// check-up", and so do "dentist" (stem "dent") and the French "dentiste". Words are
// compared folded (case and accents aside). The stemming is light and the same for
// English and French: a few common endings ("-s", "-al", "-iste", "-aire"...) are
// taken off while at least three letters stay.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

class ResourceBundle;

namespace CatalogSearch {

// The folded words of a text, split at spaces, punctuation and dashes.
std::vector<std::string> words(std::string_view text);
// The stem of a folded word.
std::string stem(std::string_view word);
// Whether the typed text finds a thing titled by one of `titles`: the folded text
// runs inside one of them, or each of its words begins a word of one or shares its
// stem. A blank text finds nothing.
bool matches(std::string_view typed, const std::vector<std::string>& titles);

// The titles of each catalogue entry in every language, by entry id: the entries of
// the world file and of the country (a country code, none for the world alone).
using Titles = std::map<std::string, std::vector<std::string>>;
Titles titlesInEveryLanguage(const ResourceBundle& bundle, const std::optional<std::string>& country,
                             const std::vector<std::string>& languages);

}  // namespace CatalogSearch
}  // namespace sorrelby
