#include "Sorrelby/theme/CategoryStyles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {
namespace category_styles_test {

using Style = CategoryStyles::Style;

const std::vector<OriginalCategory> healthHomeOther = {
    {"health", "paletteTeal"}, {"home", "paletteOchre"}, {"other", "paletteSlate"}};

// The categories table: record id -> category.
CategoryStyles::Table table(std::vector<std::pair<std::string, Category>> rows) {
  CategoryStyles::Table result;
  for (auto& [rowId, category] : rows) result.set(rowId, Stamped<Category>(category, "2026-01-01T00:00:00Z", "test"));
  return result;
}

Style builtIn(std::string id, std::string color) {
  return Style{id, "[category." + id + "]", std::nullopt, std::move(color), true};
}

class CategoryStylesTest : public ::testing::Test {
  // Texts that echo their keys: "[category.home]", "[types.add]".
  MainBundleScope main_{echoBundle()};
};

TEST_F(CategoryStylesTest, StylesOfTheBuiltInAndTheUsersCategories) {
  const Style health = builtIn("health", "paletteTeal");
  const Style home = builtIn("home", "paletteOchre");
  const Style other = builtIn("other", "paletteSlate");
  struct Case {
    const char* name;
    std::vector<OriginalCategory> originals;
    std::vector<std::pair<std::string, Category>> rows;
    std::vector<Style> all;
  };
  const Case cases[] = {
      {"built-ins alone, in file order", healthHomeOther, {}, {health, home, other}},
      {"a label and colour of the user on home",
       healthHomeOther,
       {{"row", {"home", "Country house", "paletteRose", 5}}},
       {health, {"home", "Country house", "Country house", "paletteRose", true}, other}},
      {"own categories by sort order, the unlabelled one named by types.add",
       healthHomeOther,
       {{"r1", {"bikes", std::nullopt, "paletteBlue", 2}}, {"r2", {"zoo", "Zoo", "paletteGreen", 1}}},
       {health, home, other, {"zoo", "Zoo", "Zoo", "paletteGreen", false},
        {"bikes", "[types.add]", std::nullopt, "paletteBlue", false}}},
      {"an equal sort order by id",
       healthHomeOther,
       {{"r1", {"b", "B", "paletteBlue", 1}}, {"r2", {"a", "A", "paletteBlue", 1}}},
       {health, home, other, {"a", "A", "A", "paletteBlue", false}, {"b", "B", "B", "paletteBlue", false}}},
      {"two records of home: the smaller record id wins",
       healthHomeOther,
       {{"row-b", {"home", "Second", "paletteOlive", 0}}, {"row-a", {"home", "First", "paletteRose", 0}}},
       {health, {"home", "First", "First", "paletteRose", true}, other}},
      {"no built-ins (a missing file): the user's own only",
       {},
       {{"r", {"home", "Home", "paletteBlue", 0}}},
       {{"home", "Home", "Home", "paletteBlue", false}}},
  };
  for (const auto& c : cases) {
    CategoryStyles styles(c.originals);
    styles.update(table(c.rows));
    EXPECT_EQ(styles.all(), c.all) << c.name;
    EXPECT_EQ(styles.originals(), c.originals) << c.name;
    std::vector<std::string> ids;
    for (const Style& style : c.all) ids.push_back(style.id);
    EXPECT_EQ(styles.allIds(), ids) << c.name;
  }
}

TEST_F(CategoryStylesTest, LookupsFallBackToOther) {
  CategoryStyles styles(healthHomeOther);
  styles.update(table({{"r", {"bikes", "Bikes", "paletteBlue", 0}}, {"o", {"other", "Misc", "paletteRose", 0}}}));
  EXPECT_EQ(styles.style("bikes").name, "Bikes");
  EXPECT_EQ(styles.style("nowhere"), (Style{"other", "Misc", "Misc", "paletteRose", true}));
  EXPECT_EQ(styles.style("Bikes").id, "other") << "ids compare exactly";

  const CategoryStyles withoutOther(std::vector<OriginalCategory>{{"health", "paletteTeal"}});
  EXPECT_EQ(withoutOther.style("nowhere"), builtIn("other", "paletteSlate"));

  const struct {
    const char* id;
    std::string_view symbol;
  } symbols[] = {{"papers", "doc.text.fill"}, {"health", "cross.case.fill"}, {"other", "sparkles"},
                 {"bikes", "tag.fill"},       {"nowhere", "sparkles"},      {"", "sparkles"}};
  for (const auto& s : symbols) EXPECT_EQ(styles.symbolName(s.id), s.symbol) << s.id;
  EXPECT_EQ(withoutOther.symbolName("nowhere"), "sparkles");

  EXPECT_EQ(CategoryStyles::builtInName("family"), "[category.family]");
  EXPECT_EQ(CategoryStyles::builtInName("bikes"), "[category.other]");
}

TEST_F(CategoryStylesTest, UpdateTellsOnlyAChange) {
  CategoryStyles styles(healthHomeOther);
  const auto changed = table({{"r", {"home", "Flat", "paletteRose", 0}}});
  EXPECT_TRUE(styles.update(changed));
  EXPECT_FALSE(styles.update(changed));
  // Another stamp alone changes no style.
  EXPECT_FALSE(styles.update(table({{"other-row", {"home", "Flat", "paletteRose", 0}}})));
  // The record removed: the built-in name and colour come back.
  EXPECT_TRUE(styles.update(table({})));
  EXPECT_EQ(styles.style("home"), builtIn("home", "paletteOchre"));
  EXPECT_FALSE(styles.update(table({})));
}

TEST(CategoryStylesFile, ABrokenFileGivesNoBuiltInsSilently) {
  const auto read = [](std::string text) {
    return CategoryStyles::readOriginals(MemoryBundle({{"categories.json", std::move(text)}}));
  };
  EXPECT_EQ(read(R"({"categories": [{"id": "home", "color": "paletteRose"}], "later": 1})"),
            (std::vector<OriginalCategory>{{"home", "paletteRose"}}));
  for (const char* broken : {"", "{", "[]", R"({"categories": {}})", R"({"categories": [{"id": "home"}]})",
                             R"({"categories": [{"id": "home", "color": 3}]})", R"({"cats": []})"}) {
    EXPECT_EQ(read(broken), std::vector<OriginalCategory>{}) << broken;
  }
  EXPECT_EQ(CategoryStyles::readOriginals(MemoryBundle({})), std::vector<OriginalCategory>{});
}

TEST(CategoryStylesFile, TheSharedStylesReadTheMainBundle) {
  const MainBundleScope main(std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"),
                             "en");
  EXPECT_EQ(CategoryStyles::shared().allIds(),
            (std::vector<std::string>{"health", "home", "car", "papers", "family", "other"}));
  EXPECT_EQ(CategoryStyles::shared().style("car").name, "Car");
}

}  // namespace category_styles_test
}  // namespace sorrelby
