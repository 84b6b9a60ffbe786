// The country folder of a reader, the notice about it, and a country list laid over the world's.

#include <gtest/gtest.h>

#include "core/news/CountryContent.h"

namespace sorrelby {
namespace country_content_test {

using CountryContent::Notice;

TEST(CountryContentTest, FolderCodeAndNoticeOfAProfileCountry) {
  const std::vector<std::string> known = {"fr", "be"};
  const struct {
    std::optional<std::string_view> code;
    std::optional<std::string> folder;
    Notice notice;
  } cases[] = {
      {"FR", "fr", Notice::none()},
      {"Fr", "fr", Notice::none()},
      {"BE", "be", Notice::none()},
      {"DE", std::nullopt, Notice::noData("DE")},
      {"de", std::nullopt, Notice::noData("de")},
      {"", std::nullopt, Notice::noData("")},
      {std::nullopt, std::nullopt, Notice::chooseCountry()},
  };
  for (const auto& c : cases) {
    const std::string what(c.code.value_or("(none)"));
    EXPECT_EQ(CountryContent::knownCountry(c.code, known), c.folder) << what;
    EXPECT_EQ(CountryContent::notice(c.code, known), c.notice) << what;
  }
  EXPECT_EQ(CountryContent::notice("DE", known).country(), "DE");
  EXPECT_EQ(CountryContent::knownCountry("FR", {}), std::nullopt);
}

struct Entry {
  std::string key;
  std::string version;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> merged(const std::vector<Entry>& base, const std::vector<Entry>& overrides,
                          const std::set<std::string>& without) {
  return CountryContent::merge(base, overrides, without, [](const Entry& e) { return e.key; });
}

TEST(CountryContentTest, MergeReplacesInPlaceRemovesAndAppends) {
  const std::vector<Entry> world = {{"A", "world"}, {"B", "world"}, {"C", "world"}};
  EXPECT_EQ(merged(world, {{"B", "second"}, {"D", "country"}, {"B", "third"}}, {"C"}),
            (std::vector<Entry>{{"A", "world"}, {"B", "second"}, {"D", "country"}}));
  // A removed key comes back at the end when the country list holds it.
  EXPECT_EQ(merged({{"A", "world"}, {"C", "world"}}, {{"C", "country"}}, {"C"}),
            (std::vector<Entry>{{"A", "world"}, {"C", "country"}}));
  EXPECT_EQ(merged(world, {}, {}), world);
  EXPECT_EQ(merged({}, {{"X", "1"}, {"X", "2"}, {"A", "3"}}, {"A"}),
            (std::vector<Entry>{{"X", "1"}, {"X", "2"}, {"A", "3"}}));
  // Both places of a repeated base key carry the override; a repeated new key is appended twice.
  EXPECT_EQ(merged({{"A", "w1"}, {"B", "w"}, {"A", "w2"}}, {{"A", "c"}, {"N", "1"}, {"N", "2"}}, {}),
            (std::vector<Entry>{{"A", "c"}, {"B", "w"}, {"A", "c"}, {"N", "1"}, {"N", "2"}}));
}

}  // namespace country_content_test
}  // namespace sorrelby
