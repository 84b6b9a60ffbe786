#include "platform/assistant/UnavailableLanguageModel.h"

namespace sorrelby {

namespace {

class NoSession final : public LanguageModelSession {
 public:
  void prewarm() override {}
  std::string respond(const std::string&, const GenerationSchema&, const GenerationOptions&,
                      std::stop_token) override {
    throw LanguageModelError(LanguageModelError::Code::unavailable, "no language model on this system");
  }
};

}  // namespace

LanguageModelAvailability UnavailableLanguageModel::availability() const {
  return LanguageModelAvailability::unavailable(LanguageModelAvailability::Reason::other);
}

std::unique_ptr<LanguageModelSession> UnavailableLanguageModel::makeSession(const std::string&) {
  return std::make_unique<NoSession>();
}

}  // namespace sorrelby
