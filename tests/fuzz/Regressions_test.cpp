// Every input that once broke a fuzz target, replayed through its checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzChecks.h"

namespace sorrelby::fuzz {
namespace regressions_test {

const std::filesystem::path regressions = std::filesystem::path(SORRELBY_SOURCE_DIR) / "fuzz" / "regressions";

std::string bytesOf(const std::filesystem::path& file) {
  std::string bytes(std::filesystem::file_size(file), '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

TEST(FuzzRegressions, EveryKeptInputPassesItsTarget) {
  int replayed = 0;
  for (const Target& target : targets()) {
    const std::filesystem::path folder = regressions / target.name;
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
      ++replayed;
      try {
        target.check(bytesOf(entry.path()));
      } catch (const std::exception& error) {
        ADD_FAILURE() << target.name << "/" << entry.path().filename().string() << ": " << error.what();
      }
    }
  }
  EXPECT_GT(replayed, 0);
}

TEST(FuzzRegressions, EveryFolderNamesATarget) {
  for (const auto& entry : std::filesystem::directory_iterator(regressions)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(std::any_of(targets().begin(), targets().end(), [&](const Target& t) { return name == t.name; }))
        << name;
  }
}

}  // namespace regressions_test
}  // namespace sorrelby::fuzz
