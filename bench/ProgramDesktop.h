#pragma once
// The real program's desktop for the benchmarks that start it (a bus, a display and
// folders of their own, see tests/support/ProgramWindow.h), with a generated book.
// The including benchmark defines SORRELBY_EXECUTABLE, the built program's path.

#include <filesystem>
#include <map>
#include <memory>

#include "bench/GeneratedBook.h"
#include "tests/support/ProgramWindow.h"

namespace sorrelby::bench {

// A desktop with a generated book of `things` things in its data folder (none for 0),
// made once per size.
inline TestDesktop& desktopWithBook(int things) {
  static std::map<int, std::unique_ptr<TestDesktop>> made;
  auto& desktop = made[things];
  if (!desktop) {
    desktop = std::make_unique<TestDesktop>(SORRELBY_EXECUTABLE);
    std::filesystem::create_directories(desktop->dataFolder());
    if (things > 0) writeGeneratedBook(desktop->book(), things);
  }
  return *desktop;
}

}  // namespace sorrelby::bench
