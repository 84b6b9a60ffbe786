// The desktop entry and the icons: the entry is valid, the install lays out the
// program, the entry and the icons at their sizes, and the generic lookup of the
// desktop names the entry as the handler of sign-in links.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace desktop_test {

namespace fs = std::filesystem;

const fs::path source(SORRELBY_SOURCE_DIR);

// The width and height of a PNG, from its header.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
  const std::string bytes = readFile(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  const auto at = [&](std::size_t i) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[i + k]);
    return value;
  };
  return {at(16), at(20)};
}

TEST(DesktopEntry, IsValid) {
  const CommandResult result = runCommand({"desktop-file-validate", (source / "resources/sorrelby.desktop").string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
}

TEST(DesktopEntry, TheInstallLaysOutTheProgramTheEntryAndTheIconsAndTheEntryHandlesSigninLinks) {
  TempFolder prefix;
  const fs::path build = fs::path(SORRELBY_EXECUTABLE).parent_path().parent_path();
  const CommandResult install =
      runCommand({"cmake", "--install", build.string(), "--prefix", prefix.path().string()});
  ASSERT_EQ(install.exitCode, 0) << install.output;

  EXPECT_TRUE(fs::is_regular_file(prefix.path() / "bin/sorrelby"));
  EXPECT_EQ(readFile(prefix.path() / "share/applications/sorrelby.desktop"),
            readFile(source / "resources/sorrelby.desktop"));
  EXPECT_TRUE(fs::is_regular_file(prefix.path() / "share/icons/hicolor/scalable/apps/sorrelby.svg"));
  for (const std::uint32_t size : {48U, 128U, 256U}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(pngSize(prefix.path() / "share/icons/hicolor" / folder / "apps/sorrelby.png"),
              std::make_pair(size, size))
        << folder;
  }

  // The generic lookup: the desktop's own variables cleared, the XDG folders at the prefix.
  const std::string share = (prefix.path() / "share").string();
  const std::string config = (prefix.path() / "config").string();
  const CommandResult handler = runCommand({"xdg-mime", "query", "default", "x-scheme-handler/sorrelby"}, {},
                                           environmentWith({{"XDG_DATA_HOME", share},
                                                            {"XDG_DATA_DIRS", share},
                                                            {"XDG_CONFIG_HOME", config},
                                                            {"XDG_CONFIG_DIRS", config},
                                                            {"HOME", prefix.path().string()},
                                                            {"XDG_CURRENT_DESKTOP", std::nullopt},
                                                            {"DESKTOP_SESSION", std::nullopt},
                                                            {"KDE_FULL_SESSION", std::nullopt},
                                                            {"KDE_SESSION_VERSION", std::nullopt},
                                                            {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
                                                            {"XDG_MENU_PREFIX", std::nullopt}}));
  EXPECT_EQ(handler.exitCode, 0);
  EXPECT_EQ(handler.output, "sorrelby.desktop\n");
}

}  // namespace desktop_test
}  // namespace sorrelby
