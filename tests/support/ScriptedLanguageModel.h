#pragma once
// A language model that answers from a script: tests set its availability, queue
// answers (JSON texts) or errors, and read what was asked of it: the sessions with
// their instructions and prewarms, and every request with its session, prompt,
// schema and options. Answers can be held back until the test releases them, so that
// a request is seen in flight. Thread-safe: respond runs on a worker.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/assistant/LanguageModel.h"

namespace sorrelby {

class ScriptedLanguageModel final : public LanguageModel {
 public:
  struct SessionRecord {
    std::string instructions;
    int prewarms = 0;
  };
  struct Request {
    std::size_t session;  // index into sessions()
    std::string prompt;
    GenerationSchema schema;
    GenerationOptions options;
  };

  ScriptedLanguageModel();
  ~ScriptedLanguageModel() override;

  // A change is told to the observers at once (on the test's thread, the main one).
  void setAvailability(LanguageModelAvailability availability);
  // The next requests take these in order; a request with none left fails.
  void queueAnswer(std::string json);
  void queueError(LanguageModelError error);
  // While held, a request is recorded and then waits: for release(), or for its stop
  // token, which ends it with `cancelled` and leaves the queue as it was.
  void hold();
  void release();
  // Waits until `count` requests were made (their answers may still be held).
  bool waitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

  std::vector<SessionRecord> sessions() const;
  std::vector<Request> requests() const;

  LanguageModelAvailability availability() const override;
  std::unique_ptr<LanguageModelSession> makeSession(const std::string& instructions) override;
  Cancellable observeAvailability(std::function<void()> changed) override;

 private:
  struct Shared;
  class Session;
  std::shared_ptr<Shared> shared_;
};

}  // namespace sorrelby
