#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/state/Categories.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace categories_test {

const std::vector<OriginalCategory> originals{{"health", "paletteTeal"}, {"other", "paletteSlate"}};

TEST(Categories, MergedListsBuiltInThenOwnCategories) {
  EXPECT_TRUE(Categories::merged({}, {}).empty());
  EXPECT_EQ(Categories::merged(originals, {}),
            (std::vector<CategoryLine>{{"health", std::nullopt, "paletteTeal", true},
                                       {"other", std::nullopt, "paletteSlate", true}}));

  const std::vector<Category> records{{"health", "Doctor", "paletteRose", 5},
                                      {"garden", "Garden", "paletteGreen", 2},
                                      {"bike", "Bike", "paletteBlue", 2}};
  EXPECT_EQ(Categories::merged(originals, records),
            (std::vector<CategoryLine>{{"health", "Doctor", "paletteRose", true},
                                       {"other", std::nullopt, "paletteSlate", true},
                                       {"bike", "Bike", "paletteBlue", false},
                                       {"garden", "Garden", "paletteGreen", false}}));

  auto withFirst = records;
  withFirst.push_back({"cars", std::nullopt, "paletteRed", 1});
  EXPECT_EQ(Categories::merged(originals, withFirst)[2].id, "cars");
}

TEST(Categories, RecordOfABuiltInCategory) {
  // A record without a label keeps the line unlabelled but sets its colour.
  EXPECT_EQ(Categories::merged(originals, {{"health", std::nullopt, "paletteRose", 0}})[0],
            (CategoryLine{"health", std::nullopt, "paletteRose", true}));
  // Its sort order never moves the built-in line; where records share an id the first counts.
  const auto lines = Categories::merged(originals, {{"other", "Misc", "paletteRed", -9}, {"other", "Later", "paletteBlue", 0}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], (CategoryLine{"other", "Misc", "paletteRed", true}));
  // A built-in id listed twice gives two lines.
  EXPECT_EQ(Categories::merged({{"a", "c1"}, {"a", "c1"}}, {}).size(), 2u);
}

TEST(Categories, OwnCategoriesSortByOrderThenIdInTextOrder) {
  const auto lines = Categories::merged({}, {{"\u00E9t\u00E9", std::nullopt, "c", 0},
                                             {"zoo", std::nullopt, "c", 0},
                                             {"Zed", std::nullopt, "c", 0},
                                             {"late", std::nullopt, "c", 3},
                                             {"early", std::nullopt, "c", -3}});
  std::vector<std::string> ids;
  for (const auto& line : lines) ids.push_back(line.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"early", "Zed", "zoo", "\u00E9t\u00E9", "late"}));
}

TEST(Categories, Saving) {
  struct Row {
    const char* name;
    std::vector<Category> edited;
    std::set<std::string> removed;
    std::vector<Category> upserts;
    std::vector<std::string> removals;
  };
  const Category garden{"garden", "Garden", "paletteGreen", 0};
  const Row rows[] = {
      {"back to the built-in look; removing a built-in is ignored",
       {{"health", std::nullopt, "paletteTeal", 0}, garden}, {"bike", "other"}, {garden}, {"health", "bike"}},
      {"another colour is kept", {{"health", std::nullopt, "paletteRose", 0}}, {},
       {{"health", std::nullopt, "paletteRose", 0}}, {}},
      {"a label is kept", {{"health", "Doctor", "paletteTeal", 0}}, {}, {{"health", "Doctor", "paletteTeal", 0}}, {}},
      {"removed ids in text order", {}, {"zeta", "alpha", "mid"}, {}, {"alpha", "mid", "zeta"}},
      {"an own category is never redundant", {{"bike", std::nullopt, "paletteTeal", 0}}, {},
       {{"bike", std::nullopt, "paletteTeal", 0}}, {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Categories::saving(row.edited, row.removed, originals), (CategorySaving{row.upserts, row.removals}))
        << row.name;
  }
}

TEST(Categories, Filters) {
  using Set = Categories::FilterSet;
  EXPECT_EQ(Categories::toggled({}, std::nullopt), Set{});
  EXPECT_EQ(Categories::toggled({"a", "b"}, std::nullopt), Set{});
  EXPECT_EQ(Categories::toggled({"a"}, "a"), Set{});
  EXPECT_EQ(Categories::toggled({"a"}, "b"), (Set{"a", "b"}));

  EXPECT_TRUE(Categories::shows("any", {}));
  EXPECT_FALSE(Categories::shows("a", {"b"}));
  EXPECT_TRUE(Categories::shows("a", {"a", "b"}));

  EXPECT_EQ(Categories::ownCategory({"a"}), "a");
  EXPECT_EQ(Categories::ownCategory({}), std::nullopt);
  EXPECT_EQ(Categories::ownCategory({"a", "b"}), std::nullopt);

  EXPECT_EQ(Categories::filters({"a", "b", "c", "a"}, {"a", "c"}), (std::vector<std::string>{"a", "c", "a"}));
  EXPECT_TRUE(Categories::filters({"a", "b"}, {}).empty());
}

TEST(Categories, Resolved) {
  EXPECT_EQ(Categories::resolved("health", {}), "other");
  const std::vector<CategoryLine> lines{{"health", std::nullopt, "paletteTeal", true}, {"bike", "Bike", "paletteBlue", false}};
  EXPECT_EQ(Categories::resolved("bike", lines), "bike");
  EXPECT_EQ(Categories::resolved("gone", lines), "other");
}

TEST(Categories, JSONForms) {
  EXPECT_EQ(toJSON(OriginalCategory{"health", "paletteTeal"}),
            JSONValue(JSONObject{{"id", JSONValue("health")}, {"color", JSONValue("paletteTeal")}}));
  EXPECT_THROW(decodeAs<OriginalCategory>(JSONValue(JSONObject{{"id", JSONValue("health")}})), DecodingError);

  const CategoryLine unlabelled{"other", std::nullopt, "paletteSlate", true};
  const JSONValue json = toJSON(unlabelled);
  EXPECT_FALSE(json.asObject().contains("label"));
  EXPECT_EQ(decodeAs<CategoryLine>(json), unlabelled);
  const CategoryLine labelled{"bike", "Bike", "paletteBlue", false};
  EXPECT_EQ(decodeAs<CategoryLine>(toJSON(labelled)), labelled);

  JSONObject withNull = json.asObject();
  withNull.set("label", JSONValue(nullptr));
  EXPECT_EQ(decodeAs<CategoryLine>(JSONValue(withNull)), unlabelled);
  JSONObject withoutFlag = json.asObject();
  withoutFlag.erase("isOriginal");
  EXPECT_THROW(decodeAs<CategoryLine>(JSONValue(withoutFlag)), DecodingError);
}

}  // namespace categories_test
}  // namespace sorrelby
