// The assistant's availability, its prewarmed session, proposals on a worker with
// their one retry, and the presets drawn from a proposal.

#include "Sorrelby/editor/ThingAssistant.h"

#include <new>
#include <set>
#include <stop_token>
#include <thread>
#include <utility>
#include <variant>

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/FormRules.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/state/GlobalState.h"
#include "core/state/Recipient.h"
#include "core/values/JSONCoding.h"
#include "platform/time/Clock.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

// ---- Proposals ----

// One proposal: its prompt and schema, the session of the attempt under way, the
// worker that asks the model, and the retry wait. Lives on the main thread; the
// worker only reads what it is handed and posts its result back.
struct ThingAssistant::Reading::Run : std::enable_shared_from_this<Run> {
  // The model's answer, or why there is none.
  using Answer = std::variant<std::string, LanguageModelError>;

  Run(LanguageModel& languageModel, Clock& timers, MainExecutor& mainQueue, std::string sessionInstructions,
      Completion done)
      : model(languageModel),
        clock(timers),
        main(mainQueue),
        instructions(std::move(sessionInstructions)),
        completion(std::move(done)) {}

  ~Run() {
    stop.request_stop();
    wait.cancel();
  }

  void attempt(int number) {
    worker = std::jthread([this, number, weak = weak_from_this()](std::stop_token) {
      Answer answer = ask();
      main.post([weak, number, answer = std::move(answer)]() mutable {
        if (auto run = weak.lock()) run->answered(number, std::move(answer));
      });
    });
  }

  // On the worker.
  Answer ask() {
    try {
      return session->respond(prompt, *schema, GenerationOptions{true, true}, stop.get_token());
    } catch (const LanguageModelError& error) {
      return error;
    } catch (const std::bad_alloc&) {
      return LanguageModelError(LanguageModelError::Code::generationFailed, "out of memory");
    } catch (const std::exception& error) {
      return LanguageModelError(LanguageModelError::Code::generationFailed, error.what());
    }
  }

  void answered(int number, Answer answer) {
    if (finished) return;
    Outcome outcome;
    if (auto* text = std::get_if<std::string>(&answer)) {
      try {
        outcome.proposal = read(*text);
      } catch (const LanguageModelError& error) {
        outcome.error = error;
      }
    } else {
      outcome.error = std::get<LanguageModelError>(std::move(answer));
    }
    if (outcome.error && number == 1) {
      session.reset();
      wait = clock.after(retrySeconds, [weak = weak_from_this()] {
        if (auto run = weak.lock()) run->retry();
      });
      return;
    }
    finish(std::move(outcome));
  }

  void retry() {
    if (finished) return;
    session = model.makeSession(instructions);
    attempt(2);
  }

  // The answer is outside input: bounded, then read as a proposal.
  static ThingProposal read(const std::string& text) {
    if (text.size() > maxAnswerBytes) {
      throw LanguageModelError(LanguageModelError::Code::generationFailed, "the answer is too long");
    }
    try {
      return decodeAs<ThingProposal>(JSONValue::parse(text, maxAnswerValues));
    } catch (const DecodingError& error) {
      throw LanguageModelError(LanguageModelError::Code::generationFailed,
                               std::string("the answer is no proposal: ") + error.what());
    }
  }

  void cancel() {
    if (finished) return;
    cancelled = true;
    stop.request_stop();
    wait.cancel();
    finish({std::nullopt, LanguageModelError(LanguageModelError::Code::cancelled, "the proposal was cancelled")});
  }

  // Marks the run finished now and calls the completion on the main thread's next turn.
  void finish(Outcome outcome) {
    if (finished) return;
    finished = true;
    main.post([run = shared_from_this(), outcome = std::move(outcome)]() mutable {
      if (auto done = std::exchange(run->completion, nullptr)) done(std::move(outcome));
    });
  }

  LanguageModel& model;
  Clock& clock;
  MainExecutor& main;
  const std::string instructions;
  Completion completion;
  std::string prompt;
  std::optional<GenerationSchema> schema;
  std::stop_source stop;
  bool cancelled = false;
  bool finished = false;
  Cancellable wait;
  std::unique_ptr<LanguageModelSession> session;
  // Last: stopped and joined before the session it asks goes.
  std::jthread worker;
};

ThingAssistant::Reading::Reading(Reading&&) noexcept = default;
ThingAssistant::Reading& ThingAssistant::Reading::operator=(Reading&&) noexcept = default;
ThingAssistant::Reading::~Reading() = default;

void ThingAssistant::Reading::cancel() {
  if (run_) run_->cancel();
}

bool ThingAssistant::Reading::isCancelled() const noexcept { return run_ && run_->cancelled; }

ThingAssistant::ThingAssistant(LanguageModel& model, Clock& clock, MainExecutor& main, const CategoryStyles& styles,
                               std::optional<File> file)
    : model_(model), clock_(clock), main_(main), styles_(styles), file_(std::move(file)) {}

ThingAssistant::~ThingAssistant() = default;

std::string ThingAssistant::availability() const {
  if (!file_) return "noInstructions";
  const LanguageModelAvailability availability = model_.availability();
  if (!availability.unavailableBecause) return "available";
  switch (*availability.unavailableBecause) {
    case LanguageModelAvailability::Reason::deviceNotEligible:
      return "deviceNotEligible";
    case LanguageModelAvailability::Reason::notEnabled:
      return "appleIntelligenceNotEnabled";
    case LanguageModelAvailability::Reason::modelNotReady:
      return "modelNotReady";
    case LanguageModelAvailability::Reason::other:
      break;
  }
  return "unavailable";
}

void ThingAssistant::prewarm() {
  if (prewarmed_ || availability() != "available") return;
  auto session = model_.makeSession(instructions(*file_));
  session->prewarm();
  prewarmed_ = std::move(session);
}

ThingAssistant::Reading ThingAssistant::propose(std::string sentence, std::span<const CatalogEntry> catalog,
                                                Completion completion) {
  auto run = std::make_shared<Reading::Run>(model_, clock_, main_, file_ ? instructions(*file_) : std::string(),
                                            std::move(completion));
  if (availability() != "available") {
    run->finish({});
    return Reading(std::move(run));
  }
  const std::vector<CatalogEntry> mentioned = mentionedEntries(sentence, catalog);
  run->prompt = prompt(sentence, mentioned, styles_);
  try {
    run->schema = schema(file_->fields, mentioned, styles_);
  } catch (const LanguageModelError& error) {
    run->finish({std::nullopt, error});
    return Reading(std::move(run));
  }
  run->session = prewarmed_ ? std::exchange(prewarmed_, nullptr) : model_.makeSession(run->instructions);
  run->attempt(1);
  return Reading(std::move(run));
}

// ---- Presets ----

namespace {

// The user's people as the model lists them: the contacts, then the groups in the
// screens' order (a default group the user deleted left out).
// TODO(contacts): the model's contacts (by display name) and groups, with the contact's
// display name, once the model has them.
std::vector<ProposalChoice> people(const GlobalState& state) {
  std::vector<ProposalChoice> choices;
  for (const auto& [id, record] : state.contacts) {
    const Contact& contact = record.value;
    const std::string displayName = contact.lastName ? contact.firstName + " " + *contact.lastName : contact.firstName;
    choices.push_back(ThingAssistant::contactChoice(contact, displayName));
  }
  std::vector<ContactGroup> groups;
  for (const auto& [id, record] : state.groups) groups.push_back(record.value);
  std::set<std::string> deleted;
  for (const auto id : ContactGroup::originalIds) {
    if (state.tombstones.contains(GlobalState::tombstoneKey("groups", id))) deleted.emplace(id);
  }
  for (const auto& group : Profiles::orderedGroups(groups, deleted, formattingLocale().getName())) {
    choices.push_back(ThingAssistant::groupChoice(group));
  }
  return choices;
}

}  // namespace

ProposedAnswers ThingAssistant::presets(const ThingProposal& proposal, std::string_view sentence,
                                        const PresetInputs& inputs) {
  return Engine::proposedAnswers(proposal, sentence, inputs.kinds, inputs.people, inputs.suggestions,
                                 inputs.monthNames, inputs.lastAgo, inputs.today);
}

ThingAssistant::PresetInputs ThingAssistant::presetInputs(const AppModel& model,
                                                          std::span<const CatalogEntry> catalog) const {
  PresetInputs inputs;
  inputs.kinds = kindChoices(styles_);
  inputs.people = people(model.state());
  inputs.suggestions = suggestionChoices(catalog);
  inputs.monthNames = monthNames(listAppLanguages());
  inputs.lastAgo = FormRules::shared().lastAgo.choices;
  inputs.today = model.today();
  return inputs;
}

ProposedAnswers ThingAssistant::presets(const ThingProposal& proposal, std::string_view sentence,
                                        const AppModel& model, std::span<const CatalogEntry> catalog) const {
  return presets(proposal, sentence, presetInputs(model, catalog));
}

ProposalChoice ThingAssistant::contactChoice(const Contact& contact, std::string_view displayName) {
  ProposalChoice choice{contact.id, {contact.firstName, std::string(displayName)}};
  if (contact.lastName) choice.names.push_back(contact.firstName + " " + *contact.lastName);
  return choice;
}

ProposalChoice ThingAssistant::groupChoice(const ContactGroup& group) {
  if (group.name) return {group.id, {*group.name}};
  return {group.id, {localizedString(group.id == ContactGroup::workId ? "group.work" : "group.family")}};
}

std::vector<std::vector<std::string>> ThingAssistant::monthNames(std::span<const std::string> languages) {
  std::vector<std::vector<std::string>> months(12);
  for (const auto& language : languages) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(language.c_str());
    locale.setKeywordValue("calendar", "gregorian", status);
    const icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) continue;
    int32_t formatCount = 0;
    int32_t standAloneCount = 0;
    const icu::UnicodeString* format =
        symbols.getMonths(formatCount, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    const icu::UnicodeString* standAlone =
        symbols.getMonths(standAloneCount, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
    for (int32_t month = 0; month < 12 && month < formatCount && month < standAloneCount; ++month) {
      std::string name;
      std::string standAloneName;
      format[month].toUTF8String(name);
      standAlone[month].toUTF8String(standAloneName);
      months[static_cast<std::size_t>(month)].push_back(std::move(name));
      months[static_cast<std::size_t>(month)].push_back(std::move(standAloneName));
    }
  }
  return months;
}

}  // namespace sorrelby
