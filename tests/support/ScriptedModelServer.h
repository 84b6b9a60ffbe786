#pragma once
// A language-model server of the tests' own on 127.0.0.1 (plain http, a port the
// system picks) that speaks the chat interface the assistant uses: the models list
// (GET /v1/models) and chat completions (POST /v1/chat/completions). Tests set the
// models it lists, how it treats the JSON-schema option (honoured, ignored, refused
// with a 400), queue the answers' contents or whole replies (garbage included), hold
// answers back until released (a slow server), and read every chat request it got.
// A chat request with nothing queued gets a 500. Stops, releasing any held answer
// and waiting for its threads, when destroyed.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace sorrelby::testing {

class ScriptedModelServer {
 public:
  enum class SchemaOption { honoured, ignored, refused };

  struct ChatRequest {
    std::string body;
    std::string authorization;  // the Authorization field, empty when none
    bool hasSchemaOption = false;
  };

  ScriptedModelServer();
  ~ScriptedModelServer();
  ScriptedModelServer(const ScriptedModelServer&) = delete;
  ScriptedModelServer& operator=(const ScriptedModelServer&) = delete;

  int port() const;
  // "http://127.0.0.1:" + the port.
  std::string address() const;

  void setModels(std::vector<std::string> ids);
  void setSchemaOption(SchemaOption option);
  // The next answer's message content (JSON text or anything else).
  void queueContent(std::string content);
  // The next answer's whole reply.
  void queueReply(int status, std::string body);
  // While held, a chat request is recorded and then waits for release().
  void hold();
  void release();

  // Waits until `count` chat requests came in (their answers may still be held).
  bool waitForChatRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  std::vector<ChatRequest> chatRequests() const;
  std::size_t modelListings() const;

  // A chat-completions reply whose one message holds `content`.
  static std::string replyWith(const std::string& content);

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace sorrelby::testing
