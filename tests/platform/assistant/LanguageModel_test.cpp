// The language models the assistant runs on: none on Linux, and the scripted one of
// the tests, with answers held until released, stopped requests and a record of what
// was asked.

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <thread>

#include "platform/assistant/UnavailableLanguageModel.h"
#include "tests/support/ScriptedLanguageModel.h"

namespace sorrelby {
namespace language_model_test {

GenerationSchema schema() {
  return GenerationSchema::make({"ThingProposal", std::nullopt, {{"title", std::nullopt, DynamicGenerationSchema::Text{}}}});
}

LanguageModelError::Code codeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const LanguageModelError& error) {
    return error.code();
  }
  ADD_FAILURE() << "no error";
  return LanguageModelError::Code::generationFailed;
}

TEST(UnavailableLanguageModel, IsUnavailableForAnOtherReasonAndAnswersNothing) {
  UnavailableLanguageModel model;
  EXPECT_EQ(model.availability(), LanguageModelAvailability::unavailable(LanguageModelAvailability::Reason::other));
  auto session = model.makeSession("instructions");
  session->prewarm();
  EXPECT_EQ(codeOf([&] { session->respond("Sentence: x", schema(), {}, {}); }),
            LanguageModelError::Code::unavailable);
}

TEST(ScriptedLanguageModel, AnswersInOrderAndRecordsWhatWasAsked) {
  ScriptedLanguageModel model;
  model.queueError(LanguageModelError(LanguageModelError::Code::generationFailed, "first attempt"));
  model.queueAnswer(R"({"title":"Dentist"})");
  auto prewarmed = model.makeSession("lines");
  prewarmed->prewarm();
  auto fresh = model.makeSession("lines");

  EXPECT_EQ(codeOf([&] { prewarmed->respond("Sentence: a", schema(), {}, {}); }),
            LanguageModelError::Code::generationFailed);
  EXPECT_EQ(fresh->respond("Sentence: a", schema(), {true, false}, {}), R"({"title":"Dentist"})");
  EXPECT_EQ(codeOf([&] { fresh->respond("Sentence: b", schema(), {}, {}); }),
            LanguageModelError::Code::generationFailed);  // nothing left

  const auto sessions = model.sessions();
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0].prewarms, 1);
  EXPECT_EQ(sessions[1].prewarms, 0);
  const auto requests = model.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].session, 0u);
  EXPECT_EQ(requests[1].session, 1u);
  EXPECT_EQ(requests[1].options, (GenerationOptions{true, false}));
  EXPECT_EQ(requests[1].schema, schema());
  EXPECT_EQ(requests[2].prompt, "Sentence: b");
}

TEST(ScriptedLanguageModel, AHeldAnswerWaitsForReleaseOrForAStop) {
  ScriptedLanguageModel model;
  model.queueAnswer(R"({"title":"Vet"})");
  model.hold();
  auto session = model.makeSession("lines");

  std::stop_source stopping;
  LanguageModelError::Code stopped = LanguageModelError::Code::generationFailed;
  std::thread first([&] { stopped = codeOf([&] { session->respond("one", schema(), {}, stopping.get_token()); }); });
  ASSERT_TRUE(model.waitForRequests(1));
  stopping.request_stop();
  first.join();
  EXPECT_EQ(stopped, LanguageModelError::Code::cancelled);

  std::string answer;
  std::thread second([&] { answer = session->respond("two", schema(), {}, {}); });
  ASSERT_TRUE(model.waitForRequests(2));
  EXPECT_TRUE(answer.empty());  // still held
  model.release();
  second.join();
  EXPECT_EQ(answer, R"({"title":"Vet"})");  // the stopped request took nothing
}

}  // namespace language_model_test
}  // namespace sorrelby
