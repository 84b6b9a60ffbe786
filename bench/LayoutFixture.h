#pragma once
// A realistic listing for the layout benchmarks: things of every schedule and mode,
// titled mostly in accented French, some in English and some in Japanese, each for
// a person, with a history of closed cycles at its rhythm and, for most, an open one.

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/EngineInput.h"

namespace sorrelby::benchfixture {

inline const CalendarDate today = CalendarDate::fromYearMonthDay(2025, 6, 14);
inline const LocalDateTime now(today, 14 * 60 + 5);

inline constexpr std::array<std::string_view, 24> titles = {
    "Contrôle dentaire", "Vaccin contre la grippe", "Détartrage", "Révision de la chaudière",
    "Ramonage de la cheminée", "Rendez-vous chez l'ophtalmologue", "Prise de sang", "Entretien du vélo",
    "Contrôle technique", "Coupe de cheveux", "Bilan de santé", "Changement des pneus d'hiver",
    "Renouvellement du passeport", "Fond d'œil", "Séance de kiné", "Vérification de l'extincteur",
    "Dentist check-up", "Boiler service", "Eye test", "Car insurance renewal",
    "歯科検診", "健康診断", "車検", "インフルエンザ予防接種",
};

inline constexpr std::array<std::string_view, 16> names = {
    "Hélène Dupré", "François Lefèvre", "Zoé Gaël", "Chloé Bérénice", "Jérôme Müller", "Noémie Rousseau",
    "Anaïs Œhlenschläger", "Benoît Ménard", "Marie Curie", "Léa Fontaine", "John Smith", "Emily Carter",
    "山田花子", "佐藤太郎", "Ève Çelik", "Gaëtan Hervé",
};

// prefix + a lower-case UUID text, as the app makes ids.
inline std::string uuidLike(std::mt19937_64& random, std::string_view prefix) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::string id(prefix);
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += hex[random() % 16];
  }
  return id;
}

// One thing; its person's name is names[nameIndex].
inline EngineInput thing(std::mt19937_64& random, std::size_t& nameIndex) {
  EngineInput input;
  input.today = today;
  input.now = now;
  Tracker& t = input.tracker;
  t.id = uuidLike(random, "tracker-");
  t.title = std::string(titles[random() % titles.size()]);
  t.category = "health";
  nameIndex = random() % names.size();
  t.contactId = "contact-" + std::to_string(nameIndex);
  t.startDate = CalendarDate::fromYearMonthDay(2019, 1, 1);
  t.state = random() % 25 == 0 ? TrackerState::paused : TrackerState::active;

  static const std::array<DateDuration, 6> everies = {DateDuration::ofMonths(1), DateDuration::ofMonths(3),
                                                      DateDuration::ofMonths(6), DateDuration(1, 0, 0, 0),
                                                      DateDuration(0, 0, 8, 0), DateDuration(2, 0, 0, 0)};
  const auto roll = random() % 10;
  std::int64_t step = 180;
  if (roll < 6) {
    const DateDuration every = everies[random() % everies.size()];
    t.rule.schedule = Schedule::interval(every);
    step = every.approxDays();
  } else if (roll < 8) {
    t.rule.schedule = Schedule::seasonal(MonthDay::fromMonthDay(10, 1), MonthDay::fromMonthDay(12, 15));
    step = 365;
  } else if (roll == 8) {
    t.rule.schedule = Schedule::anchor("passport", DateDuration(0, 2, 0, 0, true), random() % 3 != 0);
    input.anchors.emplace("passport", today.adding(static_cast<std::int64_t>(random() % 700) - 100));
  } else {
    t.rule.schedule = Schedule::once();
  }
  t.rule.mode = random() % 2 ? Mode::task : Mode::appointment;
  t.rule.typicalWaitDays = static_cast<std::int64_t>(random() % 45);

  // Up to two years of closed cycles at the thing's rhythm, then for most an open one.
  const bool single = t.rule.happensOnce();
  const std::int64_t closed = single ? 0 : std::min<std::int64_t>(12, 730 / step);
  CalendarDate day = today.adding(-closed * step - static_cast<std::int64_t>(random() % 20));
  for (std::int64_t i = 0; i < closed; ++i) {
    Occurrence o;
    o.id = uuidLike(random, "occurrence-");
    o.dueDate = day;
    o.outcome = random() % 10 < 9 ? Outcome::done : Outcome::skipped;
    if (o.outcome == Outcome::done) {
      o.completedOn = day.adding(static_cast<std::int64_t>(random() % 10));
      o.appointmentDate = o.completedOn;
      o.appointmentTime = "09:30";
    }
    input.occurrences.push_back(std::move(o));
    day = day.adding(step);
  }
  // Most things have an open cycle: waiting, snoozed, bookmarked or booked ahead.
  const auto open = random() % 10;
  if (open >= 2) {
    Occurrence current{.id = uuidLike(random, "occurrence-")};
    if (open == 2 || open == 3) current.snoozedUntil = today.adding(static_cast<std::int64_t>(random() % 20) - 5);
    if (open == 4) current.bookmarkedOn = today.adding(-3);
    if (open == 5 || open == 6) {
      current.bookedOn = today.adding(-10);
      current.appointmentDate = today.adding(static_cast<std::int64_t>(random() % 30) + 1);
      current.appointmentTime = open == 5 ? "14:00" : "08:15";
    }
    input.occurrences.push_back(std::move(current));
  }
  return input;
}

struct Listing {
  std::vector<EngineInput> inputs;
  // The person's name of each input.
  std::vector<std::string> names;
};

inline Listing listing(std::size_t count) {
  std::mt19937_64 random(20250614);
  Listing l;
  l.inputs.reserve(count);
  l.names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t nameIndex = 0;
    l.inputs.push_back(thing(random, nameIndex));
    l.names.emplace_back(names[nameIndex]);
  }
  return l;
}

// The listed things of the inputs, with their cycles computed; those that fail are left out.
inline std::vector<Engine::ListedThing> listedThings(const std::vector<EngineInput>& inputs) {
  std::vector<Engine::ListedThing> things;
  things.reserve(inputs.size());
  for (const EngineInput& input : inputs) {
    try {
      things.emplace_back(input.tracker, Engine::computeCycle(input), input.occurrences);
    } catch (const EngineError&) {
    }
  }
  return things;
}

}  // namespace sorrelby::benchfixture
