#include "Sorrelby/resources/CountryData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/Sorrelby/resources/ResourceFixtures.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace country_data_test {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// A catalogue file: entries "id" or "id=title" (the title in French and English),
// then the file's "without" ids.
std::string catalog(const std::vector<std::string>& entries, const std::vector<std::string>& without = {}) {
  JSONValue::Array array;
  for (const auto& text : entries) {
    const auto equals = text.find('=');
    const std::string id = text.substr(0, equals);
    const std::string title = equals == std::string::npos ? id : text.substr(equals + 1);
    array.push_back(JSONValue::parse(R"({"id": ")" + id + R"(", "title": {"fr": ")" + title + R"(", "en": ")" + title +
                                     R"("}, "category": "home", "rule": {"schedule": {"type": "once"}, "mode": "task"}})"));
  }
  JSONObject file;
  file.set("entries", JSONValue(std::move(array)));
  if (!without.empty()) {
    JSONValue::Array ids;
    for (const auto& id : without) ids.emplace_back(id);
    file.set("without", JSONValue(std::move(ids)));
  }
  return JSONValue(std::move(file)).canonical();
}

// A news file with articles "id" or "id=title".
std::string news(const std::vector<std::string>& articles, const std::vector<std::string>& without = {}) {
  std::string text = R"({"articles": [)";
  for (std::size_t i = 0; i < articles.size(); ++i) {
    const auto equals = articles[i].find('=');
    const std::string id = articles[i].substr(0, equals);
    const std::string title = equals == std::string::npos ? id : articles[i].substr(equals + 1);
    text += std::string(i ? "," : "") + R"({"id": ")" + id + R"(", "publishedOn": "2026-01-05", "category": "home",
        "title": {"fr": ")" + title + R"("}, "summary": {"fr": "s"}, "body": {"fr": ["b"]}, "audience": {}})";
  }
  text += "]";
  if (!without.empty()) text += R"(, "without": [")" + without.front() + R"("])";
  return text + "}";
}

const std::string waits = R"({"country": "fr", "default": {"dentist": {"days": 30}}, "zones": []})";

// The content files in a folder of their own, read through a folder bundle.
class Content {
 public:
  explicit Content(const Files& files) {
    for (const auto& [path, text] : files) {
      fs::create_directories((folder_.path() / path).parent_path());
      std::ofstream(folder_.path() / path) << text;
    }
  }
  CountryData load(const std::optional<std::string>& code, const std::vector<CountryData::Country>& countries,
                   std::string_view appLanguage = "en") const {
    return CountryData::load(code, FolderBundle(folder_.path()), countries, appLanguage);
  }

 private:
  TempFolder folder_;
};

const std::vector<CountryData::Country> frAndBe = {{"fr", {"fr"}}, {"be", {"fr"}}};

std::vector<std::string> ids(const std::vector<CatalogEntry>& entries) {
  std::vector<std::string> result;
  for (const auto& entry : entries) result.push_back(entry.id + "=" + entry.title);
  return result;
}

std::vector<std::string> ids(const std::vector<Article>& articles) {
  std::vector<std::string> result;
  for (const auto& article : articles) result.push_back(article.id + "=" + article.title);
  return result;
}

TEST(CountryData, WhichCountryServesTheCode) {
  const Content content({
      {"content/world/catalog.json", catalog({"a", "b", "c"}, {"a"})},
      {"content/world/news.json", news({"n1", "n2"})},
      {"content/fr/catalog.json", catalog({"b=b2", "d"}, {"c"})},
      {"content/fr/news.json", news({"n2=n2b", "n3"})},
      {"content/fr/wait-times.json", waits},
  });
  const std::vector<std::string> worldCatalog = {"a=a", "b=b", "c=c"};
  const std::vector<std::string> frCatalog = {"a=a", "b=b2", "d=d"};
  const struct {
    std::optional<std::string> code;
    std::vector<CountryData::Country> countries;
    bool french;
  } cases[] = {
      {"FR", frAndBe, true},
      {"fr", frAndBe, true},
      // The list's codes are lower case; an upper-case one matches no code at all.
      {"fr", {{"FR", {"fr"}}}, false},
      {"FR", {{"FR", {"fr"}}}, false},
      {std::nullopt, frAndBe, false},
      {"zz", frAndBe, false},
      // Listed, without a folder of its own.
      {"be", frAndBe, false},
      // A code names a folder only once it is one of the list's.
      {"../fr", frAndBe, false},
      {"fr/x", frAndBe, false},
      {"", frAndBe, false},
  };
  for (const auto& c : cases) {
    const CountryData data = content.load(c.code, c.countries);
    const std::string name = c.code.value_or("(none)");
    EXPECT_EQ(data.country, c.code) << name;
    if (c.french) {
      EXPECT_EQ(ids(data.catalog), frCatalog) << name;
      EXPECT_EQ(ids(data.news), (std::vector<std::string>{"n1=n1", "n2=n2b", "n3=n3"})) << name;
      ASSERT_TRUE(data.waitTimes) << name;
      EXPECT_EQ(data.waitTimes->waitDays("dentist", std::nullopt), 30) << name;
    } else {
      // The world file's own "without" never counts.
      EXPECT_EQ(ids(data.catalog), worldCatalog) << name;
      EXPECT_EQ(ids(data.news), (std::vector<std::string>{"n1=n1", "n2=n2"})) << name;
      EXPECT_EQ(data.waitTimes, std::nullopt) << name;
    }
  }
}

TEST(CountryData, HowACountryFileIsLaidOverTheWorld) {
  const Files world = {{"content/world/catalog.json", catalog({"a", "b"})},
                       {"content/world/news.json", news({"n1"})}};
  const struct {
    const char* name;
    Files country;
    std::vector<std::string> catalog;
    std::vector<std::string> news;
    bool waits;
  } cases[] = {
      {"removed and given again: at the end", {{"content/fr/catalog.json", catalog({"a=a2"}, {"a"})}}, {"b=b", "a=a2"},
       {"n1=n1"}, false},
      {"a country catalogue that does not read: the world's, the news and waits still read",
       {{"content/fr/catalog.json", R"({"entries": [{"id": "x"}]})"},
        {"content/fr/news.json", news({"n2"})},
        {"content/fr/wait-times.json", waits}},
       {"a=a", "b=b"}, {"n1=n1", "n2=n2"}, true},
      {"a country news file that does not read counts as none",
       {{"content/fr/news.json", "["}, {"content/fr/catalog.json", catalog({"c"})}}, {"a=a", "b=b", "c=c"}, {"n1=n1"},
       false},
  };
  for (const auto& c : cases) {
    Files files = world;
    files.insert(c.country.begin(), c.country.end());
    const CountryData data = Content(files).load("fr", frAndBe);
    EXPECT_EQ(ids(data.catalog), c.catalog) << c.name;
    EXPECT_EQ(ids(data.news), c.news) << c.name;
    EXPECT_EQ(data.waitTimes.has_value(), c.waits) << c.name;
  }

  // A world catalogue that is there but does not read is empty: the country's entries alone.
  const CountryData brokenWorld = Content({{"content/world/catalog.json", "{"},
                                           {"content/world/news.json", news({"n1"})},
                                           {"content/fr/catalog.json", catalog({"c"})}})
                                      .load("fr", frAndBe);
  EXPECT_EQ(ids(brokenWorld.catalog), (std::vector<std::string>{"c=c"}));
}

TEST(CountryData, CountryTitlesTryTheCountrysLanguagesBeforeFrench) {
  const std::string twoLanguages = R"({"entries": [{"id": "ID", "title": {"de": "ID-de", "fr": "ID-fr"},
      "category": "home", "rule": {"schedule": {"type": "once"}, "mode": "task"}}]})";
  const auto entry = [&](std::string_view id) {
    std::string text = twoLanguages;
    for (std::size_t at; (at = text.find("ID")) != std::string::npos;) text.replace(at, 2, id);
    return text;
  };
  const Content content({{"content/world/catalog.json", entry("w")},
                         {"content/world/news.json", news({})},
                         {"content/ch/catalog.json", entry("c")}});
  const CountryData swiss = content.load("ch", {{"ch", {"de", "fr"}}}, "en");
  EXPECT_EQ(ids(swiss.catalog), (std::vector<std::string>{"w=w-fr", "c=c-de"}));
  EXPECT_EQ(ids(content.load("ch", {{"ch", {"de", "fr"}}}, "fr").catalog), (std::vector<std::string>{"w=w-fr", "c=c-fr"}));
}

TEST(CountryData, FaultsOfTheBuild) {
  const Files complete = {{"content/world/catalog.json", catalog({"a"})},
                          {"content/world/news.json", news({"n1"})},
                          {"content/fr/wait-times.json", waits}};
  const struct {
    const char* path;
    std::optional<std::string> text;
    const char* file;
  } cases[] = {
      {"content/world/catalog.json", std::nullopt, "content/world/catalog.json"},
      {"content/world/news.json", std::nullopt, "content/world/news.json"},
      {"content/fr/wait-times.json", R"({"country": "fr", "default": {}})", "content/fr/wait-times.json"},
      {"content/fr/wait-times.json", "{", "content/fr/wait-times.json"},
  };
  for (const auto& c : cases) {
    Files files = complete;
    if (c.text) {
      files[c.path] = *c.text;
    } else {
      files.erase(c.path);
    }
    try {
      Content(files).load("fr", frAndBe);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const ResourceFault& fault) {
      EXPECT_EQ(fault.file(), c.file);
    }
  }
  // Without a country, its waits are never read.
  Files brokenWaits = complete;
  brokenWaits["content/fr/wait-times.json"] = "{";
  EXPECT_EQ(Content(brokenWaits).load("be", frAndBe).waitTimes, std::nullopt);
}

TEST(CountryData, TheCountriesList) {
  const std::string file = R"({"countries": [{"code": "fr", "languages": ["fr"]}, {"code": "ca", "languages": ["en", "fr"]}],
                               "later": 1})";
  EXPECT_EQ(CountryData::readCountries(*bundleWith("content/countries.json", file)),
            (std::vector<CountryData::Country>{{"fr", {"fr"}}, {"ca", {"en", "fr"}}}));
  const Refusal cases[] = {
      {"countries", std::nullopt, "countries"},
      {"countries", R"([{"code": "fr"}])", "languages"},
      {"countries", R"([{"code": 1, "languages": []}])", "code"},
  };
  expectRefusals("content/countries.json", file, cases,
                 [](const ResourceBundle& bundle) { CountryData::readCountries(bundle); });
  EXPECT_THROW(CountryData::readCountries(MemoryBundle({})), ResourceFault);
}

TEST(CountryDataDeathTest, TheSharedListStopsOnAFaultOfTheBuild) {
  EXPECT_EXIT(
      {
        // The diagnostic line goes to standard output; the death test reads standard error.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const MainBundleScope main(std::make_shared<MemoryBundle>(Files{}));
        CountryData::countryCodes();
      },
      ::testing::KilledBySignal(SIGABRT), "CountryData: content/countries.json: missing, the program cannot run");
}

}  // namespace country_data_test
}  // namespace sorrelby
