// The language model over a local chat-completions server, against a scripted server
// of the tests' own on 127.0.0.1: the typed address and its loopback rule, the
// availability states, the requests, the answers read against the schema, the
// fallback for servers without the JSON-schema option, and stopping a slow answer.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>

#include "platform/assistant/ServerLanguageModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedModelServer.h"

namespace sorrelby {
namespace server_language_model_test {

using testing::ScriptedModelServer;
using Code = LanguageModelError::Code;
using Reason = LanguageModelAvailability::Reason;
using Problem = ServerAddress::Problem;
// An answer, or the code of the error a request ended with.
using Result = std::variant<std::string, Code>;

ServerAddress addressOf(const std::string& text) { return std::get<ServerAddress>(ServerAddress::parse(text)); }

TEST(ServerAddress, WhatIsTakenAndHowItIsSent) {
  struct Case {
    const char* typed;
    std::variant<const char*, Problem> expected;  // the canonical text, or the problem
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"  HTTP://LocalHost:11434/v1/ ", "http://127.0.0.1:11434"},
      {"127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.10.0.3:1234", "http://127.10.0.3:1234"},
      {"http://[::1]:8080", "http://[::1]:8080"},
      {"http://[0:0:0:0:0:0:0:1]:8080", "http://[::1]:8080"},
      {"https://Models.Example.org/llm/v1", "https://models.example.org/llm"},
      {"https://10.0.0.5:8443", "https://10.0.0.5:8443"},
      {"", Problem::empty},
      {"   ", Problem::empty},
      // Plain http leaves this computer: refused, https would be taken.
      {"http://192.168.1.10:8080", Problem::plainHttpElsewhere},
      {"http://models.example.org", Problem::plainHttpElsewhere},
      {"http://localhost.example.org:8080", Problem::plainHttpElsewhere},
      {"http://[::2]:8080", Problem::plainHttpElsewhere},
      // Forms a resolver would read as loopback or anything else: never guessed at.
      {"http://127.0b0.1:8080", Problem::badHost},
      {"http://127.1:8080", Problem::badHost},
      {"http://0x7f.0.0.1:8080", Problem::badHost},
      {"http://0177.0.0.1:8080", Problem::badHost},
      {"http://2130706433:8080", Problem::badHost},
      {"http://127.0.0.256", Problem::badHost},
      {"http://[::1", Problem::malformed},
      {"http://[zz::1]:80", Problem::badHost},
      {"http://127.0.0.1@evil.example.org", Problem::malformed},
      {"http://evil.example.org#@127.0.0.1", Problem::malformed},
      {"http://127.0.0.1:8080?x=1", Problem::malformed},
      {"http://127.0.0.1:8080/a/../b", Problem::malformed},
      {"http://127.0.0.1 :8080", Problem::malformed},
      {"http://127.0.0.1:0", Problem::badPort},
      {"http://127.0.0.1:65536", Problem::badPort},
      {"http://127.0.0.1:80a", Problem::badPort},
      {"http://127.0.0.1:", Problem::badPort},
      {"ftp://127.0.0.1", Problem::unsupportedScheme},
      {"file:///etc/passwd", Problem::unsupportedScheme},
  };
  for (const auto& c : cases) {
    const auto parsed = ServerAddress::parse(c.typed);
    if (const auto* text = std::get_if<const char*>(&c.expected)) {
      ASSERT_TRUE(std::holds_alternative<ServerAddress>(parsed)) << c.typed;
      const auto& address = std::get<ServerAddress>(parsed);
      EXPECT_EQ(address.text(), *text) << c.typed;
      EXPECT_EQ(ServerAddress::parse(address.text()), parsed) << c.typed;
    } else {
      ASSERT_TRUE(std::holds_alternative<Problem>(parsed)) << c.typed;
      EXPECT_EQ(std::get<Problem>(parsed), std::get<Problem>(c.expected)) << c.typed;
    }
  }
  EXPECT_EQ(addressOf("localhost:8080/v1").url("/v1/models"), "http://127.0.0.1:8080/v1/models");
  EXPECT_EQ(addressOf("https://example.org/llm").url("/v1/models"), "https://example.org:443/llm/v1/models");
}

TEST(ServerLanguageModel, ModelsListNamesTheModel) {
  const std::string reply =
      R"({"object":"list","data":[{"id":"models/qwen2.5-1.5b-instruct.gguf"},{"id":"llama3.2:latest"},{"id":"phi"}]})";
  struct Case {
    const char* wanted;
    std::optional<std::string> listed;
  };
  const Case cases[] = {{"phi", "phi"},
                        {"llama3.2", "llama3.2:latest"},
                        {"qwen2.5-1.5b-instruct", "models/qwen2.5-1.5b-instruct.gguf"},
                        {"", "models/qwen2.5-1.5b-instruct.gguf"},
                        {"mistral", std::nullopt},
                        {"llama3", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ServerLanguageModel::listedModel(reply, c.wanted), c.listed) << c.wanted;
  for (const char* garbage : {"", "{", "[]", R"({"data":{}})", R"({"data":[1,{"id":2}]})"}) {
    EXPECT_EQ(ServerLanguageModel::listedModel(garbage, ""), std::nullopt) << garbage;
  }
}

GenerationSchema proposalSchema() {
  using S = DynamicGenerationSchema;
  return GenerationSchema::make({"ThingProposal",
                                 std::nullopt,
                                 {{"title", "The thing.", S::Text{}},
                                  {"every", std::nullopt, S::Integer{1, 99}},
                                  {"unit", std::nullopt, S::AnyOf{"unit", {"month", "year"}}},
                                  {"needsAppointment", std::nullopt, S::Boolean{}}}});
}

TEST(ServerLanguageModel, AnswersAreReadAgainstTheSchema) {
  const GenerationSchema schema = proposalSchema();
  const std::string good = R"({"title":"Dentist","every":6,"unit":"month","needsAppointment":true})";
  const std::string canonical = R"({"every":6,"needsAppointment":true,"title":"Dentist","unit":"month"})";
  struct Case {
    const char* name;
    std::string reply;
    bool taken;
  };
  const Case cases[] = {
      {"as asked", ScriptedModelServer::replyWith(good), true},
      {"in a fence with words around", ScriptedModelServer::replyWith("Here it is:\n```json\n" + good + "\n```"), true},
      {"with a member more", ScriptedModelServer::replyWith(
                                 R"({"title":"Dentist","every":6.0,"unit":"month","needsAppointment":true,"x":1})"),
       true},
      {"a member missing", ScriptedModelServer::replyWith(R"({"title":"Dentist","every":6,"unit":"month"})"), false},
      {"a member null",
       ScriptedModelServer::replyWith(R"({"title":null,"every":6,"unit":"month","needsAppointment":true})"), false},
      {"every as a text",
       ScriptedModelServer::replyWith(R"({"title":"D","every":"six","unit":"month","needsAppointment":true})"), false},
      {"every not whole",
       ScriptedModelServer::replyWith(R"({"title":"D","every":6.5,"unit":"month","needsAppointment":true})"), false},
      {"every out of bounds",
       ScriptedModelServer::replyWith(R"({"title":"D","every":100,"unit":"month","needsAppointment":true})"), false},
      {"a unit not offered",
       ScriptedModelServer::replyWith(R"({"title":"D","every":6,"unit":"fortnight","needsAppointment":true})"), false},
      {"a Boolean as a text",
       ScriptedModelServer::replyWith(R"({"title":"D","every":6,"unit":"month","needsAppointment":"yes"})"), false},
      {"an array", ScriptedModelServer::replyWith(R"([{"title":"D"}])"), false},
      {"words only", ScriptedModelServer::replyWith("I cannot help with that."), false},
      {"a broken object", ScriptedModelServer::replyWith(R"({"title":"D",)"), false},
      {"deep nesting", ScriptedModelServer::replyWith(std::string(100000, '[') + "{" + std::string(100000, ']') + "}"),
       false},
      {"no choices", R"({"choices":[]})", false},
      {"content not a text", R"({"choices":[{"message":{"content":{"title":"D"}}}]})", false},
      {"not JSON", "<html>502 Bad Gateway</html>", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    try {
      const std::string answer = ServerLanguageModel::checkedAnswer(c.reply, schema);
      EXPECT_TRUE(c.taken) << c.name;
      EXPECT_EQ(answer, canonical) << c.name;
    } catch (const LanguageModelError& error) {
      EXPECT_FALSE(c.taken) << c.name << ": " << error.what();
      EXPECT_EQ(error.code(), Code::generationFailed) << c.name;
    }
  }
}

// A model over one scripted server, with a main queue the test drives.
class ServerModelTest : public ::testing::Test {
 protected:
  ServerLanguageModel::Configuration configuration(const std::string& name = "phi",
                                                   std::optional<std::string> key = std::nullopt) const {
    return {addressOf(server.address()), name, std::move(key)};
  }

  // Runs the main queue until `done` holds; false after ten seconds.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      main.runPosted();
      if (done()) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      main.waitForPosted(std::min(left, std::chrono::milliseconds(100)));
    }
    return true;
  }

  bool becomes(LanguageModelAvailability availability) {
    return runUntil([&] { return model.availability() == availability; });
  }

  // The answer to one request, or its error's code.
  Result ask(LanguageModelSession& session, std::stop_token stop = {}) {
    try {
      return session.respond("Sentence: dentist every six months", proposalSchema(), {}, stop);
    } catch (const LanguageModelError& error) {
      return error.code();
    }
  }

  ScriptedModelServer server;
  FakeMainExecutor main;
  ServerLanguageModel model{main};
};

TEST_F(ServerModelTest, AvailabilityFollowsTheConfigurationAndTheServer) {
  const auto notReady = LanguageModelAvailability::unavailable(Reason::modelNotReady);
  EXPECT_EQ(model.availability(), LanguageModelAvailability::unavailable(Reason::other));
  int changes = 0;
  Cancellable watch = model.observeAvailability([&] { ++changes; });

  // The server does not list the model: not ready, and asked again while not ready.
  server.setModels({"mistral"});
  model.configure(configuration("phi"));
  EXPECT_EQ(model.availability(), notReady);
  ASSERT_TRUE(runUntil([&] { return server.modelListings() >= 1 && main.pending() == 0; }));
  EXPECT_EQ(model.availability(), notReady);

  // Now it does.
  server.setModels({"mistral", "phi"});
  ASSERT_TRUE(becomes(LanguageModelAvailability::available()));
  const int changesWhenReady = changes;
  EXPECT_GE(changesWhenReady, 2);  // not ready, then available

  // No address: unavailable at once, and nothing more is asked.
  const std::size_t listings = server.modelListings();
  model.configure(std::nullopt);
  EXPECT_EQ(model.availability(), LanguageModelAvailability::unavailable(Reason::other));
  main.runPosted();
  EXPECT_EQ(server.modelListings(), listings);
  EXPECT_EQ(changes, changesWhenReady + 1);

  // Without a model name, any listed model does.
  model.configure(configuration(""));
  EXPECT_TRUE(becomes(LanguageModelAvailability::available()));
  watch.cancel();
  model.configure(std::nullopt);
  EXPECT_EQ(changes, changesWhenReady + 3);
}

TEST_F(ServerModelTest, NoServerIsNotReadyAndARequestFindingNoneSaysSo) {
  // A refused connection: the port of a server that has stopped.
  auto local = std::make_unique<ScriptedModelServer>();
  const ServerAddress address = addressOf(local->address());
  local.reset();
  model.configure(ServerLanguageModel::Configuration{address, "phi", {}});
  ASSERT_TRUE(runUntil([&] { return main.pending() == 0 && !model.availability().isAvailable(); }));
  EXPECT_EQ(model.availability(), LanguageModelAvailability::unavailable(Reason::modelNotReady));
  auto session = model.makeSession("Read the sentence.");
  EXPECT_EQ(ask(*session), Result(Code::generationFailed));

  // A server that goes away after it was found: the request that finds it gone makes
  // the model not ready again.
  local = std::make_unique<ScriptedModelServer>();
  local->setModels({"phi"});
  model.configure(ServerLanguageModel::Configuration{addressOf(local->address()), "phi", {}});
  ASSERT_TRUE(becomes(LanguageModelAvailability::available()));
  auto found = model.makeSession("Read the sentence.");
  local.reset();
  EXPECT_EQ(ask(*found), Result(Code::generationFailed));
  EXPECT_TRUE(becomes(LanguageModelAvailability::unavailable(Reason::modelNotReady)));

  // A session made before the settings changed asks the server in force; none when
  // the address is taken away.
  server.setModels({"phi"});
  server.queueContent(R"({"title":"Dentist","every":6,"unit":"month","needsAppointment":true})");
  model.configure(configuration());
  EXPECT_TRUE(std::holds_alternative<std::string>(ask(*found)));
  model.configure(std::nullopt);
  EXPECT_EQ(ask(*model.makeSession("Read.")), Result(Code::unavailable));
}

TEST_F(ServerModelTest, ARequestWithTheSchemaOptionTheKeyAndGreedySampling) {
  server.setModels({"llama3.2:latest"});
  model.configure(configuration("llama3.2", "s3cret"));
  ASSERT_TRUE(becomes(LanguageModelAvailability::available()));
  server.queueContent(R"({"title":"Dentist","every":6,"unit":"month","needsAppointment":true})");
  auto session = model.makeSession("Read the sentence.");
  EXPECT_EQ(ask(*session), Result(
                               R"({"every":6,"needsAppointment":true,"title":"Dentist","unit":"month"})"));

  const auto requests = server.chatRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].authorization, "Bearer s3cret");
  const auto body = nlohmann::ordered_json::parse(requests[0].body);
  EXPECT_EQ(body["model"], "llama3.2:latest");
  EXPECT_EQ(body["temperature"], 0);
  EXPECT_EQ(body["stream"], false);
  EXPECT_EQ(body["messages"][0], (nlohmann::ordered_json{{"role", "system"}, {"content", "Read the sentence."}}));
  EXPECT_EQ(body["messages"][1]["role"], "user");
  EXPECT_TRUE(body["messages"][1]["content"].get<std::string>().starts_with("Sentence: dentist every six months\n\n"));
  const auto& format = body["response_format"];
  EXPECT_EQ(format["type"], "json_schema");
  EXPECT_EQ(format["json_schema"]["name"], "ThingProposal");
  EXPECT_EQ(format["json_schema"]["strict"], true);
  const auto& schema = format["json_schema"]["schema"];
  EXPECT_EQ(schema["additionalProperties"], false);
  EXPECT_EQ(schema["required"], (nlohmann::ordered_json{"title", "every", "unit", "needsAppointment"}));
  // The properties in the answer's order, which is the order the model writes them in.
  std::vector<std::string> names;
  for (const auto& [name, property] : schema["properties"].items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"title", "every", "unit", "needsAppointment"}));
  EXPECT_EQ(schema["properties"]["title"]["description"], "The thing.");
  EXPECT_EQ(schema["properties"]["every"], (nlohmann::ordered_json{{"type", "integer"}, {"minimum", 1}, {"maximum", 99}}));
  EXPECT_EQ(schema["properties"]["unit"], (nlohmann::ordered_json{{"type", "string"}, {"enum", {"month", "year"}}}));
  EXPECT_EQ(schema["properties"]["needsAppointment"], (nlohmann::ordered_json{{"type", "boolean"}}));
}

TEST_F(ServerModelTest, AServerWithoutTheSchemaOption) {
  server.setModels({"phi"});
  model.configure(configuration());
  ASSERT_TRUE(becomes(LanguageModelAvailability::available()));
  const std::string answer = R"({"title":"Dentist","every":6,"unit":"month","needsAppointment":true})";

  // Ignored: the answer in words around the object is still read and checked.
  server.setSchemaOption(ScriptedModelServer::SchemaOption::ignored);
  server.queueContent("```json\n" + answer + "\n```");
  server.queueContent(R"({"title":"Dentist","every":"six"})");
  auto session = model.makeSession("Read.");
  EXPECT_TRUE(std::holds_alternative<std::string>(ask(*session)));
  EXPECT_EQ(ask(*session), Result(Code::generationFailed));

  // Refused with a 400: asked again without it, and from then on never with it.
  server.setSchemaOption(ScriptedModelServer::SchemaOption::refused);
  server.queueContent(answer);
  server.queueContent(answer);
  EXPECT_TRUE(std::holds_alternative<std::string>(ask(*session)));
  auto next = model.makeSession("Read.");
  EXPECT_TRUE(std::holds_alternative<std::string>(ask(*next)));
  const auto requests = server.chatRequests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_TRUE(requests[2].hasSchemaOption);
  EXPECT_FALSE(requests[3].hasSchemaOption);
  EXPECT_FALSE(requests[4].hasSchemaOption);
  // Asked in words instead.
  EXPECT_NE(nlohmann::json::parse(requests[3].body)["messages"][1]["content"].get<std::string>().find("\"required\""),
            std::string::npos);
}

TEST_F(ServerModelTest, ErrorsOfTheServerAreFailedAttempts) {
  server.setModels({"phi"});
  model.configure(configuration());
  ASSERT_TRUE(becomes(LanguageModelAvailability::available()));
  for (const int status : {401, 404, 500, 503}) server.queueReply(status, R"({"error":"no"})");
  server.queueReply(200, std::string(ServerLanguageModel::maxReplyBytes + 1, ' '));
  auto session = model.makeSession("Read.");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ask(*session), Result(Code::generationFailed)) << i;
  // None of these says the server is gone.
  main.runPosted();
  EXPECT_EQ(model.availability(), LanguageModelAvailability::available());
}

TEST_F(ServerModelTest, AStopEndsASlowAnswerAtOnce) {
  server.setModels({"phi"});
  model.configure(configuration());
  ASSERT_TRUE(becomes(LanguageModelAvailability::available()));
  server.hold();
  auto session = model.makeSession("Read.");
  std::stop_source stop;
  std::optional<Result> result;
  std::jthread worker([&] { result = ask(*session, stop.get_token()); });
  ASSERT_TRUE(server.waitForChatRequests(1));
  const auto asked = std::chrono::steady_clock::now();
  stop.request_stop();
  worker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
  EXPECT_EQ(result, Result(Code::cancelled));
  server.release();
}

}  // namespace server_language_model_test
}  // namespace sorrelby
