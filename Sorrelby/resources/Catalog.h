#pragma once
// The catalogue of typical things a new thing can start from: one file for the whole
// world and one per country ("content/<folder>/catalog.json"), combined per country by
// CountryData. An entry carries a title and a note per language, a category and the
// rule the engine reads; reading a file puts the texts into one language.
//
// File: {"entries": [entry], "without": [id]}; "without" (optional) lists the world
// entries that a country file removes. Entry: {"id", "title": {language: text},
// "category", "note": {language: text} (optional), "image" (optional), "rule"}, the
// rule in the engine's JSON form. Other keys are ignored.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"
#include "core/values/DataText.h"

namespace sorrelby {

class JSONValue;
class ResourceBundle;

// One entry of the catalogue, its texts in one language.
struct CatalogEntry {
  std::string id;
  // May be empty when the entry has no text in any language tried.
  std::string title;
  // A category id.
  std::string category;
  Rule rule;
  // Absent when the entry has no note.
  std::optional<std::string> note;
  // The name of an image that goes with the entry, carried along.
  std::optional<std::string> image;

  friend bool operator==(const CatalogEntry&, const CatalogEntry&) = default;
};

// A suggestion of the add sheet.
struct TrackerTemplate {
  std::string id;
  // The catalogue entry the suggestion stands for.
  std::optional<std::string> suggestionId;
  std::string title;
  std::string category;
  Rule rule;
  std::optional<std::string> note;
  std::optional<std::string> image;

  // The suggestion of a catalogue entry: its texts, category and rule, its id as both ids.
  static TrackerTemplate suggesting(const CatalogEntry& entry);

  // All seven fields: an absent note differs from an empty one.
  friend bool operator==(const TrackerTemplate&, const TrackerTemplate&) = default;
};

// What the thing form gathered for a new thing, handed to the model, which makes the
// thing of it. Only in memory.
struct NewTracker {
  // The catalogue entry the thing was made from.
  std::optional<std::string> suggestionId{};
  std::string title{};
  std::string category{};
  std::optional<std::string> contactId{};
  std::optional<std::string> groupId{};
  Rule rule{};
  std::optional<CalendarDate> lastDone{};
  std::optional<CalendarDate> dueDate{};
  std::optional<std::string> note{};

  friend bool operator==(const NewTracker&, const NewTracker&) = default;
};

namespace Catalog {

// An entry as the file writes it.
struct Entry {
  std::string id;
  DataText::Table title;
  std::string category;
  std::optional<DataText::Table> note;
  std::optional<std::string> image;
  Rule rule;

  friend bool operator==(const Entry&, const Entry&) = default;
};

struct File {
  std::vector<Entry> entries;
  std::optional<std::vector<std::string>> without;

  friend bool operator==(const File&, const File&) = default;
};

struct Loaded {
  std::vector<CatalogEntry> entries;
  std::set<std::string> without;

  friend bool operator==(const Loaded&, const Loaded&) = default;
};

// The entries of a file in file order, and its "without" ids. Each title and note is
// taken in the first language the entry has of `appLanguage`, `extraLanguages` (a
// country's languages, none for the world file) in order, then French, with that
// language's spacing; empty when it has none. A file that cannot be read or decoded
// gives nothing at all: one faulty entry spoils its file. Nothing else is checked:
// repeated ids both stay, an unknown category stays.
Loaded load(const ResourceBundle& bundle, const std::string& location, const std::vector<std::string>& extraLanguages,
            std::string_view appLanguage, const DataText::SpacingTable& spacing);

}  // namespace Catalog

// Throw DecodingError, or the engine's error for a rule that does not read.
void fromJSON(const JSONValue& json, Catalog::Entry& out);
void fromJSON(const JSONValue& json, Catalog::File& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::CatalogEntry> {
  std::size_t operator()(const sorrelby::CatalogEntry& entry) const noexcept;
};

template <>
struct std::hash<sorrelby::TrackerTemplate> {
  std::size_t operator()(const sorrelby::TrackerTemplate& suggestion) const noexcept;
};
