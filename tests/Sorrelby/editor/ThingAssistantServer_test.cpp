// The assistant over a model server of the tests' own on 127.0.0.1, with the shipped
// prompt file: when it offers itself, what it sends, a proposal read and checked into
// the form's presets, an answer that does not read refused after its one retry, and a
// cancelled reading of a slow server.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "Sorrelby/editor/ThingAssistant.h"
#include "platform/assistant/ServerLanguageModel.h"
#include "tests/Sorrelby/editor/EditorFixtures.h"
#include "tests/support/ScriptedModelServer.h"

namespace sorrelby {
namespace thing_assistant_server_test {

using testing::ScriptedModelServer;

class AssistantOverAServer : public ::testing::Test {
 protected:
  AssistantOverAServer() {
    server.setModels({"qwen2.5:latest"});
    languageModel.configure(ServerLanguageModel::Configuration{
        std::get<ServerAddress>(ServerAddress::parse(server.address())), "qwen2.5", std::nullopt});
  }

  // Runs the main queue (and the retry's clock) until `done`; false after ten seconds.
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (main.pending() > 0) {
        main.runPosted();
      } else if (!main.waitForPosted(std::chrono::milliseconds(50)) && clock.pendingTimers() > 0) {
        clock.advance(ThingAssistant::retrySeconds);
      }
    }
    return true;
  }

  ThingAssistant::Outcome propose(const std::string& sentence) {
    std::optional<ThingAssistant::Outcome> outcome;
    auto reading = assistant.propose(sentence, catalog, [&](ThingAssistant::Outcome o) { outcome = std::move(o); });
    EXPECT_TRUE(until([&] { return outcome.has_value(); }));
    return outcome.value_or(ThingAssistant::Outcome{});
  }

  MainBundleScope bundle{std::make_shared<EditorBundle>()};
  CategoryStyles styles{healthHomeOther()};
  FakeMainExecutor main;
  FakeClock clock{FakeClock::defaultStart, "UTC", &main};
  ScriptedModelServer server;
  ServerLanguageModel languageModel{main};
  ThingAssistant assistant{languageModel, clock, main, styles,
                           ThingAssistant::readPromptFile(FolderBundle(std::filesystem::path(SORRELBY_SOURCE_DIR) /
                                                                       "resources"))};
  std::vector<CatalogEntry> catalog = {entry("dental", "Dentist"), entry("boiler", "Boiler service", "home")};
};

const std::string sixMonths =
    R"({"title":"Dentist","kind":"[category.health]","onlyOnce":false,"every":6,"unit":"month",)"
    R"("needsAppointment":true,"lastTime":"none","lastAgoCount":1,"lastAgoUnit":"month","suggestion":"none"})";

TEST_F(AssistantOverAServer, OffersItselfOnceTheServerListsTheModel) {
  EXPECT_EQ(assistant.availability(), "modelNotReady");
  EXPECT_TRUE(until([&] { return assistant.availability() == "available"; }));
  languageModel.configure(std::nullopt);
  EXPECT_EQ(assistant.availability(), "unavailable");
}

TEST_F(AssistantOverAServer, AProposalIsReadAndCheckedIntoPresets) {
  ASSERT_TRUE(until([&] { return assistant.availability() == "available"; }));
  assistant.prewarm();
  server.queueContent(sixMonths);
  const auto outcome = propose("dentist every six months");
  ASSERT_TRUE(outcome.proposal) << (outcome.error ? outcome.error->what() : "no proposal");
  EXPECT_EQ(outcome.proposal->title, "Dentist");
  EXPECT_EQ(outcome.proposal->every, 6);
  EXPECT_EQ(outcome.proposal->suggestion, "none");

  // What was asked: the prompt file's instructions, the sentence with the entry it
  // mentions, and the schema with the kinds and that entry's title.
  const auto requests = server.chatRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto body = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(body["model"], "qwen2.5:latest");
  EXPECT_EQ(body["messages"][0]["content"], ThingAssistant::instructions(*ThingAssistant::readPromptFile(
                                                FolderBundle(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources")),
                                            "xx"));
  EXPECT_TRUE(body["messages"][1]["content"].get<std::string>().starts_with(
      "Sentence: dentist every six months\n- Dentist: kind [category.health], needsAppointment true\n\n"));
  const auto& properties = body["response_format"]["json_schema"]["schema"]["properties"];
  EXPECT_EQ(properties["suggestion"]["enum"], (nlohmann::json{"Dentist", "none"}));
  EXPECT_EQ(properties["kind"]["enum"],
            (nlohmann::json{"[category.health]", "[category.home]", "[category.other]"}));

  // The form's presets, as the core reads the answer against the sentence.
  const ProposedAnswers presets =
      ThingAssistant::presets(*outcome.proposal, "dentist every six months",
                              ThingAssistant::PresetInputs{ThingAssistant::kindChoices(styles), {},
                                                           ThingAssistant::suggestionChoices(catalog), {}, {},
                                                           CalendarDate::fromYearMonthDay(2026, 1, 5)});
  EXPECT_EQ(presets.title, "Dentist");
  EXPECT_EQ(presets.category, "health");
  EXPECT_EQ(presets.comesBack, true);
  EXPECT_EQ(presets.every, DateDuration(0, 6, 0, 0));
  EXPECT_EQ(presets.mode, Mode::appointment);
}

TEST_F(AssistantOverAServer, AnAnswerThatDoesNotReadFailsAfterItsRetry) {
  ASSERT_TRUE(until([&] { return assistant.availability() == "available"; }));
  server.queueContent(R"({"title":"Dentist","every":"six"})");
  server.queueContent("Sure! The dentist, every six months.");
  const auto outcome = propose("dentist every six months");
  EXPECT_FALSE(outcome.proposal);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), LanguageModelError::Code::generationFailed);
  EXPECT_EQ(server.chatRequests().size(), 2u);

  // A server without the schema option answers the retry in words: still read.
  server.setSchemaOption(ScriptedModelServer::SchemaOption::refused);
  server.queueContent("```json\n" + sixMonths + "\n```");
  const auto fallback = propose("dentist every six months");
  EXPECT_TRUE(fallback.proposal) << (fallback.error ? fallback.error->what() : "");
}

TEST_F(AssistantOverAServer, ACancelledReadingOfASlowServerEndsAtOnce) {
  ASSERT_TRUE(until([&] { return assistant.availability() == "available"; }));
  server.hold();
  std::optional<ThingAssistant::Outcome> outcome;
  auto reading = assistant.propose("dentist every six months", catalog,
                                   [&](ThingAssistant::Outcome o) { outcome = std::move(o); });
  ASSERT_TRUE(server.waitForChatRequests(1));
  reading.cancel();
  ASSERT_TRUE(until([&] { return outcome.has_value(); }));
  EXPECT_TRUE(outcome->isCancelled());
  server.release();
}

}  // namespace thing_assistant_server_test
}  // namespace sorrelby
