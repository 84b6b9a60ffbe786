#pragma once
// The assistant of the add sheet: it reads one typed sentence ("dentist every year
// for Léa, last time in March") with the on-device language model and turns the
// model's answer into presets of the thing form.
//
// What the model is told comes from the resource "assist.json": the lines of its
// instructions, worked examples per language, and the fields of the answer, each of
// which becomes one required property of the answer's schema:
//
//   {"instructions": [line], "examples": {language: [line]},
//    "fields": [{"name", "type", "description", "choices", "minimum", "maximum"}]}
//
// `type` is "boolean", "integer" or any other text for a text; `choices` (texts only)
// is a list of texts, "{kinds}" (the user's category names) or "{suggestions}" (the
// titles of the catalogue entries the sentence mentions, then "none"); `minimum` and
// `maximum` bound an integer. The answer is read back as a ThingProposal, so the
// fields that matter carry its keys.
//
// The model itself is a LanguageModel: on Linux a model server on this computer that
// the user named in the settings (ServerLanguageModel), else none
// (UnavailableLanguageModel), in which case the assistant says it is unavailable and
// the add sheet offers none.
//
// One instance serves the program, on the main thread; it holds at most one session
// prewarmed ahead of the next proposal. The model answers on a worker; every result
// comes back through the main executor.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/resources/Catalog.h"
#include "core/engine/ThingProposal.h"
#include "core/state/Contact.h"
#include "core/values/CalendarDate.h"
#include "core/values/DateDuration.h"
#include "platform/assistant/LanguageModel.h"

namespace sorrelby {

class AppModel;
class CategoryStyles;
class Clock;
class JSONValue;
class MainExecutor;
class ResourceBundle;

class ThingAssistant {
 public:
  // ---- The prompt file ----

  // The texts a text field is chosen from.
  struct Choices {
    enum class Kind {
      list,         // the texts of `list`
      kinds,        // "{kinds}": the names of the user's categories
      suggestions,  // "{suggestions}": the titles of the mentioned catalogue entries, then "none"
    };
    Kind kind = Kind::list;
    std::vector<std::string> list;

    friend bool operator==(const Choices&, const Choices&) = default;
  };

  // One property of the answer.
  struct Field {
    std::string name;
    std::string type;
    std::string description;
    std::optional<Choices> choices;
    std::optional<std::int64_t> minimum;
    std::optional<std::int64_t> maximum;

    friend bool operator==(const Field&, const Field&) = default;
  };

  struct File {
    std::vector<std::string> instructions;
    std::map<std::string, std::vector<std::string>> examples;
    std::vector<Field> fields;

    friend bool operator==(const File&, const File&) = default;
  };

  // The file of the bundle; none, without a word, when it is missing, unreadable or
  // not of its form (a `choices` text other than the two placeholders included).
  static std::optional<File> readPromptFile(const ResourceBundle& bundle);
  // The file of the main bundle, read on first use and never again.
  static const std::optional<File>& promptFile();

  // The instructions of a session: the instruction lines, then the examples of
  // `language`, else of "en", else none; joined with "\n", none at the end.
  static std::string instructions(const File& file, std::string_view language);
  // The same in the language the program runs in.
  static std::string instructions(const File& file);

  // One choice per category, in the styles' order, named as the user sees it.
  static std::vector<ProposalChoice> kindChoices(const CategoryStyles& styles);
  // One choice per catalogue entry, in order, named by its title.
  static std::vector<ProposalChoice> suggestionChoices(std::span<const CatalogEntry> catalog);
  // The entries of the catalogue that the sentence mentions, in catalogue order.
  static std::vector<CatalogEntry> mentionedEntries(std::string_view sentence, std::span<const CatalogEntry> catalog);

  // The schema "ThingProposal" of the answer: one required property per field, in
  // file order. Category names and entry titles are offered once each ("none" last,
  // always). Throws LanguageModelError (invalidSchema) when the schema is refused.
  static GenerationSchema schema(std::span<const Field> fields, std::span<const CatalogEntry> mentioned,
                                 const CategoryStyles& styles);

  // What the model is asked: "Sentence: " and the sentence, then one line per
  // mentioned entry (suggestionLine), joined with "\n".
  static std::string prompt(std::string_view sentence, std::span<const CatalogEntry> mentioned,
                            const CategoryStyles& styles);
  // "- <title>: kind <category name>, needsAppointment <true|false>".
  static std::string suggestionLine(const CatalogEntry& entry, const CategoryStyles& styles);

  // ---- Presets ----

  // What the presets are read against.
  struct PresetInputs {
    std::vector<ProposalChoice> kinds;
    // Contacts first, then groups.
    std::vector<ProposalChoice> people;
    std::vector<ProposalChoice> suggestions;
    // Twelve lists, January first.
    std::vector<std::vector<std::string>> monthNames;
    // The spans the form offers for "last done ... ago".
    std::vector<DateDuration> lastAgo;
    CalendarDate today;
  };

  // The presets of the thing form that the sentence bears out. Never fails.
  static ProposedAnswers presets(const ThingProposal& proposal, std::string_view sentence,
                                 const PresetInputs& inputs);

  // The inputs as the model gives them: the kinds of the assistant's styles, the
  // user's contacts then groups, the suggestions of `catalog`, the month names of the
  // program's languages, the form's last-time spans and the model's today.
  PresetInputs presetInputs(const AppModel& model, std::span<const CatalogEntry> catalog) const;
  // The presets with the inputs of the model.
  ProposedAnswers presets(const ThingProposal& proposal, std::string_view sentence, const AppModel& model,
                          std::span<const CatalogEntry> catalog) const;

  // A contact under its first name, its display name and, when it has a last name,
  // first and last name.
  static ProposalChoice contactChoice(const Contact& contact, std::string_view displayName);
  // A group under its own name, else its built-in name ("group.work" for "work",
  // "group.family" for any other id).
  static ProposalChoice groupChoice(const ContactGroup& group);
  // For each month, January first: in each language, its formatting and its
  // stand-alone wide name in the Gregorian calendar.
  static std::vector<std::vector<std::string>> monthNames(std::span<const std::string> languages);

  // ---- Proposals ----

  // What a proposal ends with: a proposal, or an error, or neither (no assistant).
  struct Outcome {
    std::optional<ThingProposal> proposal;
    std::optional<LanguageModelError> error;

    bool isCancelled() const noexcept {
      return error && error->code() == LanguageModelError::Code::cancelled;
    }
  };
  using Completion = std::function<void(Outcome)>;

  // A proposal under way. Cancelling it ends it with the cancellation error (the
  // completion still comes, once). Destroying the handle of a proposal that has not
  // ended stops it and waits for the model's worker, and its completion never comes;
  // one that has ended or was cancelled still calls it. Move-only.
  class Reading {
   public:
    Reading() = default;
    Reading(Reading&&) noexcept;
    Reading& operator=(Reading&&) noexcept;
    ~Reading();

    void cancel();
    bool isCancelled() const noexcept;

   private:
    friend class ThingAssistant;
    struct Run;
    explicit Reading(std::shared_ptr<Run> run) : run_(std::move(run)) {}
    std::shared_ptr<Run> run_;
  };

  // How long a failed first attempt waits before the second, on the clock's continuous time.
  static constexpr double retrySeconds = 1.0;
  // An answer longer than this, or of more JSON values, is no proposal.
  static constexpr std::size_t maxAnswerBytes = 64 * 1024;
  static constexpr std::size_t maxAnswerValues = 1024;

  // Every reference must outlive the assistant and every reading it starts.
  ThingAssistant(LanguageModel& model, Clock& clock, MainExecutor& main, const CategoryStyles& styles,
                 std::optional<File> file);
  ~ThingAssistant();
  ThingAssistant(const ThingAssistant&) = delete;
  ThingAssistant& operator=(const ThingAssistant&) = delete;

  // "available"; "noInstructions" without a prompt file; else why the model is not:
  // "deviceNotEligible", "appleIntelligenceNotEnabled", "modelNotReady", "unavailable".
  std::string availability() const;
  // Makes and prewarms the session of the next proposal, unless one is held or the
  // assistant is not available.
  void prewarm();
  // The categories the kinds are read from.
  const CategoryStyles& styles() const noexcept { return styles_; }
  // Calls `changed` on the main thread each time the model's availability may have
  // changed (a model server found or lost), until the handle goes.
  Cancellable observeAvailability(std::function<void()> changed) {
    return model_.observeAvailability(std::move(changed));
  }
  // Whether a prewarmed session is held.
  bool hasPrewarmedSession() const noexcept { return prewarmed_ != nullptr; }

  // Asks the model about `sentence`, with the entries of `catalog` it mentions. The
  // completion comes once, on the main thread, after this call has returned: with no
  // proposal when the assistant is not available (the model is not asked); with the
  // error at once when the schema is refused; otherwise after one attempt, or after a
  // failed one, the retry wait and a second attempt on a fresh session, with the
  // second attempt's proposal or error. The prewarmed session serves the first
  // attempt only. An answer that does not read as a proposal is a failed attempt.
  [[nodiscard]] Reading propose(std::string sentence, std::span<const CatalogEntry> catalog, Completion completion);

 private:
  LanguageModel& model_;
  Clock& clock_;
  MainExecutor& main_;
  const CategoryStyles& styles_;
  std::optional<File> file_;
  std::unique_ptr<LanguageModelSession> prewarmed_;
};

// Throw DecodingError; `choices` also for a text other than "{kinds}" and "{suggestions}".
void fromJSON(const JSONValue& json, ThingAssistant::Choices& out);
void fromJSON(const JSONValue& json, ThingAssistant::Field& out);
void fromJSON(const JSONValue& json, ThingAssistant::File& out);

}  // namespace sorrelby
