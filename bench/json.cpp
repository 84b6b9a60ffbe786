// Reading and canonical writing of a state-like JSON document of about 10 MB,
// beside nlohmann-json's own parse and sorted dump of the same bytes.
//
// The document is what a state file holds: tables of thousands of stamped
// records (ids, French titles with accents, notes with line breaks and quotes,
// day and moment texts, integers and fractions, nested objects, arrays).
// "sorted" is the document as the program writes it (keys in order);
// "unsorted" is the same data with the keys in the order the records list them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/values/JSONValue.h"

namespace {

using Ordered = nlohmann::ordered_json;

class Generator {
 public:
  std::string document() {
    Ordered state = Ordered::object();
    Ordered trackers = Ordered::object(), occurrences = Ordered::object(), contacts = Ordered::object(),
            events = Ordered::object(), tombstones = Ordered::object(), settings = Ordered::object();
    for (int i = 0; i < 1500; ++i) {
      const std::string id = uuid("contact");
      contacts[id] = stamped(contact(id));
    }
    for (int i = 0; i < 4500; ++i) {
      const std::string id = uuid("tracker");
      trackers[id] = stamped(tracker(id));
      for (int k = 0; k < 3; ++k) {
        const std::string occurrenceId = uuid("occurrence");
        occurrences[occurrenceId] = stamped(occurrence(occurrenceId, id));
      }
    }
    for (int i = 0; i < 4500; ++i) {
      const std::string id = uuid("event");
      events[id] = stamped(event(id));
    }
    for (int i = 0; i < 2500; ++i) {
      tombstones["trackers/" + uuid("tracker")] = Ordered{{"deletedAt", moment()}, {"deletedBy", device()}};
    }
    for (const char* key : {"reminder.time", "digest.weekday", "profile.country", "profile.birthYear"}) {
      settings[key] = stamped(Ordered(std::to_string(next(10000))));
    }
    state["contacts"] = std::move(contacts);
    state["trackers"] = std::move(trackers);
    state["occurrences"] = std::move(occurrences);
    state["events"] = std::move(events);
    state["tombstones"] = std::move(tombstones);
    state["settings"] = std::move(settings);
    state["groups"] = Ordered::object();
    const Ordered file{{"format", "sorrelby.device"},
                       {"version", 1},
                       {"deviceId", device()},
                       {"writtenAt", moment()},
                       {"state", std::move(state)}};
    return file.dump();
  }

 private:
  std::uint32_t next(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }

  template <std::size_t N>
  const char* pick(const char* const (&list)[N]) {
    return list[next(N)];
  }

  std::string uuid(const char* prefix) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string id = std::string(prefix) + "-";
    for (int i = 0; i < 32; ++i) {
      if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
      id += hex[next(16)];
    }
    return id;
  }

  std::string day() {
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", 2020 + next(8), 1 + next(12), 1 + next(28));
    return text;
  }

  std::string moment() {
    char text[40];
    std::snprintf(text, sizeof text, "%sT%02u:%02u:%02u.%03uZ", day().c_str(), next(24), next(60), next(60),
                  next(1000));
    return text;
  }

  std::string device() { return std::string("device-") + std::to_string(next(5)); }

  Ordered stamped(Ordered value) {
    return Ordered{{"value", std::move(value)}, {"updatedAt", moment()}, {"updatedBy", device()}};
  }

  Ordered contact(const std::string& id) {
    static constexpr const char* first[] = {"Élodie", "Jérôme", "Zoé", "François", "Anaïs", "Noël", "Chloé", "Léa",
                                            "Hélène", "Maël", "Inès", "Agnès", "Benoît", "Cécile", "Loïc"};
    static constexpr const char* last[] = {"Martin", "Lefèvre", "Dubois", "Müller", "Gaël-Ruiz", "Bénard", "Roché"};
    Ordered c{{"id", id}, {"name", std::string(pick(first)) + " " + pick(last)}};
    if (next(2) != 0) c["notifyMode"] = pick({"individual", "digest", "off"});
    if (next(3) != 0) c["birthYear"] = 1940 + next(80);
    c["sortOrder"] = next(500);
    return c;
  }

  Ordered tracker(const std::string& id) {
    static constexpr const char* titles[] = {
        "Rendez-vous chez le dentiste", "Contrôle technique de la voiture", "Vidange de la chaudière",
        "Détartrage", "Révision du vélo électrique", "Vaccin contre la grippe", "Coupe de cheveux",
        "Ramonage de la cheminée", "Visite chez l'ophtalmologue", "Entretien de la pompe à chaleur",
        "Renouvellement du passeport", "Bilan sanguin à jeun", "Taille des haies et élagage",
        "Nettoyage des gouttières", "Contrôle de la toiture après l'hiver", "Anniversaire de Zoé 🎂"};
    Ordered t{{"id", id}, {"title", pick(titles)}, {"mode", next(2) != 0 ? "to_book" : "to_do"}};
    switch (next(3)) {
      case 0:
        t["schedule"] = Ordered{{"type", "every"}, {"every", std::string("P") + std::to_string(1 + next(24)) + "M"}};
        break;
      case 1:
        t["schedule"] = Ordered{{"type", "season"},
                                {"from", "03-01"},
                                {"to", "05-31"},
                                {"every", "P1Y"},
                                {"weekdays", Ordered::array({1 + next(7), 1 + next(7)})}};
        break;
      default:
        t["schedule"] = Ordered{{"type", "once"}, {"on", day()}};
        break;
    }
    t["categoryIds"] = Ordered::array({pick({"health", "home", "car", "admin"}), pick({"family", "garden"})});
    t["forWhom"] = uuid("contact");
    if (next(2) != 0) t["note"] = "Apporter la carte vitale.\nDemander \"le devis\" à l'accueil — 2e étage.";
    t["waitDays"] = next(90);
    t["createdOn"] = day();
    t["reminder"] = Ordered{{"daysBefore", next(14)}, {"time", "09:30"}, {"enabled", next(2) != 0}};
    return t;
  }

  Ordered occurrence(const std::string& id, const std::string& trackerId) {
    Ordered o{{"dueOn", day()}, {"status", pick({"done", "booked", "skipped", "planned"})}};
    if (next(2) != 0) o["completedOn"] = day();
    o["durationMinutes"] = 15 * (1 + next(8));
    o["score"] = static_cast<double>(next(8)) / 4 + 0.125;
    o["presumed"] = next(4) == 0;
    return Ordered{{"id", id}, {"trackerId", trackerId}, {"occurrence", std::move(o)}};
  }

  Ordered event(const std::string& id) {
    static constexpr const char* titles[] = {"Réunion d'équipe", "Déjeuner avec Hélène", "Cours de théâtre",
                                             "Marché de Noël", "Piscine", "Répétition de la chorale"};
    const std::string on = day();
    Ordered e{{"id", id},
              {"title", pick(titles)},
              {"start", on + "T" + std::to_string(10 + next(9)) + ":00"},
              {"end", on + "T" + std::to_string(19 + next(4)) + ":30"},
              {"allDay", next(5) == 0}};
    e["attendees"] = Ordered::array({uuid("contact"), uuid("contact")});
    e["location"] = Ordered{{"label", "12 rue de l'Église, Besançon"}, {"latitude", 47.25}, {"longitude", 6.0234375}};
    return e;
  }

  std::mt19937 random_{20240501};
};

struct Fixture {
  std::string unsorted;
  std::string sorted;
  nlohmann::json tree;
  sorrelby::JSONValue value;

  Fixture() {
    unsorted = Generator().document();
    tree = nlohmann::json::parse(unsorted);
    sorted = tree.dump();
    value = sorrelby::JSONValue::parse(sorted);
    // The two writers agree on this document (no keys above U+FFFF, no number
    // whose spellings differ): a check on the canonical writer, and proof that
    // both sides write the same bytes.
    if (value.canonical() != sorted || sorrelby::JSONValue::parse(unsorted) != value) {
      std::fprintf(stderr, "canonical text differs from nlohmann's sorted dump\n");
      std::abort();
    }
    std::fprintf(stderr, "document: %.2f MB\n", static_cast<double>(sorted.size()) / 1e6);
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void BM_ParseJSONValue(benchmark::State& state, bool sortedKeys) {
  const std::string& text = sortedKeys ? fixture().sorted : fixture().unsorted;
  for (auto _ : state) {
    sorrelby::JSONValue v = sorrelby::JSONValue::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseNlohmann(benchmark::State& state, bool sortedKeys) {
  const std::string& text = sortedKeys ? fixture().sorted : fixture().unsorted;
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CanonicalJSONValue(benchmark::State& state) {
  const sorrelby::JSONValue& value = fixture().value;
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = value.canonical();
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_DumpNlohmann(benchmark::State& state) {
  const nlohmann::json& tree = fixture().tree;
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = tree.dump();
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK_CAPTURE(BM_ParseJSONValue, sorted, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseNlohmann, sorted, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJSONValue, unsorted, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseNlohmann, unsorted, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanonicalJSONValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
