#pragma once
// The assistant's proposal for a thing described in one sentence, and the checking
// of that proposal against the sentence: the language model's word is taken only as
// far as the user's own sentence bears it out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/DateAnswer.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"
#include "core/values/DateDuration.h"

namespace sorrelby {

class JSONValue;

// What the language model answers. Every field is optional; JSON keys are the field
// names, a missing or null key reads as absent and a value of another kind fails.
struct ThingProposal {
  std::optional<std::string> title;
  // A category, by its id or one of its names.
  std::optional<std::string> kind;
  // The thing does not come back.
  std::optional<bool> onlyOnce;
  // The rhythm as a count and a unit word ("day(s)", "week(s)", "month(s)", "year(s)").
  std::optional<std::int64_t> every;
  std::optional<std::string> unit;
  std::optional<bool> needsAppointment;
  // How the last time is told: "ago" or "month"; any other text is ignored.
  std::optional<std::string> lastTime;
  std::optional<std::int64_t> lastAgoCount;
  std::optional<std::string> lastAgoUnit;
  // A catalogue suggestion, by its id or one of its names.
  std::optional<std::string> suggestion;

  friend bool operator==(const ThingProposal&, const ThingProposal&) = default;
};

// One entry of a vocabulary the proposal is matched against (a category, a person,
// a catalogue suggestion). Both JSON keys are required.
struct ProposalChoice {
  std::string id;
  // The words by which the user may call it.
  std::vector<std::string> names;

  friend bool operator==(const ProposalChoice&, const ProposalChoice&) = default;
};

// The presets of the thing form drawn from a proposal. Every field is optional.
struct ProposedAnswers {
  std::optional<std::string> title;
  // The id of the matched category.
  std::optional<std::string> category;
  std::optional<bool> comesBack;
  std::optional<DateDuration> every;
  std::optional<Mode> mode;
  // The id of the person the sentence names.
  std::optional<std::string> personId;
  // When it was last done: only lastOn or lastAgo.
  std::optional<DateAnswer> date;
  // The id of the catalogue suggestion the sentence names.
  std::optional<std::string> suggestionId;
  // The presets the sentence does not bear out, in the order "title", "category",
  // "comesBack", "every", "mode", "date"; absent rather than empty.
  std::optional<std::vector<std::string>> unsure;

  friend bool operator==(const ProposedAnswers&, const ProposedAnswers&) = default;
};

JSONValue toJSON(const ThingProposal& proposal);
void fromJSON(const JSONValue& json, ThingProposal& out);
JSONValue toJSON(const ProposalChoice& choice);
void fromJSON(const JSONValue& json, ProposalChoice& out);
JSONValue toJSON(const ProposedAnswers& answers);
void fromJSON(const JSONValue& json, ProposedAnswers& out);

namespace Engine {

// One word of a text: a maximal run of characters that are letters or numbers.
struct Word {
  // Byte offsets of the word in the UTF-8 text it was read from, end excluded.
  struct Range {
    std::size_t lowerBound = 0;
    std::size_t upperBound = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };

  // The word folded: case and diacritics removed, without a locale.
  std::string word;
  Range range;

  friend bool operator==(const Word&, const Word&) = default;
};

// The words of a text, in text order.
std::vector<Word> words(std::string_view text);

// The presets that the sentence bears out. `monthNames` holds one list of names per
// month, January first; only spans in `lastAgoChoices` are preset as lastAgo. Never fails.
ProposedAnswers proposedAnswers(const ThingProposal& proposal, std::string_view sentence,
                                std::span<const ProposalChoice> kinds, std::span<const ProposalChoice> people,
                                std::span<const ProposalChoice> suggestions,
                                std::span<const std::vector<std::string>> monthNames,
                                std::span<const DateDuration> lastAgoChoices, CalendarDate today);

// The ids of the suggestions that the sentence loosely names, in the order of `suggestions`.
std::vector<std::string> suggestionCandidates(std::string_view sentence, std::span<const ProposalChoice> suggestions);

}  // namespace Engine
}  // namespace sorrelby
