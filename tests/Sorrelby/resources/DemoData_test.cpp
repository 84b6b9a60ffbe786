#include "Sorrelby/resources/DemoData.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/Sorrelby/resources/ResourceFixtures.h"

namespace sorrelby {

void PrintTo(const WeeklyEvent& event, std::ostream* os) {
  *os << "{" << event.title << ", " << event.weekday << ", " << event.start.minutes << "-" << event.end.minutes << "}";
}

namespace demo_data_test {

// An event fixture with the title in French and English.
std::string event(const char* fr, int weekday, const char* start, const char* end) {
  return std::string(R"({"title": {"fr": ")") + fr + R"(", "en": "E-)" + fr + R"("}, "weekday": )" +
         std::to_string(weekday) + R"(, "start": ")" + start + R"(", "end": ")" + end + R"("})";
}

const std::string tracker =
    R"({"id": "t", "title": {"fr": "Dentiste"}, "category": "health", "startDate": -10,
        "rule": {"schedule": {"type": "interval", "every": "P6M"}, "mode": "appointment"},
        "occurrences": [{"outcome": "done", "completedOn": -5}, {}]})";

std::string file(const std::string& agenda, const std::string& rest = R"("trackers": [])") {
  return "{\"agenda\": [" + agenda + "], " + rest + "}";
}

std::vector<WeeklyEvent> weekOf(const std::optional<std::string>& text, std::string_view language = "fr") {
  const MemoryBundle bundle(text ? std::map<std::string, std::string>{{"demo.json", *text}}
                                 : std::map<std::string, std::string>{});
  return DemoData::load(bundle, language).weeklyAgenda;
}

TEST(DemoData, ReadsTheWeekInFileOrder) {
  const std::string agenda = event("Piscine", 1, "18:30", "19:30") + "," + event("Minuit", 2, "23:00", "24:00") +
                             "," + event("Chorale", 4, "18:30", "17:00") + "," + event("Piscine", 1, "18:30", "19:30") +
                             "," + event("Hors semaine", 9, "9:5", "10:00");
  const std::vector<WeeklyEvent> expected = {
      {"Piscine", 1, WallTime{1110}, WallTime{1170}},
      // The event ending at 24:00 is left out alone; one that ends before it starts is kept.
      {"Chorale", 4, WallTime{1110}, WallTime{1020}},
      {"Piscine", 1, WallTime{1110}, WallTime{1170}},
      {"Hors semaine", 9, WallTime{545}, WallTime{600}},
  };
  const std::string rest = R"("trackers": [)" + tracker + R"(],
      "contacts": [{"id": "c", "groups": ["family"], "firstName": {"fr": "Léa"}, "lastName": null}],
      "anchors": {"passport": 240}, "later": {"x": 1})";
  EXPECT_EQ(weekOf(file(agenda, rest)), expected);
  EXPECT_EQ(weekOf(file(agenda)), expected);
  EXPECT_EQ(weekOf(file(agenda), "en").front().title, "E-Piscine");
}

TEST(DemoData, TitlesInTheLanguageElseFrenchElseEmpty) {
  const auto titleOf = [](const char* table, std::string_view language) {
    const auto week = weekOf(
        file(std::string(R"({"title": )") + table + R"(, "weekday": 1, "start": "9:00", "end": "10:00"})"), language);
    return week.empty() ? std::string("no event") : week.front().title;
  };
  EXPECT_EQ(titleOf(R"({"de": "Zahnarzt", "fr": "Dentiste"})", "en"), "Dentiste");
  EXPECT_EQ(titleOf(R"({"de": "Zahnarzt"})", "en"), "");
  // French texts take their no-break spaces.
  EXPECT_EQ(titleOf(R"({"fr": "Point : client"})", "fr"), "Point\u00A0: client");
}

TEST(DemoData, AFileThatBreaksItsFormGivesAnEmptyWeek) {
  const std::string agenda = event("Piscine", 1, "18:30", "19:30");
  const std::string trackerWithout = R"({"id": "t", "title": {"fr": "Dentiste"}, "category": "health", "startDate": 0})";
  const std::optional<std::string> cases[] = {
      std::nullopt,
      "{\"agenda\": [",
      R"({"agenda": []})",
      "{\"agenda\": [" + agenda + "]}",
      file(agenda, R"("trackers": [)" + trackerWithout + "]"),
      file(agenda, R"("trackers": [{"id": "t", "title": {"fr": "D"}, "category": "c", "startDate": 0,
                                    "rule": {"schedule": {"type": "weekly"}, "mode": "task"}}])"),
      file(agenda, R"("trackers": [{"id": "t", "title": {"fr": "D"}, "category": "c", "startDate": 0,
                                    "rule": {"schedule": {"type": "once"}, "mode": "task"},
                                    "occurrences": [{"outcome": "maybe"}]}])"),
      file(agenda, R"("trackers": [], "contacts": [{"id": "c"}])"),
      file(agenda, R"("trackers": [], "anchors": {"passport": "soon"})"),
      file(agenda + R"(, {"title": {"fr": "X"}, "weekday": "lundi", "start": "9:00", "end": "10:00"})"),
  };
  for (const auto& text : cases) {
    EXPECT_TRUE(weekOf(text).empty()) << text.value_or("no file");
  }
}

}  // namespace demo_data_test
}  // namespace sorrelby
