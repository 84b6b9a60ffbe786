// Proposals over the scripted model: what the model is asked, which session answers,
// the one retry after a second, and how a proposal ends.

#include <gtest/gtest.h>

#include <functional>

#include "Sorrelby/editor/ThingAssistant.h"
#include "tests/Sorrelby/editor/EditorFixtures.h"

namespace sorrelby {
namespace thing_assistant_proposals_test {

using Code = LanguageModelError::Code;

LanguageModelError failure(const char* message) { return {Code::generationFailed, message}; }

ThingProposal titled(std::string title) {
  ThingProposal proposal;
  proposal.title = std::move(title);
  return proposal;
}

const std::vector<std::string>* suggestionChoices(const GenerationSchema& schema) {
  const auto* property = schema.property("suggestion");
  const auto* anyOf = property ? std::get_if<DynamicGenerationSchema::AnyOf>(&property->schema) : nullptr;
  return anyOf ? &anyOf->choices : nullptr;
}

TEST(AssistantProposals, AvailabilityInWords) {
  using Reason = LanguageModelAvailability::Reason;
  struct Case {
    std::optional<Reason> reason;
    const char* word;
  };
  const Case cases[] = {{std::nullopt, "available"},
                        {Reason::deviceNotEligible, "deviceNotEligible"},
                        {Reason::notEnabled, "appleIntelligenceNotEnabled"},
                        {Reason::modelNotReady, "modelNotReady"},
                        {Reason::other, "unavailable"}};
  for (const auto& c : cases) {
    AssistantRig rig;
    rig.model.setAvailability({c.reason});
    EXPECT_EQ(rig.assistant.availability(), c.word);
  }
  AssistantRig noFile(std::nullopt);
  EXPECT_EQ(noFile.assistant.availability(), "noInstructions");
}

// One proposal from start to end: the sentence, the catalogue, the script, and what it
// must have asked and given.
struct Row {
  const char* name;
  std::string sentence;
  std::vector<CatalogEntry> catalog;
  std::function<void(ScriptedLanguageModel&)> script;
  // Expected.
  std::vector<std::string> prompts;  // one per request, in order
  std::vector<std::string> suggestions;
  std::optional<ThingProposal> proposal;
  std::optional<std::string> error;
};

TEST(AssistantProposals, FromTheSentenceToTheEnd) {
  const CatalogEntry dentistA = entry("dentist-a", "Dentist");
  const CatalogEntry dentistB = entry("dentist-b", "Dentist", "home", Mode::task);
  const CatalogEntry boiler = entry("boiler", "Boiler service", "home");
  const Row rows[] = {
      {"no entry mentioned",
       "water the plants",
       {dentistA, boiler},
       [](auto& m) { m.queueAnswer(R"({"title": "Water the plants", "unknown": 1})"); },
       {"Sentence: water the plants"},
       {"none"},
       titled("Water the plants"),
       std::nullopt},
      {"two entries of one title, a task and an appointment",
       "dentist for Léa",
       {dentistA, boiler, dentistB},
       [](auto& m) { m.queueAnswer(R"({"title": "dentist", "suggestion": "Dentist"})"); },
       {"Sentence: dentist for Léa\n- Dentist: kind [category.health], needsAppointment true\n"
        "- Dentist: kind [category.home], needsAppointment false"},
       {"Dentist", "none"},
       [] {
         auto p = titled("dentist");
         p.suggestion = "Dentist";
         return p;
       }(),
       std::nullopt},
      {"fail, then succeed",
       "vet",
       {},
       [](auto& m) {
         m.queueError(failure("busy"));
         m.queueAnswer(R"({"title": "Vet"})");
       },
       {"Sentence: vet", "Sentence: vet"},
       {"none"},
       titled("Vet"),
       std::nullopt},
      {"fail twice: the second error",
       "vet",
       {},
       [](auto& m) {
         m.queueError(failure("first"));
         m.queueError(failure("second"));
       },
       {"Sentence: vet", "Sentence: vet"},
       {"none"},
       std::nullopt,
       "second"},
      {"every as text is a failed attempt",
       "vet",
       {},
       [](auto& m) {
         m.queueAnswer(R"({"title": "Vet", "every": "two"})");
         m.queueAnswer(R"({"title": "Vet", "every": 2})");
       },
       {"Sentence: vet", "Sentence: vet"},
       {"none"},
       [] {
         auto p = titled("Vet");
         p.every = 2;
         return p;
       }(),
       std::nullopt},
      {"no JSON object twice",
       "vet",
       {},
       [](auto& m) {
         m.queueAnswer("[1, 2]");
         m.queueAnswer("{\"title\": ");
       },
       {"Sentence: vet", "Sentence: vet"},
       {"none"},
       std::nullopt,
       "the answer is no proposal"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AssistantRig rig;
    row.script(rig.model);
    const auto outcome = rig.propose(row.sentence, row.catalog);
    EXPECT_EQ(outcome.proposal, row.proposal);
    EXPECT_EQ(outcome.error.has_value(), row.error.has_value());
    if (outcome.error && row.error) {
      EXPECT_NE(std::string(outcome.error->what()).find(*row.error), std::string::npos);
    }
    const auto requests = rig.model.requests();
    ASSERT_EQ(requests.size(), row.prompts.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].prompt, row.prompts[i]);
      EXPECT_EQ(requests[i].options, (GenerationOptions{true, true}));
      EXPECT_EQ(requests[i].session, i);  // a session of its own for each attempt
      const auto* suggestions = suggestionChoices(requests[i].schema);
      ASSERT_NE(suggestions, nullptr);
      EXPECT_EQ(*suggestions, row.suggestions);
    }
    for (const auto& session : rig.model.sessions()) EXPECT_EQ(session.instructions, "Read the sentence.\nExample.");
  }
}

TEST(AssistantProposals, ThePrewarmedSessionServesTheFirstAttemptOnly) {
  AssistantRig rig;
  rig.assistant.prewarm();
  rig.assistant.prewarm();  // one held already: nothing more
  ASSERT_EQ(rig.model.sessions().size(), 1u);
  EXPECT_EQ(rig.model.sessions()[0].prewarms, 1);
  EXPECT_TRUE(rig.assistant.hasPrewarmedSession());

  rig.model.queueError(failure("busy"));
  rig.model.queueAnswer(R"({"title": "Vet"})");
  std::optional<ThingAssistant::Outcome> outcome;
  auto reading = rig.assistant.propose("vet", {}, [&](auto o) { outcome = std::move(o); });
  EXPECT_FALSE(rig.assistant.hasPrewarmedSession());  // taken at once
  ASSERT_TRUE(rig.main.waitForPosted());
  rig.main.runPosted();
  // The retry waits its second on the clock.
  rig.clock.advance(0.9);
  EXPECT_EQ(rig.model.requests().size(), 1u);
  rig.clock.advance(0.1);
  EXPECT_EQ(rig.finish(outcome).proposal, titled("Vet"));

  const auto requests = rig.model.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].session, 0u);
  EXPECT_EQ(requests[1].session, 1u);
  EXPECT_EQ(rig.model.sessions()[1].prewarms, 0);
  EXPECT_FALSE(rig.assistant.hasPrewarmedSession());
  rig.assistant.prewarm();  // the next showing of the sheet prewarms again
  EXPECT_TRUE(rig.assistant.hasPrewarmedSession());
}

TEST(AssistantProposals, NoProposalWithoutTheModelAndARefusedSchemaAtOnce) {
  AssistantRig unavailable;
  unavailable.model.setAvailability(LanguageModelAvailability::unavailable(LanguageModelAvailability::Reason::other));
  unavailable.assistant.prewarm();
  std::optional<ThingAssistant::Outcome> outcome;
  auto reading = unavailable.assistant.propose("vet", {}, [&](auto o) { outcome = std::move(o); });
  EXPECT_FALSE(outcome);  // never inside the call
  const auto ended = unavailable.finish(outcome);
  EXPECT_FALSE(ended.proposal);
  EXPECT_FALSE(ended.error);
  EXPECT_TRUE(unavailable.model.sessions().empty());

  AssistantRig noFile(std::nullopt);
  EXPECT_FALSE(noFile.propose("vet").error);
  EXPECT_TRUE(noFile.model.sessions().empty());

  // Two fields of one name: refused, no model call, no retry, the prewarmed session kept.
  auto file = smallPromptFile();
  file.fields.push_back(file.fields.front());
  AssistantRig refused(file);
  refused.assistant.prewarm();
  const auto failed = refused.propose("vet");
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->code(), Code::invalidSchema);
  EXPECT_TRUE(refused.model.requests().empty());
  EXPECT_EQ(refused.clock.pendingTimers(), 0u);
  EXPECT_TRUE(refused.assistant.hasPrewarmedSession());
}

TEST(AssistantProposals, ACancelEndsWithTheCancellationError) {
  // During the wait before the retry.
  AssistantRig waiting;
  waiting.model.queueError(failure("busy"));
  waiting.model.queueAnswer(R"({"title": "Vet"})");
  std::optional<ThingAssistant::Outcome> outcome;
  auto reading = waiting.assistant.propose("vet", {}, [&](auto o) { outcome = std::move(o); });
  ASSERT_TRUE(waiting.main.waitForPosted());
  waiting.main.runPosted();
  ASSERT_EQ(waiting.clock.pendingTimers(), 1u);
  reading.cancel();
  EXPECT_TRUE(reading.isCancelled());
  EXPECT_TRUE(waiting.finish(outcome).isCancelled());
  waiting.clock.advance(5);
  EXPECT_EQ(waiting.model.requests().size(), 1u);  // no second attempt

  // During the model's answer: the request is stopped, and a late answer changes nothing.
  AssistantRig asking;
  asking.model.hold();
  asking.model.queueAnswer(R"({"title": "Vet"})");
  std::optional<ThingAssistant::Outcome> stopped;
  int calls = 0;
  auto held = asking.assistant.propose("vet", {}, [&](auto o) {
    ++calls;
    stopped = std::move(o);
  });
  ASSERT_TRUE(asking.model.waitForRequests(1));
  held.cancel();
  held.cancel();
  EXPECT_TRUE(asking.finish(stopped).isCancelled());
  asking.main.waitForPosted(std::chrono::milliseconds(200));
  asking.main.runPosted();
  asking.clock.advance(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asking.model.requests().size(), 1u);

  // Dropping the handle stops the worker and calls nothing.
  AssistantRig dropped;
  dropped.model.hold();
  bool called = false;
  {
    auto gone = dropped.assistant.propose("vet", {}, [&](auto) { called = true; });
    ASSERT_TRUE(dropped.model.waitForRequests(1));
  }
  dropped.main.runPosted();
  EXPECT_FALSE(called);
}

}  // namespace thing_assistant_proposals_test
}  // namespace sorrelby
