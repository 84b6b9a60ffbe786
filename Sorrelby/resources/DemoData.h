#pragma once
// The demonstration week that the week agenda shows while it has nothing real to
// show, read from the content resource "demo.json". The file also carries
// demonstration things, contacts and anchor days in a fixed form: they are checked
// with the file, and nothing is taken from them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/WallTime.h"

namespace sorrelby {

class ResourceBundle;

// One event of the demonstration week, repeated on every week.
struct WeeklyEvent {
  // Already in the program's language.
  std::string title;
  // 1 Monday ... 7 Sunday; another number matches no day.
  std::int64_t weekday = 0;
  WallTime start;
  // May be before the start.
  WallTime end;

  friend bool operator==(const WeeklyEvent&, const WeeklyEvent&) = default;
};

struct DemoData {
  // In file order, neither sorted nor de-duplicated.
  std::vector<WeeklyEvent> weeklyAgenda;

  // Reads "demo.json" of the bundle, titles in the language the program runs in.
  // Never fails: a missing or unreadable file, or one that breaks its form anywhere
  // (a thing or contact fixture too), gives an empty week. An event whose start or
  // end is not a time of day is left out alone. A title is the text of the language,
  // else the French one, else empty, with the language's no-break spaces.
  static DemoData load(const ResourceBundle& bundle);
  // The same with titles in `language`.
  static DemoData load(const ResourceBundle& bundle, std::string_view language);
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::WeeklyEvent> {
  std::size_t operator()(const sorrelby::WeeklyEvent& event) const noexcept;
};
