// Which sheet the main window shows, and which stale fields it clears.

#include <gtest/gtest.h>

#include "Sorrelby/shell/SheetChoice.h"

namespace sorrelby {
namespace sheet_choice_test {

TEST(SheetChoice, OneSheetFromTheFields) {
  struct Case {
    const char* name;
    SheetFields fields;
    SheetChoice expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"detail", {.hasSelection = true, .isSelectionListed = true}, {.sheet = RootSheet::detail}},
      {"adding", {.isAdding = true}, {.sheet = RootSheet::adding}},
      {"event", {.hasEventSheet = true}, {.sheet = RootSheet::event}},
      {"article", {.hasArticleId = true, .isArticleKnown = true}, {.sheet = RootSheet::article}},
      {"contact", {.hasContactSheet = true}, {.sheet = RootSheet::contact}},
      {"group", {.hasGroupSheet = true}, {.sheet = RootSheet::group}},
      // Two at once: the first of the order.
      {"detail before adding",
       {.hasSelection = true, .isSelectionListed = true, .isAdding = true},
       {.sheet = RootSheet::detail}},
      {"event before contact", {.hasEventSheet = true, .hasContactSheet = true}, {.sheet = RootSheet::event}},
      {"article before group",
       {.hasArticleId = true, .isArticleKnown = true, .hasGroupSheet = true},
       {.sheet = RootSheet::article}},
      // An id that names nothing shows nothing and is cleared; the next field shows.
      {"unlisted thing", {.hasSelection = true}, {.clearsSelection = true}},
      {"unlisted thing over adding",
       {.hasSelection = true, .isAdding = true},
       {.sheet = RootSheet::adding, .clearsSelection = true}},
      {"unknown article", {.hasArticleId = true}, {.clearsArticle = true}},
      {"unknown article over a group",
       {.hasArticleId = true, .hasGroupSheet = true},
       {.sheet = RootSheet::group, .clearsArticle = true}},
  };
  for (const Case& c : cases) EXPECT_EQ(SheetChoice::choose(c.fields), c.expected) << c.name;
}

TEST(SheetChoice, FindsTheFirstArticleWithTheId) {
  std::vector<Article> news(3);
  news[0].id = "a";
  news[1].id = "b";
  news[1].title = "first b";
  news[2].id = "b";
  EXPECT_EQ(SheetChoice::findArticle(news, "b"), &news[1]);
  EXPECT_EQ(SheetChoice::findArticle(news, "c"), nullptr);
  EXPECT_EQ(SheetChoice::findArticle(news, std::nullopt), nullptr);
  EXPECT_EQ(SheetChoice::findArticle({}, "a"), nullptr);
}

}  // namespace sheet_choice_test
}  // namespace sorrelby
