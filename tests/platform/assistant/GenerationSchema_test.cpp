// Generation schemas: a well-formed one keeps its properties in order; malformed ones
// are refused before any model sees them.

#include "platform/assistant/GenerationSchema.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/assistant/LanguageModel.h"

namespace sorrelby {
namespace generation_schema_test {

using Schema = DynamicGenerationSchema;

Schema proposal() {
  return Schema{"ThingProposal",
                std::nullopt,
                {{"title", "the thing's title", Schema::Text{}},
                 {"onlyOnce", "does not come back", Schema::Boolean{}},
                 {"every", "count of the rhythm", Schema::Integer{1, 99}},
                 {"kind", "one of the kinds", Schema::AnyOf{"kind", {"Health", "Home"}}},
                 {"lastAgoCount", std::nullopt, Schema::Integer{std::nullopt, 5}}}};
}

TEST(GenerationSchema, KeepsAWellFormedSchemaAsItIs) {
  const GenerationSchema schema = GenerationSchema::make(proposal());
  EXPECT_EQ(schema.root(), proposal());
  ASSERT_NE(schema.property("kind"), nullptr);
  EXPECT_EQ(std::get<Schema::AnyOf>(schema.property("kind")->schema).choices,
            (std::vector<std::string>{"Health", "Home"}));
  EXPECT_EQ(schema.property("missing"), nullptr);
  EXPECT_NO_THROW(GenerationSchema::make(Schema{"Empty", std::nullopt, {}}));
}

TEST(GenerationSchema, RefusesMalformedSchemas) {
  const std::pair<const char*, std::function<void(Schema&)>> cases[] = {
      {"no root name", [](Schema& s) { s.name.clear(); }},
      {"a property without a name", [](Schema& s) { s.properties[0].name.clear(); }},
      {"two properties of one name", [](Schema& s) { s.properties[1].name = "title"; }},
      {"minimum above maximum", [](Schema& s) { s.properties[2].schema = Schema::Integer{10, 9}; }},
      {"no choice", [](Schema& s) { s.properties[3].schema = Schema::AnyOf{"kind", {}}; }},
      {"a choice twice", [](Schema& s) { s.properties[3].schema = Schema::AnyOf{"kind", {"none", "a", "none"}}; }},
      {"a choice list without a name", [](Schema& s) { s.properties[3].schema = Schema::AnyOf{"", {"a"}}; }},
      {"a choice that is not UTF-8", [](Schema& s) { s.properties[3].schema = Schema::AnyOf{"kind", {"\xff"}}; }},
      {"a description that is not UTF-8", [](Schema& s) { s.properties[0].description = "\xc3"; }},
  };
  for (const auto& [name, spoil] : cases) {
    Schema schema = proposal();
    spoil(schema);
    try {
      GenerationSchema::make(schema);
      ADD_FAILURE() << name << ": accepted";
    } catch (const LanguageModelError& error) {
      EXPECT_EQ(error.code(), LanguageModelError::Code::invalidSchema) << name;
    }
  }
}

}  // namespace generation_schema_test
}  // namespace sorrelby
