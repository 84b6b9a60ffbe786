#include "Sorrelby/resources/Catalog.h"

#include <new>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

TrackerTemplate TrackerTemplate::suggesting(const CatalogEntry& entry) {
  return TrackerTemplate{entry.id, entry.id, entry.title, entry.category, entry.rule, entry.note, entry.image};
}

void fromJSON(const JSONValue& json, Catalog::Entry& out) {
  const JSONObject& object = json.asObject();
  Catalog::Entry entry;
  entry.id = required<std::string>(object, "id");
  entry.title = required<DataText::Table>(object, "title");
  entry.category = required<std::string>(object, "category");
  entry.note = optional<DataText::Table>(object, "note");
  entry.image = optional<std::string>(object, "image");
  entry.rule = required<Rule>(object, "rule");
  out = std::move(entry);
}

void fromJSON(const JSONValue& json, Catalog::File& out) {
  const JSONObject& object = json.asObject();
  out = Catalog::File{required<std::vector<Catalog::Entry>>(object, "entries"),
                      optional<std::vector<std::string>>(object, "without")};
}

namespace Catalog {
namespace {

Loaded entries(const File& file, const std::vector<std::string>& extraLanguages, std::string_view appLanguage,
               const DataText::SpacingTable& spacing) {
  Loaded loaded;
  loaded.entries.reserve(file.entries.size());
  for (const Entry& entry : file.entries) {
    std::optional<std::string> note;
    if (entry.note) note = DataText::text(*entry.note, appLanguage, extraLanguages, spacing);
    loaded.entries.push_back(CatalogEntry{entry.id, DataText::text(entry.title, appLanguage, extraLanguages, spacing),
                                          entry.category, entry.rule, std::move(note), entry.image});
  }
  if (file.without) loaded.without = std::set<std::string>(file.without->begin(), file.without->end());
  return loaded;
}

}  // namespace

Loaded load(const ResourceBundle& bundle, const std::string& location, const std::vector<std::string>& extraLanguages,
            std::string_view appLanguage, const DataText::SpacingTable& spacing) {
  const auto bytes = bundle.contentsOf(location);
  if (!bytes) return {};
  File file;
  try {
    file = decodeAs<File>(JSONValue::parse(*bytes));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // Not JSON, a key missing, a value of another kind, a rule the engine cannot read.
    return {};
  }
  return entries(file, extraLanguages, appLanguage, spacing);
}

}  // namespace Catalog
}  // namespace sorrelby

std::size_t std::hash<sorrelby::CatalogEntry>::operator()(const sorrelby::CatalogEntry& entry) const noexcept {
  return sorrelby::detail::hashFields(entry.id, entry.title, entry.category, entry.rule, entry.note, entry.image);
}

std::size_t std::hash<sorrelby::TrackerTemplate>::operator()(const sorrelby::TrackerTemplate& suggestion) const noexcept {
  return sorrelby::detail::hashFields(suggestion.id, suggestion.suggestionId, suggestion.title, suggestion.category,
                                      suggestion.rule, suggestion.note, suggestion.image);
}
