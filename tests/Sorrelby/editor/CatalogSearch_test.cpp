// The add sheet's search: words typed find titles by their words' beginnings and
// stems, in every language of the shipped catalogue.

#include "Sorrelby/editor/CatalogSearch.h"

#include <gtest/gtest.h>

#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace catalog_search_test {

TEST(CatalogSearch, TypedWordsFindTitlesByBeginningsAndStems) {
  struct Case {
    const char* typed;
    std::vector<std::string> titles;
    bool found;
  };
  const Case cases[] = {
      {"dentist", {"Dental check-up"}, true},
      {"Dentiste", {"Dental check-up"}, true},
      {"den", {"Dental check-up"}, true},
      {"DÉNTAL", {"Dental check-up"}, true},
      {"check dent", {"Dental check-up"}, true},  // every word, in any order
      {"heck-u", {"Dental check-up"}, true},      // a run of letters inside still finds
      {"dentist eye", {"Dental check-up"}, false},
      {"vaccinations", {"Vaccins de l’animal"}, true},
      {"chaudieres", {"Entretien de la chaudière"}, true},
      {"dentxyz", {"Dental check-up"}, false},
      {"car", {"Carpet cleaning"}, true},
      {"cards", {"Carpet cleaning"}, false},
      {"eyes", {"Eye test"}, true},
      {"   ", {"Eye test"}, false},
      {"dentiste", {"Eye test", "Examen de la vue"}, false},
      {"vue", {"Eye test", "Examen de la vue"}, true},  // a title of another language
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CatalogSearch::matches(c.typed, c.titles), c.found) << c.typed;
  }
}

TEST(CatalogSearch, TheShippedCatalogueHasEveryEntryInBothLanguages) {
  const auto titles = CatalogSearch::titlesInEveryLanguage(*shippedResources(), std::nullopt, {"en", "fr"});
  ASSERT_TRUE(titles.contains("dentist"));
  const std::vector<std::string>& dentist = titles.at("dentist");
  EXPECT_EQ(dentist, (std::vector<std::string>{"Dental check-up", "Contrôle chez le dentiste"}));
  for (const char* typed : {"dentist", "dentiste", "dental", "contrôle dent"}) {
    EXPECT_TRUE(CatalogSearch::matches(typed, dentist)) << typed;
  }
}

}  // namespace catalog_search_test
}  // namespace sorrelby
