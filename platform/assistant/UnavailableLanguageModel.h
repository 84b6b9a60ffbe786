#pragma once
// The language model of a Linux build: there is none. Availability says unavailable
// for an "other" reason (which the assistant words "unavailable"); a session's
// prewarm does nothing and every request ends with `unavailable`.

#include "platform/assistant/LanguageModel.h"

namespace sorrelby {

class UnavailableLanguageModel final : public LanguageModel {
 public:
  LanguageModelAvailability availability() const override;
  std::unique_ptr<LanguageModelSession> makeSession(const std::string& instructions) override;
};

}  // namespace sorrelby
