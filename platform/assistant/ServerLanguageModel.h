#pragma once
// A language model served by a program on this computer (llama.cpp's llama-server,
// Ollama, LocalAI, LM Studio...) over the OpenAI-style chat interface:
//
//   GET  <address>/v1/models            which models the server has
//   POST <address>/v1/chat/completions  one answer: the session's instructions as the
//                                       system message, the prompt as the user's
//
// The answer is constrained to the schema with the server's JSON-schema option
// (`response_format: {type: "json_schema", json_schema: {name, schema, strict}}`) and
// the prompt also describes the schema in words, so a server that ignores the
// option still tends to answer in shape; one that refuses it is asked again without
// it. Either way the answer is read strictly against the schema before it is given
// back: anything else is `generationFailed`, never a crash.
//
// Availability: unavailable (for an "other" reason) until an address is configured;
// `modelNotReady` until the server has answered the models list naming the model
// (or any model when none is named), and again after a request finds no server;
// available otherwise. The list is asked on a worker when the address changes and,
// while not ready, again when availability is asked (at most once a second); the
// result comes back through the main executor, and observers hear of each change.
//
// Plain http goes only to loopback (ServerAddress), straight and never through a
// proxy; any other host is https with verification on. The optional key is sent as
// a bearer token. Nothing else leaves the computer.
//
// Configuration, availability and sessions on the main thread; respond on a worker,
// with the configuration in force when it starts.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Cancellable.h"
#include "platform/assistant/LanguageModel.h"
#include "platform/assistant/ServerAddress.h"

namespace sorrelby {

class HttpTransport;
class MainExecutor;

class ServerLanguageModel final : public LanguageModel {
 public:
  struct Configuration {
    ServerAddress address;
    // The model the server is asked for; empty: the first model it lists.
    std::string model;
    // Sent as "Authorization: Bearer <key>" when set.
    std::optional<std::string> key;
    friend bool operator==(const Configuration&, const Configuration&) = default;
  };

  struct Options {
    // The longest wait for the models list.
    std::chrono::milliseconds listTimeout{5'000};
    // The longest wait for an answer (a small model on a slow computer takes a while).
    std::chrono::milliseconds answerTimeout{120'000};
    // The shortest time between two asks of the list while not ready.
    std::chrono::milliseconds listInterval{1'000};
    // The transport of one exchange with the server (tests give their own); by
    // default libcurl, https verified, plain http to loopback only.
    std::function<std::unique_ptr<HttpTransport>(const ServerAddress&)> transport;
  };

  // The most bytes of a server's answer that are read.
  static constexpr std::size_t maxReplyBytes = 4 << 20;

  // `main` must outlive the model.
  explicit ServerLanguageModel(MainExecutor& main);
  ServerLanguageModel(MainExecutor& main, Options options);
  // Stops what runs and waits for its workers; nothing comes back afterwards.
  ~ServerLanguageModel() override;
  ServerLanguageModel(const ServerLanguageModel&) = delete;
  ServerLanguageModel& operator=(const ServerLanguageModel&) = delete;

  // A new address, model or key (none: not configured). Sessions made before ask
  // the new server from their next request on.
  void configure(std::optional<Configuration> configuration);
  const std::optional<Configuration>& configuration() const;

  LanguageModelAvailability availability() const override;
  std::unique_ptr<LanguageModelSession> makeSession(const std::string& instructions) override;
  Cancellable observeAvailability(std::function<void()> changed) override;

  // Asks the models list again now (unless it is being asked).
  void refresh();

  // ---- The interface's texts, for the sessions and the tests ----

  // The JSON schema of an answer: an object with every property required, no other
  // property, in the schema's order; a choice list is a text enumeration.
  static std::string jsonSchema(const GenerationSchema& schema);
  // The request body: model, greedy sampling, the two messages, and the schema
  // option when `constrained`.
  static std::string requestBody(const std::string& model, const std::string& instructions,
                                 const std::string& prompt, const GenerationSchema& schema,
                                 const GenerationOptions& options, bool constrained);
  // The answer's JSON object out of a chat-completions reply, read against the
  // schema: every property present with its type, integers whole and within their
  // bounds, choices among the listed texts (other members are left out). A reply in
  // a fence of three back quotes, or with words around the object, is read for the
  // object inside. Throws LanguageModelError (generationFailed).
  static std::string checkedAnswer(std::string_view reply, const GenerationSchema& schema);
  // Whether a models-list reply names `model` (by id, by the last part of a file
  // path id, or with Ollama's ":latest" left out); an empty name is met by any model.
  // The id to ask for, or none.
  static std::optional<std::string> listedModel(std::string_view reply, const std::string& model);

 private:
  struct Shared;
  class Session;
  std::shared_ptr<Shared> shared_;
};

}  // namespace sorrelby
