// Moves that never overwrite, the time texts of set-aside names, and setting a file aside.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/files/SetAside.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace set_aside_test {

TEST(SetAside, MovesWithoutReplacing) {
  TempFolder folder;
  const auto a = folder.path() / "a";
  const auto b = folder.path() / "b";
  writeFile(a, "first");
  writeFile(b, "second");
  EXPECT_EQ(SetAside::moveWithoutReplacing(a, b), std::make_error_code(std::errc::file_exists));
  EXPECT_EQ(readFile(b), "second");
  EXPECT_EQ(readFile(a), "first");
  std::filesystem::remove(b);
  EXPECT_FALSE(SetAside::moveWithoutReplacing(a, b));
  EXPECT_EQ(readFile(b), "first");
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_EQ(SetAside::moveWithoutReplacing(a, b), std::errc::no_such_file_or_directory);
}

TEST(SetAside, FileStamps) {
  const auto moment = std::chrono::sys_days{std::chrono::year{2026} / 1 / 31} + std::chrono::hours(8) +
                      std::chrono::minutes(15) + std::chrono::milliseconds(123);
  EXPECT_EQ(SetAside::fileStamp(moment, false), "2026-01-31T08-15-00Z");
  EXPECT_EQ(SetAside::fileStamp(moment, true), "2026-01-31T08-15-00.123Z");
}

TEST(SetAside, MovesAsideUnderAFreeNumberedName) {
  TempFolder folder;
  const auto file = folder.path() / "settings.ini";
  const std::string stamp = "2026-01-31T08-15-00Z";
  writeFile(folder.path() / "settings.unreadable-2026-01-31T08-15-00Z.ini", "earlier");
  writeFile(file, "broken");
  std::filesystem::path moved;
  EXPECT_FALSE(SetAside::moveAside(file, "unreadable", stamp, &moved));
  EXPECT_EQ(moved, folder.path() / "settings.unreadable-2026-01-31T08-15-00Z-2.ini");
  EXPECT_EQ(readFile(moved), "broken");
  EXPECT_EQ(readFile(folder.path() / "settings.unreadable-2026-01-31T08-15-00Z.ini"), "earlier");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(SetAside::moveAside(file, "unreadable", stamp), std::errc::no_such_file_or_directory);
}

}  // namespace set_aside_test
}  // namespace sorrelby
