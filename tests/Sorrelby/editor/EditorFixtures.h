#pragma once
// What the editor's tests share: catalogue entries, a small prompt file, category
// styles named by the echo bundle ("[category.health]"), and an assistant over the
// scripted model on a fake clock with a hand-driven main queue.
// The form rules are read once per process from the main bundle: every test of the
// folder pins EditorBundle, which holds the shipped "form.json".

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Sorrelby/editor/ThingAssistant.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedLanguageModel.h"

namespace sorrelby {

inline CatalogEntry entry(std::string id, std::string title, std::string category = "health",
                          Mode mode = Mode::appointment) {
  return {std::move(id), std::move(title), std::move(category),
          Rule{Schedule::interval(DateDuration(1, 0, 0, 0)), mode, 14}, std::nullopt, std::nullopt};
}

// Three fields: a text, the kinds and the suggestions.
inline ThingAssistant::File smallPromptFile() {
  using Choices = ThingAssistant::Choices;
  return {{"Read the sentence."},
          {{"en", {"Example."}}},
          {{"title", "string", "The thing.", std::nullopt, std::nullopt, std::nullopt},
           {"kind", "string", "Its kind.", Choices{Choices::Kind::kinds, {}}, std::nullopt, std::nullopt},
           {"suggestion", "string", "A suggestion.", Choices{Choices::Kind::suggestions, {}}, std::nullopt,
            std::nullopt}}};
}

inline std::vector<OriginalCategory> healthHomeOther() {
  return {{"health", "paletteTeal"}, {"home", "paletteOchre"}, {"other", "paletteSlate"}};
}

// The shipped resources with the texts of the echo bundle ("[group.work]",
// "add.addTyped(Vet)"), in the one language "xx".
class EditorBundle final : public ResourceBundle {
 public:
  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder) const override {
    if (folder == "strings") return texts_->url(name, extension, folder);
    return shipped_.url(name, extension, folder);
  }
  std::optional<std::string> contentsOf(const std::string& url) const override {
    if (url.starts_with("memory:")) return texts_->contentsOf(url);
    return shipped_.contentsOf(url);
  }
  std::vector<std::string> localizations() const override { return texts_->localizations(); }

 private:
  std::shared_ptr<const ResourceBundle> texts_ = echoBundle();
  FolderBundle shipped_{std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"};
};

// The assistant of one test.
class AssistantRig {
 public:
  explicit AssistantRig(std::optional<ThingAssistant::File> file = smallPromptFile())
      : assistant(model, clock, main, styles, std::move(file)) {}

  // Drives the main queue and the clock until the completion has come.
  ThingAssistant::Outcome finish(const std::optional<ThingAssistant::Outcome>& outcome) {
    while (!outcome) {
      if (main.pending() > 0) {
        main.runPosted();
      } else if (clock.pendingTimers() > 0) {
        clock.advance(ThingAssistant::retrySeconds);
      } else if (!main.waitForPosted()) {
        ADD_FAILURE() << "the proposal never ended";
        return {};
      }
    }
    return *outcome;
  }

  // Proposes and waits for the end.
  ThingAssistant::Outcome propose(const std::string& sentence, const std::vector<CatalogEntry>& catalog = {}) {
    std::optional<ThingAssistant::Outcome> outcome;
    auto reading = assistant.propose(sentence, catalog, [&](ThingAssistant::Outcome o) { outcome = std::move(o); });
    return finish(outcome);
  }

  MainBundleScope bundle{std::make_shared<EditorBundle>()};
  CategoryStyles styles{healthHomeOther()};
  FakeMainExecutor main;
  FakeClock clock{FakeClock::defaultStart, "UTC", &main};
  ScriptedLanguageModel model;
  ThingAssistant assistant;
};

}  // namespace sorrelby
