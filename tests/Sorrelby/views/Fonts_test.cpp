#include "Sorrelby/views/theme/Fonts.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <filesystem>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace fonts_test {

using FontsTest = ViewsTest;

const std::filesystem::path fonts = std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources" / "fonts";

TEST_F(FontsTest, TheShippedFilesGiveExactlyTheTwoFamilies) {
  ensureViewsTestApplication();
  const QStringList families = registerFonts(FolderBundle(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"));
  EXPECT_EQ(families, (QStringList{"Bricolage Grotesque", "Caveat"}));
  EXPECT_TRUE(QFontDatabase::families().contains("Bricolage Grotesque"));
  EXPECT_TRUE(QFontDatabase::families().contains("Caveat"));
  EXPECT_TRUE(std::filesystem::exists(fonts / "OFL-BricolageGrotesque.txt"));
  EXPECT_TRUE(std::filesystem::exists(fonts / "OFL-Caveat.txt"));
}

TEST_F(FontsTest, AMissingOrBrokenFileIsSkippedAndTheOtherRegisters) {
  ensureViewsTestApplication();
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "fonts");
  std::filesystem::copy_file(fonts / "BricolageGrotesque.ttf", folder.path() / "fonts" / "BricolageGrotesque.ttf");
  EXPECT_EQ(registerFonts(FolderBundle(folder.path())), QStringList{"Bricolage Grotesque"});

  TempFolder broken;
  std::filesystem::create_directories(broken.path() / "fonts");
  std::filesystem::copy_file(fonts / "Caveat.ttf", broken.path() / "fonts" / "Caveat.ttf");
  {
    std::FILE* file = std::fopen((broken.path() / "fonts" / "BricolageGrotesque.ttf").c_str(), "wb");
    std::fputs("not a font", file);
    std::fclose(file);
  }
  EXPECT_EQ(registerFonts(FolderBundle(broken.path())), QStringList{"Caveat"});
  QtWarnings::take();  // the font database may say why it refused the broken file
}

}  // namespace
}  // namespace sorrelby
