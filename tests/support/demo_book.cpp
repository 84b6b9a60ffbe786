// demo_book DATA_FOLDER [LANGUAGE [TODAY]]: writes the demonstration state (DemoState),
// its days counted from TODAY ("YYYY-MM-DD"; 2025-03-05 when not given) and its titles
// in LANGUAGE ("fr" or "en"; "fr" when not given), as the book of a data folder, for
// scripts/screenshots to start the program on. The folder must hold no book yet.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Sorrelby/store/StateStore.h"
#include "tests/support/DemoState.h"

int main(int argc, char** argv) {
  using namespace sorrelby;
  if (argc < 2 || argc > 4) {
    std::fputs("usage: demo_book DATA_FOLDER [LANGUAGE [TODAY]]\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    const std::string language = argc > 2 ? argv[2] : "fr";
    const CalendarDate today = CalendarDate::parsing(argc > 3 ? argv[3] : "2025-03-05");
    if (std::filesystem::exists(folder / "book.sqlite")) {
      std::fprintf(stderr, "demo_book: %s already holds a book\n", folder.c_str());
      return 1;
    }
    std::filesystem::create_directories(folder);
    StateStore store(folder, "demo", std::nullopt, 0);
    if (const auto failure = store.database().writeBook(DemoState::make(today, language))) {
      std::fprintf(stderr, "demo_book: the book was not written, %s\n", failure->message().c_str());
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo_book: %s\n", error.what());
    return 1;
  }
}
