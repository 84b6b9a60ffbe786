#include "Sorrelby/resources/Catalog.h"

#include <gtest/gtest.h>

#include "tests/Sorrelby/resources/ResourceFixtures.h"

namespace sorrelby {
namespace catalog_test {

constexpr std::string_view appointmentRule =
    R"({"schedule": {"type": "interval", "every": "P1Y"}, "mode": "appointment", "typicalWaitDays": 30})";

// A catalogue entry object with the given id and the JSON of the named member changed.
std::string entryJSON(std::string_view id, std::string_view key = {}, std::optional<std::string_view> value = {}) {
  const std::string base = R"({"id": ")" + std::string(id) + R"(", "title": {"fr": "Dentiste", "en": "Dentist"},
      "category": "health", "rule": )" + std::string(appointmentRule) + "}";
  return key.empty() ? base : changed(base, key, value);
}

Catalog::Loaded load(const std::string& text) {
  const auto bundle = bundleWith("content/world/catalog.json", text);
  return Catalog::load(*bundle, bundle->url("catalog", "json", "content/world").value(), {}, "en", {});
}

Catalog::Loaded loadEntries(const std::vector<std::string>& entries, std::string_view tail = {}) {
  std::string text = R"({"entries": [)";
  for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
  return load(text + "]" + std::string(tail) + "}");
}

const Rule yearly{Schedule::interval(DateDuration(1, 0, 0, 0)), Mode::appointment, 30};

TEST(Catalog, EntriesInFileOrderWithTheirTextsInOneLanguage) {
  const auto loaded = loadEntries(
      {entryJSON("dentist", "note", R"({"fr": "Au printemps", "en": "In spring"})"), entryJSON("eyes", "image", R"("eye")"),
       entryJSON("dentist", "category", R"("family")")},
      R"(, "without": ["boiler", "car"], "later": true)");
  const std::vector<CatalogEntry> expected = {
      {"dentist", "Dentist", "health", yearly, "In spring", std::nullopt},
      {"eyes", "Dentist", "health", yearly, std::nullopt, "eye"},
      // The same id again: both stay, in file order.
      {"dentist", "Dentist", "family", yearly, std::nullopt, std::nullopt},
  };
  EXPECT_EQ(loaded.entries, expected);
  EXPECT_EQ(loaded.without, (std::set<std::string>{"boiler", "car"}));
}

TEST(Catalog, FileRows) {
  const Catalog::Loaded nothing{};
  // "without" absent or empty: the same entries and no ids.
  EXPECT_EQ(loadEntries({entryJSON("a")}), loadEntries({entryJSON("a")}, R"(, "without": [])"));
  EXPECT_EQ(loadEntries({entryJSON("a")}).without, std::set<std::string>{});

  // A note absent stays absent; an empty note table gives the empty text.
  EXPECT_EQ(loadEntries({entryJSON("a")}).entries.at(0).note, std::nullopt);
  EXPECT_EQ(loadEntries({entryJSON("a", "note", "{}")}).entries.at(0).note, std::optional<std::string>(""));
  // A title in none of the languages tried: the empty title, and the entry stays.
  EXPECT_EQ(loadEntries({entryJSON("a", "title", R"({"de": "Zahnarzt"})")}).entries.at(0).title, "");

  // A rule without a typical wait waits 0 days.
  const auto noWait = loadEntries({entryJSON("a", "rule", R"({"schedule": {"type": "once"}, "mode": "task"})")});
  EXPECT_EQ(noWait.entries.at(0).rule, (Rule{Schedule::once(), Mode::task, 0}));

  // One faulty entry spoils the whole file, its "without" list too.
  const struct {
    const char* name;
    std::string text;
  } spoiled[] = {
      {"a rule without a mode", R"({"entries": [)" + entryJSON("a") + "," +
                                    entryJSON("b", "rule", R"({"schedule": {"type": "once"}})") +
                                    R"(], "without": ["c"]})"},
      {"a schedule the engine does not know",
       R"({"entries": [)" + entryJSON("a", "rule", R"({"schedule": {"type": "weekly"}, "mode": "task"})") + "]}"},
      {"a span that does not read",
       R"({"entries": [)" + entryJSON("a", "rule", R"({"schedule": {"type": "interval", "every": "1Y"}, "mode": "task"})") +
           "]}"},
      {"a title that is a text", R"({"entries": [)" + entryJSON("a", "title", R"("Dentist")") + "]}"},
      {"no id", R"({"entries": [)" + entryJSON("a", "id", std::nullopt) + "]}"},
      {"no entries", R"({"without": ["a"]})"},
      {"a without that is a text", R"({"entries": [], "without": "a"})"},
      {"not JSON", R"({"entries": [)"},
  };
  for (const auto& s : spoiled) EXPECT_EQ(load(s.text), nothing) << s.name;

  // A location the bundle cannot read.
  EXPECT_EQ(Catalog::load(MemoryBundle({}), "memory:content/world/catalog.json", {}, "en", {}), nothing);
}

TEST(Catalog, SuggestionsCompareEveryField) {
  const CatalogEntry entry{"dentist", "Dentist", "health", yearly, std::nullopt, "tooth"};
  const TrackerTemplate suggestion = TrackerTemplate::suggesting(entry);
  EXPECT_EQ(suggestion.id, "dentist");
  EXPECT_EQ(suggestion.suggestionId, std::optional<std::string>("dentist"));
  EXPECT_EQ(suggestion, (TrackerTemplate{"dentist", "dentist", "Dentist", "health", yearly, std::nullopt, "tooth"}));

  TrackerTemplate emptyNote = suggestion;
  emptyNote.note = "";
  TrackerTemplate otherNote = suggestion;
  otherNote.note = "x";
  TrackerTemplate otherWait = suggestion;
  otherWait.rule.typicalWaitDays = 31;
  TrackerTemplate noSuggestion = suggestion;
  noSuggestion.suggestionId.reset();
  for (const auto* other : {&emptyNote, &otherNote, &otherWait, &noSuggestion}) EXPECT_NE(suggestion, *other);
  EXPECT_NE(emptyNote, otherNote);
}

}  // namespace catalog_test
}  // namespace sorrelby
