#pragma once
// An on-device language model that answers one prompt at a time with a JSON object of
// a given shape, for the assistant of the thing form. Availability and sessions are
// asked on the main thread; respond blocks and runs on a worker with its stop token.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/Cancellable.h"
#include "platform/assistant/GenerationSchema.h"

namespace sorrelby {

class LanguageModelError : public std::exception {
 public:
  enum class Code {
    unavailable,       // there is no model to answer
    invalidSchema,     // the schema cannot be used
    cancelled,         // the request was asked to stop
    generationFailed,  // the model gave no usable answer
  };
  LanguageModelError(Code code, std::string message) : code_(code), message_(std::move(message)) {}
  Code code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Code code_;
  std::string message_;
};

struct LanguageModelAvailability {
  enum class Reason {
    deviceNotEligible,  // this computer cannot run the model
    notEnabled,         // the user has not turned the model on
    modelNotReady,      // still being downloaded or prepared
    other,
  };
  std::optional<Reason> unavailableBecause;  // none: available

  bool isAvailable() const noexcept { return !unavailableBecause; }
  static LanguageModelAvailability available() { return {}; }
  static LanguageModelAvailability unavailable(Reason reason) { return {reason}; }
  friend bool operator==(const LanguageModelAvailability&, const LanguageModelAvailability&) = default;
};

struct GenerationOptions {
  bool greedy = true;                 // the most likely answer, no sampling temperature
  bool includeSchemaInPrompt = true;  // the model is also told the schema in words
  friend bool operator==(const GenerationOptions&, const GenerationOptions&) = default;
};

// A conversation with the model under one set of instructions.
class LanguageModelSession {
 public:
  virtual ~LanguageModelSession() = default;
  // Loads what the model needs before the first request; returns at once.
  virtual void prewarm() = 0;
  // The answer to `prompt` as the JSON text of an object shaped by `schema`. Blocks
  // until the answer is there; a stop request ends the wait with `cancelled`. Throws
  // LanguageModelError.
  virtual std::string respond(const std::string& prompt, const GenerationSchema& schema,
                              const GenerationOptions& options, std::stop_token stop) = 0;
};

class LanguageModel {
 public:
  virtual ~LanguageModel() = default;
  virtual LanguageModelAvailability availability() const = 0;
  virtual std::unique_ptr<LanguageModelSession> makeSession(const std::string& instructions) = 0;
  // Calls `changed` on the main thread, after the change, each time availability may
  // have changed, until the handle goes. A model whose availability is fixed never calls.
  virtual Cancellable observeAvailability(std::function<void()> changed) {
    (void)changed;
    return {};
  }
};

}  // namespace sorrelby
