#include <gtest/gtest.h>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/QtResourceBundle.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "core/values/JSONValue.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace resource_bundle_test {

// The same folder read through the file system and through Qt's file access (as
// the program reads the resources compiled into it).
template <class Bundle>
class FolderBundleTest : public ::testing::Test {
 protected:
  static Bundle bundleAt(const std::filesystem::path& root) {
    if constexpr (std::is_same_v<Bundle, QtResourceBundle>) {
      return Bundle(QString::fromStdString(root.string()));
    } else {
      return Bundle(root);
    }
  }

  void SetUp() override {
    std::filesystem::create_directories(root() / "strings");
    std::filesystem::create_directories(root() / "content" / "fr");
    writeFile(root() / "strings" / "fr.json", R"({"edit.menu": "Modifier"})");
    writeFile(root() / "strings" / "en.json", R"({"edit.menu": "Edit"})");
    writeFile(root() / "strings" / "notes.txt", "not a table");
    writeFile(root() / "content" / "fr" / "catalog.json", "[1]");
    writeFile(root() / "top.json", "{}");
    writeFile(folder_.path() / "outside.json", "secret");
  }
  std::filesystem::path root() const { return folder_.path() / "resources"; }

  TempFolder folder_;
};

using BundleKinds = ::testing::Types<FolderBundle, QtResourceBundle>;
TYPED_TEST_SUITE(FolderBundleTest, BundleKinds);

TYPED_TEST(FolderBundleTest, FindsAndReadsResourcesInsideItsRoot) {
  const auto bundle = this->bundleAt(this->root());
  EXPECT_EQ(bundle.url("catalog", "json", "content/fr"), (this->root() / "content/fr/catalog.json").string());
  EXPECT_EQ(bundle.contents("catalog", "json", "content/fr"), "[1]");
  EXPECT_EQ(bundle.contents("top", "json"), "{}");
  EXPECT_EQ(bundle.url("catalog", "json", "content/de"), std::nullopt);
  EXPECT_EQ(bundle.url("fr", "json", "content"), std::nullopt);  // a folder is no resource
  EXPECT_EQ(bundle.contentsOf((this->root() / "missing.json").string()), std::nullopt);
}

TYPED_TEST(FolderBundleTest, NamesThatLeadOutOfTheRootFindNothing) {
  const auto bundle = this->bundleAt(this->root());
  EXPECT_EQ(bundle.url("../outside", "json"), std::nullopt);
  EXPECT_EQ(bundle.url("outside", "json", ".."), std::nullopt);
  EXPECT_EQ(bundle.url("outside", "json", "content/../.."), std::nullopt);
  EXPECT_EQ(bundle.url("outside", "json", this->folder_.path().string()), std::nullopt);
  EXPECT_EQ(bundle.url("", "json"), std::nullopt);
}

TYPED_TEST(FolderBundleTest, LocalizationsAreItsStringTables) {
  const auto bundle = this->bundleAt(this->root());
  EXPECT_EQ(bundle.localizations(), (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(bundle.stringTable("fr"), (StringTable{{"edit.menu", "Modifier"}}));
  EXPECT_EQ(bundle.stringTable("de"), std::nullopt);
  EXPECT_EQ(this->bundleAt(this->folder_.path() / "nowhere").localizations(), std::vector<std::string>{});
}

TEST(StringTables, BrokenTablesAreTypedErrors) {
  const std::pair<const char*, DecodingError::Kind> cases[] = {
      {R"({"a": "b",})", DecodingError::Kind::dataCorrupted},
      {R"(["a"])", DecodingError::Kind::typeMismatch},
      {R"({"a": 1})", DecodingError::Kind::typeMismatch},
      {R"({"a": "b", "c": null})", DecodingError::Kind::typeMismatch},
  };
  for (const auto& [json, kind] : cases) {
    try {
      parseStringTable(json);
      ADD_FAILURE() << json;
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), kind) << json;
    }
  }
}

TEST(StringTables, ABrokenMainTableShowsEveryKeyAsItself) {
  MainBundleScope main(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
                           {"strings/fr.json", R"({"edit.menu": 1})"}}),
                       "fr");
  EXPECT_EQ(ResourceBundle::mainLanguage(), "fr");
  EXPECT_EQ(localizedString("edit.menu"), "edit.menu");
}

}  // namespace resource_bundle_test
}  // namespace sorrelby
