// The news files that ship with the program: one faulty article would empty its whole
// file, and an id holding a comma could never be marked read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Sorrelby/resources/Article.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace news_files_test {

namespace fs = std::filesystem;

const fs::path contentFolder = fs::path(SORRELBY_SOURCE_DIR) / "resources" / "content";

std::vector<fs::path> newsFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(contentFolder)) {
    if (fs::exists(entry.path() / "news.json")) files.push_back(entry.path() / "news.json");
  }
  std::sort(files.begin(), files.end());
  return files;
}

JSONValue readJSON(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return JSONValue::parse(text.str());
}

TEST(NewsFilesTest, EveryShippedArticleLoadsWithAUsableId) {
  const auto files = newsFiles();
  ASSERT_TRUE(std::find(files.begin(), files.end(), contentFolder / "world" / "news.json") != files.end());
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    const JSONValue raw = readJSON(path);
    const std::size_t written = raw.asObject().find("articles")->asArray().size();
    const auto loaded = Article::load(QString::fromStdString(path.string()), {}, "en", {});
    EXPECT_GT(written, 0u);
    EXPECT_EQ(loaded.articles.size(), written);

    std::set<std::string> ids;
    for (const auto& article : loaded.articles) {
      EXPECT_TRUE(ids.insert(article.id).second) << article.id << " twice";
      EXPECT_FALSE(article.id.empty());
      EXPECT_EQ(article.id.find(','), std::string::npos) << article.id;
      EXPECT_EQ(article.url.has_value(), article.publisher.has_value()) << article.id << ": its source's address";
    }
  }
}

TEST(NewsFilesTest, EveryTextIsInFrenchAndEnglish) {
  for (const auto& path : newsFiles()) {
    for (const auto& item : decodeAs<Article::File>(readJSON(path)).articles) {
      SCOPED_TRACE(path.string() + ": " + item.id);
      for (const char* language : {"fr", "en"}) {
        EXPECT_TRUE(item.title.contains(language)) << language;
        EXPECT_TRUE(item.summary.contains(language)) << language;
        EXPECT_TRUE(item.body.contains(language)) << language;
        if (item.keywords) {
          EXPECT_TRUE(item.keywords->contains(language)) << language;
        }
      }
    }
  }
}

TEST(NewsFilesTest, CountryFilesRemoveOnlyWorldArticles) {
  const auto world = Article::load(QString::fromStdString((contentFolder / "world" / "news.json").string()), {}, "fr", {});
  EXPECT_TRUE(world.without.empty()) << "a world file's \"without\" is never applied";
  std::set<std::string> worldIds;
  for (const auto& article : world.articles) worldIds.insert(article.id);
  for (const auto& path : newsFiles()) {
    for (const auto& id : Article::load(QString::fromStdString(path.string()), {}, "fr", {}).without) {
      EXPECT_TRUE(worldIds.contains(id)) << path.string() << " removes " << id << ", which the world file lacks";
    }
  }
}

}  // namespace news_files_test
}  // namespace sorrelby
