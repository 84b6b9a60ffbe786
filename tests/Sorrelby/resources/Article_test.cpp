// Reading article files into articles in the reader's language.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Sorrelby/resources/Article.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace article_test {

const DataText::SpacingTable spacing = {{"fr", NonBreakingSpaces{":;?!\u00BB", "\u00AB"}}};

// One article object with the required keys; `extra` is spliced in as more members.
std::string item(const std::string& id, const std::string& day = "2025-01-10", const std::string& extra = "",
                 const std::string& audience = "{}") {
  return R"({"id":")" + id + R"(","publishedOn":")" + day +
         R"(","category":"health","title":{"fr":"Titre )" + id + R"(","en":"Title )" + id +
         R"("},"summary":{"fr":"Résumé"},"body":{"fr":["Un","Deux"]},"audience":)" + audience + extra + "}";
}

class ArticleTest : public ::testing::Test {
 protected:
  Article::Loaded loadText(const std::string& text, const std::vector<std::string>& countryLanguages = {},
                           std::string_view appLanguage = "en") {
    const QString path = folder.filePath("news.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    return Article::load(path, countryLanguages, appLanguage, spacing);
  }

  static std::vector<std::string> idsOf(const Article::Loaded& loaded) {
    std::vector<std::string> ids;
    for (const auto& a : loaded.articles) ids.push_back(a.id);
    return ids;
  }

  QTemporaryDir folder;
};

TEST_F(ArticleTest, LoadsEveryFieldOfAnArticle) {
  const auto loaded = loadText(R"({"articles":[)" +
                               item("flu", "2025-11-03",
                                    R"(,"keywords":{"en":["flu","winter"]},)"
                                    R"("source":{"publisher":"Santé publique","url":"https://example.org/flu?a=1"},)"
                                    R"("suggestion":"flu-shot","unknown":[1,2])",
                                    R"({"ageMin":65,"requires":["owner"]})") +
                               R"(],"without":["old","old","gone"]})");
  ASSERT_EQ(loaded.articles.size(), 1u);
  const Article& a = loaded.articles[0];
  EXPECT_EQ(a.id, "flu");
  EXPECT_EQ(a.publishedOn, CalendarDate::parsing("2025-11-03"));
  EXPECT_EQ(a.category, "health");
  EXPECT_EQ(a.title, "Title flu");
  EXPECT_EQ(a.summary, "Résumé");
  EXPECT_EQ(a.keywords, (std::vector<std::string>{"flu", "winter"}));
  EXPECT_EQ(a.body, (std::vector<std::string>{"Un", "Deux"}));
  EXPECT_EQ(a.audience.ageMin, 65);
  EXPECT_EQ(a.audience.requirements, std::vector<std::string>{"owner"});
  EXPECT_EQ(a.publisher, "Santé publique");
  ASSERT_TRUE(a.url);
  EXPECT_EQ(a.url->toString().toStdString(), "https://example.org/flu?a=1");
  EXPECT_EQ(a.suggestion, "flu-shot");
  EXPECT_EQ(loaded.without, (std::set<std::string>{"gone", "old"}));
}

TEST_F(ArticleTest, AnArticleWhoseDayDoesNotReadIsLeftOutAndItsNeighboursKeepTheirOrder) {
  const auto loaded = loadText(R"({"articles":[)" + item("c") + "," + item("bad", "2025-02-30") + "," +
                               item("a") + "," + item("short", "2025-1-10") + "," + item("b") + "]}");
  EXPECT_EQ(idsOf(loaded), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_FALSE(Article::fromItem(Article::Item{.publishedOn = "2025-02-30"}, {}, "fr", spacing));
}

TEST_F(ArticleTest, AnyDecodingFaultSpoilsTheWholeFile) {
  const std::string good = item("good");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{"},
      {"two equal keys", R"({"articles":[],"articles":[]})"},
      {"no articles key, though a without", R"({"without":["x"]})"},
      {"articles not an array", R"({"articles":{}})"},
      {"without not texts", R"({"articles":[)" + good + R"(],"without":[1]})"},
      {"source without url", R"({"articles":[)" + good + "," +
                                 item("x", "2025-01-10", R"(,"source":{"publisher":"P"})") + "]}"},
      {"season bound of 29 February",
       R"({"articles":[)" + good + "," + item("x", "2025-01-10", "", R"({"seasonStart":"02-29","seasonEnd":"03-31"})") + "]}"},
      {"missing body", R"({"articles":[{"id":"x","publishedOn":"2025-01-10","category":"c","title":{},"summary":{},"audience":{}}]})"},
      {"null audience", R"({"articles":[{"id":"x","publishedOn":"2025-01-10","category":"c","title":{},"summary":{},"body":{},"audience":null}]})"},
      {"day as a number", R"({"articles":[{"id":"x","publishedOn":20250110,"category":"c","title":{},"summary":{},"body":{},"audience":{}}]})"},
      {"title not per language", R"({"articles":[{"id":"x","publishedOn":"2025-01-10","category":"c","title":"T","summary":{},"body":{},"audience":{}}]})"},
      {"age as text", R"({"articles":[)" + item("x", "2025-01-10", "", R"({"ageMin":"18"})") + "]}"},
  };
  // The same file with a sound source and season loads both articles.
  EXPECT_EQ(loadText(R"({"articles":[)" + good + "," +
                     item("x", "2025-01-10", R"(,"source":{"publisher":"P","url":"u"})",
                          R"({"seasonStart":"02-28","seasonEnd":"03-31"})") +
                     "]}")
                .articles.size(),
            2u);
  for (const auto& c : cases) {
    const auto loaded = loadText(c.text);
    EXPECT_TRUE(loaded.articles.empty()) << c.what;
    EXPECT_TRUE(loaded.without.empty()) << c.what;
  }
  EXPECT_TRUE(Article::load(folder.filePath("missing.json"), {}, "fr", spacing).articles.empty());
  const auto empty = loadText(R"({"articles":[],"without":null})");
  EXPECT_TRUE(empty.articles.empty());
  EXPECT_TRUE(empty.without.empty());
}

TEST_F(ArticleTest, EachTextTakesTheFirstLanguageItHasOfAppCountryThenFrench) {
  const auto withTexts = [](const std::string& texts) {
    return R"({"id":"x","publishedOn":"2025-01-10","category":"c","audience":{},)" + texts + "}";
  };
  const auto one = [&](const std::string& texts, const std::vector<std::string>& country, std::string_view app) {
    return Article::fromItem(decodeAs<Article::Item>(JSONValue::parse(withTexts(texts))), country, app, spacing).value();
  };
  const std::string empty = R"("title":{},"summary":{},"body":{})";

  // French comes last, after the app's and the country's languages.
  EXPECT_EQ(one(R"("title":{"en":"E","fr":"F"},"summary":{},"body":{})", {}, "de").title, "F");
  EXPECT_EQ(one(R"("title":{"en":"E"},"summary":{},"body":{})", {}, "de").title, "");
  EXPECT_EQ(one(R"("title":{"fr":"F","nl":"N"},"summary":{},"body":{})", {"nl", "fr"}, "de").title, "N");
  EXPECT_EQ(one(R"("title":{"fr":"F","nl":"N","de":"D"},"summary":{},"body":{})", {"nl"}, "de").title, "D");

  // Each field on its own: the title in the app's language, the summary in the
  // country's, the body in French, the keywords in none.
  const Article mixed = one(R"("title":{"de":"D","fr":"F"},"summary":{"nl":"N","fr":"F"},)"
                            R"("body":{"fr":["P1","P2"],"en":["E"]},"keywords":{"es":["k"]})",
                            {"nl"}, "de");
  EXPECT_EQ(mixed.title, "D");
  EXPECT_EQ(mixed.summary, "N");
  EXPECT_EQ(mixed.body, (std::vector<std::string>{"P1", "P2"}));
  EXPECT_TRUE(mixed.keywords.empty());
  EXPECT_EQ(one(empty + R"(,"keywords":{"fr":["a"],"nl":["b"]})", {"nl"}, "de").keywords,
            std::vector<std::string>{"b"});

  const Article none = one(empty, {"nl"}, "de");
  EXPECT_EQ(none.title, "");
  EXPECT_EQ(none.summary, "");
  EXPECT_TRUE(none.body.empty());
  EXPECT_TRUE(none.keywords.empty());
}

TEST_F(ArticleTest, FrenchTextsGetNoBreakSpacesAndOthersKeepTheirSpaces) {
  const auto loaded = loadText(
      R"({"articles":[{"id":"x","publishedOn":"2025-01-10","category":"c","audience":{},)"
      R"("title":{"fr":"Prêt ? Partez !","en":"Ready ? Go !"},"summary":{"fr":"« Oui » : non"},)"
      R"("keywords":{"fr":["a ?"]},"body":{"fr":["Quoi ?"]}}]})",
      {}, "fr");
  ASSERT_EQ(loaded.articles.size(), 1u);
  const Article& fr = loaded.articles[0];
  EXPECT_EQ(fr.title, "Prêt\u00A0? Partez\u00A0!");
  EXPECT_EQ(fr.summary, "«\u00A0Oui\u00A0»\u00A0: non");
  EXPECT_EQ(fr.body, std::vector<std::string>{"Quoi\u00A0?"});
  EXPECT_EQ(fr.keywords, std::vector<std::string>{"a ?"});  // keywords stay as written

  EXPECT_EQ(Article::fromItem(decodeAs<Article::Item>(JSONValue::parse(
                                  R"({"id":"x","publishedOn":"2025-01-10","category":"c","audience":{},)"
                                  R"("title":{"fr":"Prêt ? Partez !","en":"Ready ? Go !"},"summary":{},"body":{}})")),
                              {}, "en", spacing)
                ->title,
            "Ready ? Go !");
}

TEST_F(ArticleTest, SourceKeepsItsPublisherWhenTheAddressIsNotAWebAddress) {
  const struct {
    const char* url;
    bool valid;
  } cases[] = {
      {"https://www.example.fr/a/b?c=d#e", true},
      {"http://localhost:8080", true},
      {"mailto:someone@example.org", false},
      {"file:///etc/hosts", false},
      {"www.example.fr", false},
      {"/news/1", false},
      {"https://exa mple.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    Article::Item source{.publishedOn = "2025-01-10", .source = Article::Source{"Publisher", c.url}};
    const Article article = Article::fromItem(source, {}, "fr", spacing).value();
    EXPECT_EQ(article.url.has_value(), c.valid) << c.url;
    EXPECT_EQ(article.publisher, "Publisher") << c.url;
  }
  const Article without = Article::fromItem(Article::Item{.publishedOn = "2025-01-10"}, {}, "fr", spacing).value();
  EXPECT_EQ(without.publisher, std::nullopt);
  EXPECT_EQ(without.url, std::nullopt);
}

TEST_F(ArticleTest, ReasonTextsFollowTheReasonsWithDecimalArguments) {
  Article article;
  article.audience.ageMin = 65;
  article.audience.ageMax = 120;
  article.audience.requirements = {"car", "pets", "owner", "children"};
  article.audience.seasonStart = MonthDay::fromMonthDay(12, 1);
  const auto format = [](std::string_view key, const std::vector<std::string>& arguments) {
    std::string text(key);
    for (const auto& argument : arguments) text += "|" + argument;
    return text;
  };
  EXPECT_EQ(article.reasonTexts(format),
            (std::vector<std::string>{"news.whyAgeRange|65|120", "news.whyCar", "news.whyOwner", "news.whyChildren",
                                      "news.whySeason"}));
  article.audience = Audience();
  article.audience.ageMin = 7;
  EXPECT_EQ(article.reasonTexts(format), std::vector<std::string>{"news.whyAgeMin|7"});
  article.audience = Audience();
  EXPECT_TRUE(article.reasonTexts(format).empty());
}

}  // namespace article_test
}  // namespace sorrelby
