// The assistant's prompt file, its instructions, the answer's schema and the inputs
// of the presets.

#include "Sorrelby/editor/ThingAssistant.h"

#include <gtest/gtest.h>

#include "core/values/JSONCoding.h"
#include "tests/Sorrelby/editor/EditorFixtures.h"
#include "tests/Sorrelby/resources/ResourceFixtures.h"

namespace sorrelby {
namespace thing_assistant_test {

using Choices = ThingAssistant::Choices;
using Schema = DynamicGenerationSchema;

// A file whose one field is `fieldJSON`.
std::string fileWithField(std::string_view fieldJSON) {
  return R"({"instructions": ["Read."], "examples": {}, "fields": [)" + std::string(fieldJSON) + "]}";
}

TEST(AssistantPromptFile, FieldsAndWhatSpoilsTheFile) {
  struct Case {
    const char* name;
    std::string field;
    std::optional<ThingAssistant::Field> read;  // none: no file
  };
  const Case cases[] = {
      {"a choices array",
       R"({"name": "unit", "type": "string", "description": "Unit.", "choices": ["day", "year"]})",
       ThingAssistant::Field{"unit", "string", "Unit.", Choices{Choices::Kind::list, {"day", "year"}}, {}, {}}},
      {"{kinds}", R"({"name": "kind", "type": "string", "description": "Kind.", "choices": "{kinds}"})",
       ThingAssistant::Field{"kind", "string", "Kind.", Choices{Choices::Kind::kinds, {}}, {}, {}}},
      {"{suggestions}",
       R"({"name": "suggestion", "type": "string", "description": "S.", "choices": "{suggestions}"})",
       ThingAssistant::Field{"suggestion", "string", "S.", Choices{Choices::Kind::suggestions, {}}, {}, {}}},
      {"bounds given", R"({"name": "every", "type": "integer", "description": "N.", "minimum": 1, "maximum": 99})",
       ThingAssistant::Field{"every", "integer", "N.", std::nullopt, 1, 99}},
      {"minimum and maximum absent", R"({"name": "every", "type": "integer", "description": "N."})",
       ThingAssistant::Field{"every", "integer", "N.", std::nullopt, std::nullopt, std::nullopt}},
      {"any other choices text", R"({"name": "kind", "type": "string", "description": "K.", "choices": "{kind}"})",
       std::nullopt},
      {"a field without description", R"({"name": "title", "type": "string"})", std::nullopt},
      {"a bound that is not an integer", R"({"name": "every", "type": "integer", "description": "N.", "minimum": 1.5})",
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto file = ThingAssistant::readPromptFile(*bundleWith("assist.json", fileWithField(c.field)));
    if (!c.read) {
      EXPECT_EQ(file, std::nullopt) << c.name;
      continue;
    }
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(file->fields, std::vector<ThingAssistant::Field>{*c.read}) << c.name;
  }
  EXPECT_EQ(ThingAssistant::readPromptFile(*bundleWith("other.json", fileWithField(""))), std::nullopt);
  EXPECT_EQ(ThingAssistant::readPromptFile(*bundleWith("assist.json", "{\"instructions\": [")), std::nullopt);
  EXPECT_EQ(ThingAssistant::readPromptFile(*bundleWith("assist.json", R"({"instructions": [], "fields": []})")),
            std::nullopt);
}

TEST(AssistantPromptFile, InstructionsTakeTheExamplesOfTheLanguageElseEnglish) {
  const ThingAssistant::File both{{"First.", "Second."}, {{"fr", {"Exemple."}}, {"en", {"Example.", "Again."}}}, {}};
  EXPECT_EQ(ThingAssistant::instructions(both, "fr"), "First.\nSecond.\nExemple.");
  EXPECT_EQ(ThingAssistant::instructions(both, "de"), "First.\nSecond.\nExample.\nAgain.");
  const ThingAssistant::File frenchOnly{{"First.", "Second."}, {{"fr", {"Exemple."}}}, {}};
  EXPECT_EQ(ThingAssistant::instructions(frenchOnly, "de"), "First.\nSecond.");
  const ThingAssistant::File noInstructions{{}, {{"en", {"Example."}}}, {}};
  EXPECT_EQ(ThingAssistant::instructions(noInstructions, "en"), "Example.");
}

class AssistantSchema : public ::testing::Test {
 protected:
  // The schema of the one field, its property's value.
  Schema::Value valueOf(const ThingAssistant::Field& field, const std::vector<CatalogEntry>& mentioned = {}) {
    const auto schema = ThingAssistant::schema(std::vector{field}, mentioned, styles_);
    EXPECT_EQ(schema.root().properties.size(), 1u);
    return schema.root().properties.at(0).schema;
  }

  MainBundleScope main_{echoBundle()};
  CategoryStyles styles_{healthHomeOther()};
};

TEST_F(AssistantSchema, PropertiesByType) {
  const Choices list{Choices::Kind::list, {"day", "year"}};
  const Choices kinds{Choices::Kind::kinds, {}};
  const Choices suggestions{Choices::Kind::suggestions, {}};
  // A user's category named like a built-in one: the name is offered once.
  CategoryStyles::Table table;
  table.set("row", Stamped<Category>({"mine", "[category.home]", "paletteRose", 1}, "2026-01-01T00:00:00Z", "test"));
  styles_.update(table);
  const std::vector<CatalogEntry> twoDentists = {entry("a", "Dentist"), entry("b", "Dentist"), entry("c", "Eyes")};
  const std::vector<CatalogEntry> titledNone = {entry("a", "none"), entry("b", "Dentist")};

  struct Case {
    const char* name;
    ThingAssistant::Field field;
    std::vector<CatalogEntry> mentioned;
    Schema::Value value;
  };
  const Case cases[] = {
      {"an integer with only a maximum", {"every", "integer", "N.", list, std::nullopt, 5}, {}, Schema::Integer{{}, 5}},
      {"an integer with neither bound", {"every", "integer", "N.", std::nullopt, {}, {}}, {}, Schema::Integer{}},
      {"a boolean with choices", {"onlyOnce", "boolean", "B.", list, 1, 2}, {}, Schema::Boolean{}},
      {"a text without choices", {"title", "string", "T.", std::nullopt, 1, 2}, {}, Schema::Text{}},
      {"a capitalised type is a text", {"every", "Integer", "N.", std::nullopt, {}, {}}, {}, Schema::Text{}},
      {"a list, in file order", {"unit", "string", "U.", list, {}, {}}, {}, Schema::AnyOf{"unit", {"day", "year"}}},
      {"the kind names, each once",
       {"kind", "string", "K.", kinds, {}, {}},
       {},
       Schema::AnyOf{"kind", {"[category.health]", "[category.home]", "[category.other]"}}},
      {"the titles, each once, then none",
       {"suggestion", "text", "S.", suggestions, {}, {}},
       twoDentists,
       Schema::AnyOf{"suggestion", {"Dentist", "Eyes", "none"}}},
      {"a title reading none: none once, last",
       {"suggestion", "text", "S.", suggestions, {}, {}},
       titledNone,
       Schema::AnyOf{"suggestion", {"Dentist", "none"}}},
      {"no mention: none alone", {"suggestion", "text", "S.", suggestions, {}, {}}, {}, Schema::AnyOf{"suggestion", {"none"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(valueOf(c.field, c.mentioned), c.value) << c.name;
}

TEST_F(AssistantSchema, TheRootAndWhatIsRefused) {
  const auto schema = ThingAssistant::schema(smallPromptFile().fields, {}, styles_);
  EXPECT_EQ(schema.root().name, "ThingProposal");
  EXPECT_EQ(schema.root().description, std::nullopt);
  ASSERT_EQ(schema.root().properties.size(), 3u);
  const auto& title = schema.root().properties.at(0);
  EXPECT_EQ(title.name, "title");
  EXPECT_EQ(title.description, "The thing.");
  EXPECT_FALSE(title.isOptional);

  EXPECT_TRUE(ThingAssistant::schema({}, {}, styles_).root().properties.empty());

  const std::vector<ThingAssistant::Field> twice = {{"title", "string", "T.", {}, {}, {}},
                                                    {"title", "boolean", "B.", {}, {}, {}}};
  EXPECT_THROW(ThingAssistant::schema(twice, {}, styles_), LanguageModelError);
  // No categories at all: the kinds are an empty list, which is refused.
  const CategoryStyles none{{}};
  ASSERT_TRUE(none.all().empty());
  const ThingAssistant::Field kind{"kind", "string", "K.", Choices{Choices::Kind::kinds, {}}, {}, {}};
  EXPECT_THROW(ThingAssistant::schema(std::vector{kind}, {}, none), LanguageModelError);
}

TEST_F(AssistantSchema, PromptLinesOfTheMentionedEntries) {
  const std::vector<CatalogEntry> catalog = {entry("dentist-a", "Dentist"),
                                             entry("dentist-b", "Dentist", "home", Mode::task),
                                             entry("boiler", "Boiler service", "home")};
  const auto mentioned = ThingAssistant::mentionedEntries("Dentist for Léa", catalog);
  ASSERT_EQ(mentioned.size(), 2u);
  EXPECT_EQ(ThingAssistant::prompt("Dentist for Léa", mentioned, styles_),
            "Sentence: Dentist for Léa\n"
            "- Dentist: kind [category.health], needsAppointment true\n"
            "- Dentist: kind [category.home], needsAppointment false");
  EXPECT_EQ(ThingAssistant::prompt("water the plants", ThingAssistant::mentionedEntries("water the plants", catalog),
                                   styles_),
            "Sentence: water the plants");
}

TEST(AssistantPresets, PeopleMonthsAndTheSentence) {
  const MainBundleScope main(echoBundle());
  EXPECT_EQ(ThingAssistant::contactChoice({"c1", "Léa", std::nullopt, std::nullopt, std::nullopt}, "Léa"),
            (ProposalChoice{"c1", {"Léa", "Léa"}}));
  EXPECT_EQ(ThingAssistant::contactChoice({"c2", "Tom", "Martin", std::nullopt, std::nullopt}, "Tom Martin"),
            (ProposalChoice{"c2", {"Tom", "Tom Martin", "Tom Martin"}}));
  EXPECT_EQ(ThingAssistant::groupChoice({"work", std::nullopt, 0}), (ProposalChoice{"work", {"[group.work]"}}));
  EXPECT_EQ(ThingAssistant::groupChoice({"group-1", std::nullopt, 0}), (ProposalChoice{"group-1", {"[group.family]"}}));
  EXPECT_EQ(ThingAssistant::groupChoice({"work", "Office", 0}), (ProposalChoice{"work", {"Office"}}));

  const std::vector<std::string> languages = {"en", "fr"};
  const auto months = ThingAssistant::monthNames(languages);
  ASSERT_EQ(months.size(), 12u);
  for (const auto& names : months) EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(months.at(0), (std::vector<std::string>{"January", "January", "janvier", "janvier"}));
  EXPECT_EQ(months.at(7), (std::vector<std::string>{"August", "August", "août", "août"}));

  // The inputs reach the core's reading of the sentence.
  ThingAssistant::PresetInputs inputs;
  inputs.people = {ThingAssistant::contactChoice({"c1", "Léa", std::nullopt, std::nullopt, std::nullopt}, "Léa")};
  inputs.monthNames = months;
  inputs.lastAgo = {DateDuration(0, 3, 0, 0)};
  inputs.today = CalendarDate::fromYearMonthDay(2026, 5, 10);
  ThingProposal proposal;
  proposal.title = "dentist";
  proposal.lastTime = "month";
  const auto answers = ThingAssistant::presets(proposal, "dentist for Léa, last time in janvier", inputs);
  EXPECT_EQ(answers.title, "Dentist");
  EXPECT_EQ(answers.personId, "c1");
  EXPECT_EQ(answers.date, DateAnswer::lastOn(CalendarDate::fromYearMonthDay(2026, 1, 1)));
}

}  // namespace thing_assistant_test
}  // namespace sorrelby
