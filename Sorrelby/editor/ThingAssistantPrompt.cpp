// The assistant's prompt file and what is built of it: the session's instructions,
// the answer's schema and the prompt of one sentence.

#include <mutex>
#include <new>
#include <set>
#include <utility>

#include "Sorrelby/editor/ThingAssistant.h"
#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace {

constexpr std::string_view kindsPlaceholder = "{kinds}";
constexpr std::string_view suggestionsPlaceholder = "{suggestions}";
constexpr std::string_view noSuggestion = "none";

// The texts in order, each kept once.
std::vector<std::string> firstOfEach(std::vector<std::string> texts) {
  std::set<std::string> seen;
  std::vector<std::string> kept;
  for (auto& text : texts) {
    if (seen.insert(text).second) kept.push_back(std::move(text));
  }
  return kept;
}

DynamicGenerationSchema::Value valueOf(const ThingAssistant::Field& field, const std::vector<std::string>& kindNames,
                                       const std::vector<std::string>& suggestionTitles) {
  if (field.type == "boolean") return DynamicGenerationSchema::Boolean{};
  if (field.type == "integer") return DynamicGenerationSchema::Integer{field.minimum, field.maximum};
  if (!field.choices) return DynamicGenerationSchema::Text{};
  switch (field.choices->kind) {
    case ThingAssistant::Choices::Kind::kinds:
      return DynamicGenerationSchema::AnyOf{field.name, kindNames};
    case ThingAssistant::Choices::Kind::suggestions:
      return DynamicGenerationSchema::AnyOf{field.name, suggestionTitles};
    case ThingAssistant::Choices::Kind::list:
      break;
  }
  return DynamicGenerationSchema::AnyOf{field.name, field.choices->list};
}

}  // namespace

void fromJSON(const JSONValue& json, ThingAssistant::Choices& out) {
  if (json.isArray()) {
    out = {ThingAssistant::Choices::Kind::list, decodeAs<std::vector<std::string>>(json)};
    return;
  }
  const std::string_view text = json.isString() ? std::string_view(json.asString()) : std::string_view();
  if (json.isString() && text == kindsPlaceholder) {
    out = {ThingAssistant::Choices::Kind::kinds, {}};
  } else if (json.isString() && text == suggestionsPlaceholder) {
    out = {ThingAssistant::Choices::Kind::suggestions, {}};
  } else {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "choices: a list, {kinds} or {suggestions}");
  }
}

void fromJSON(const JSONValue& json, ThingAssistant::Field& out) {
  const JSONObject& o = json.asObject();
  ThingAssistant::Field field;
  field.name = required<std::string>(o, "name");
  field.type = required<std::string>(o, "type");
  field.description = required<std::string>(o, "description");
  field.choices = optional<ThingAssistant::Choices>(o, "choices");
  field.minimum = optional<std::int64_t>(o, "minimum");
  field.maximum = optional<std::int64_t>(o, "maximum");
  out = std::move(field);
}

void fromJSON(const JSONValue& json, ThingAssistant::File& out) {
  const JSONObject& o = json.asObject();
  ThingAssistant::File file;
  file.instructions = required<std::vector<std::string>>(o, "instructions");
  file.examples = required<std::map<std::string, std::vector<std::string>>>(o, "examples");
  file.fields = required<std::vector<ThingAssistant::Field>>(o, "fields");
  out = std::move(file);
}

std::optional<ThingAssistant::File> ThingAssistant::readPromptFile(const ResourceBundle& bundle) {
  const auto bytes = bundle.contents("assist", "json");
  if (!bytes) return std::nullopt;
  try {
    return decodeAs<File>(JSONValue::parse(*bytes));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

const std::optional<ThingAssistant::File>& ThingAssistant::promptFile() {
  static const std::optional<File> file = readPromptFile(*ResourceBundle::main());
  return file;
}

std::string ThingAssistant::instructions(const File& file, std::string_view language) {
  auto examples = file.examples.find(std::string(language));
  if (examples == file.examples.end()) examples = file.examples.find("en");
  std::vector<std::string_view> lines(file.instructions.begin(), file.instructions.end());
  if (examples != file.examples.end()) lines.insert(lines.end(), examples->second.begin(), examples->second.end());
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::string ThingAssistant::instructions(const File& file) { return instructions(file, resolveAppLanguage()); }

std::vector<ProposalChoice> ThingAssistant::kindChoices(const CategoryStyles& styles) {
  std::vector<ProposalChoice> choices;
  for (const auto& style : styles.all()) choices.push_back({style.id, {style.name}});
  return choices;
}

std::vector<ProposalChoice> ThingAssistant::suggestionChoices(std::span<const CatalogEntry> catalog) {
  std::vector<ProposalChoice> choices;
  choices.reserve(catalog.size());
  for (const auto& entry : catalog) choices.push_back({entry.id, {entry.title}});
  return choices;
}

std::vector<CatalogEntry> ThingAssistant::mentionedEntries(std::string_view sentence,
                                                           std::span<const CatalogEntry> catalog) {
  const auto choices = suggestionChoices(catalog);
  const auto ids = Engine::suggestionCandidates(sentence, choices);
  const std::set<std::string> mentioned(ids.begin(), ids.end());
  std::vector<CatalogEntry> entries;
  for (const auto& entry : catalog) {
    if (mentioned.contains(entry.id)) entries.push_back(entry);
  }
  return entries;
}

GenerationSchema ThingAssistant::schema(std::span<const Field> fields, std::span<const CatalogEntry> mentioned,
                                        const CategoryStyles& styles) {
  std::vector<std::string> kindNames;
  for (const auto& choice : kindChoices(styles)) kindNames.insert(kindNames.end(), choice.names.begin(), choice.names.end());
  kindNames = firstOfEach(std::move(kindNames));
  // "none" closes the titles, once: a title that reads "none" is that same choice.
  std::vector<std::string> titles;
  for (const auto& entry : mentioned) {
    if (entry.title != noSuggestion) titles.push_back(entry.title);
  }
  titles = firstOfEach(std::move(titles));
  titles.emplace_back(noSuggestion);

  DynamicGenerationSchema root{"ThingProposal", std::nullopt, {}};
  for (const auto& field : fields) {
    root.properties.push_back({field.name, field.description, valueOf(field, kindNames, titles), false});
  }
  return GenerationSchema::make(std::move(root));
}

std::string ThingAssistant::suggestionLine(const CatalogEntry& entry, const CategoryStyles& styles) {
  return "- " + entry.title + ": kind " + styles.style(entry.category).name + ", needsAppointment " +
         (entry.rule.mode == Mode::appointment ? "true" : "false");
}

std::string ThingAssistant::prompt(std::string_view sentence, std::span<const CatalogEntry> mentioned,
                                   const CategoryStyles& styles) {
  std::string text = "Sentence: ";
  text += sentence;
  for (const auto& entry : mentioned) text += "\n" + suggestionLine(entry, styles);
  return text;
}

}  // namespace sorrelby
