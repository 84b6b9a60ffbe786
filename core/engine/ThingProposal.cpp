#include "core/engine/ThingProposal.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "core/text/Text.h"
#include "core/values/Checked.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const ThingProposal& proposal) {
  JSONObject o;
  put(o, "title", proposal.title);
  put(o, "kind", proposal.kind);
  put(o, "onlyOnce", proposal.onlyOnce);
  put(o, "every", proposal.every);
  put(o, "unit", proposal.unit);
  put(o, "needsAppointment", proposal.needsAppointment);
  put(o, "lastTime", proposal.lastTime);
  put(o, "lastAgoCount", proposal.lastAgoCount);
  put(o, "lastAgoUnit", proposal.lastAgoUnit);
  put(o, "suggestion", proposal.suggestion);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ThingProposal& out) {
  const JSONObject& o = json.asObject();
  ThingProposal p;
  p.title = optional<std::string>(o, "title");
  p.kind = optional<std::string>(o, "kind");
  p.onlyOnce = optional<bool>(o, "onlyOnce");
  p.every = optional<std::int64_t>(o, "every");
  p.unit = optional<std::string>(o, "unit");
  p.needsAppointment = optional<bool>(o, "needsAppointment");
  p.lastTime = optional<std::string>(o, "lastTime");
  p.lastAgoCount = optional<std::int64_t>(o, "lastAgoCount");
  p.lastAgoUnit = optional<std::string>(o, "lastAgoUnit");
  p.suggestion = optional<std::string>(o, "suggestion");
  out = std::move(p);
}

JSONValue toJSON(const ProposalChoice& choice) {
  JSONObject o;
  put(o, "id", choice.id);
  put(o, "names", choice.names);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ProposalChoice& out) {
  const JSONObject& o = json.asObject();
  ProposalChoice c;
  c.id = required<std::string>(o, "id");
  c.names = required<std::vector<std::string>>(o, "names");
  out = std::move(c);
}

JSONValue toJSON(const ProposedAnswers& answers) {
  JSONObject o;
  put(o, "title", answers.title);
  put(o, "category", answers.category);
  put(o, "comesBack", answers.comesBack);
  put(o, "every", answers.every);
  put(o, "mode", answers.mode);
  put(o, "personId", answers.personId);
  put(o, "date", answers.date);
  put(o, "suggestionId", answers.suggestionId);
  put(o, "unsure", answers.unsure);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ProposedAnswers& out) {
  const JSONObject& o = json.asObject();
  ProposedAnswers a;
  a.title = optional<std::string>(o, "title");
  a.category = optional<std::string>(o, "category");
  a.comesBack = optional<bool>(o, "comesBack");
  a.every = optional<DateDuration>(o, "every");
  a.mode = optional<Mode>(o, "mode");
  a.personId = optional<std::string>(o, "personId");
  a.date = optional<DateAnswer>(o, "date");
  a.suggestionId = optional<std::string>(o, "suggestionId");
  a.unsure = optional<std::vector<std::string>>(o, "unsure");
  out = std::move(a);
}

namespace Engine {
namespace {

// Shortest word that may match by beginning alone, and the shortest words that take
// part in title, vocabulary and suggestion matching.
constexpr std::size_t minPrefixMatch = 3;
constexpr std::size_t minLongWord = 4;
// Minimum common beginnings: model title against the sentence, and catalogue words.
constexpr std::size_t titleCommonBeginning = 6;
constexpr std::size_t vocabularyCommonBeginning = 5;
// Counts the model may give for a rhythm or an "ago" span.
constexpr std::int64_t minCount = 1;
constexpr std::int64_t maxCount = 99;

// A folded word with the boundaries of its user-perceived characters, so that lengths
// and common beginnings are counted in characters.
class FoldedWord {
 public:
  explicit FoldedWord(std::string text) : text_(std::move(text)) {
    const auto chars = Text::characters(text_);
    starts_.reserve(chars.size() + 1);
    for (std::string_view c : chars) starts_.push_back(static_cast<std::size_t>(c.data() - text_.data()));
    starts_.push_back(text_.size());
  }

  const std::string& text() const noexcept { return text_; }
  std::size_t length() const noexcept { return starts_.size() - 1; }
  std::string_view character(std::size_t i) const noexcept {
    return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
  }

  friend bool operator==(const FoldedWord& a, const FoldedWord& b) noexcept { return a.text_ == b.text_; }

 private:
  std::string text_;
  std::vector<std::size_t> starts_;  // the byte offset of each character, then the end
};

using Words = std::vector<FoldedWord>;

Words foldedWords(std::string_view text) {
  Words out;
  for (Word& w : words(text)) out.emplace_back(std::move(w.word));
  return out;
}

// A text compared whole (a kind, a suggestion, a choice's id or name): trimmed of
// spaces (not line ends) and folded.
std::string foldedChoiceText(std::string_view text) { return Text::folded(Text::trimmedOfSpaces(text)); }

std::size_t commonBeginning(const FoldedWord& a, const FoldedWord& b) {
  const std::size_t n = std::min(a.length(), b.length());
  std::size_t i = 0;
  while (i < n && a.character(i) == b.character(i)) ++i;
  return i;
}

// The shorter word (of at least 3 characters) begins the longer, or the two share a
// beginning of at least `minCommon` characters.
bool looselyMatch(const FoldedWord& a, const FoldedWord& b, std::size_t minCommon) {
  const std::size_t shorter = std::min(a.length(), b.length());
  const std::size_t common = commonBeginning(a, b);
  return (shorter >= minPrefixMatch && common == shorter) || common >= minCommon;
}

bool looselyMatchesAny(const FoldedWord& word, const Words& others, std::size_t minCommon) {
  return std::any_of(others.begin(), others.end(),
                     [&](const FoldedWord& other) { return looselyMatch(word, other, minCommon); });
}

bool containsWord(const Words& words, std::string_view text) {
  return std::any_of(words.begin(), words.end(), [&](const FoldedWord& w) { return w.text() == text; });
}

// Positions of the first and last sentence words of a phrase found in it.
struct Found {
  std::size_t first;
  std::size_t last;
};

// The shortest stretch of `sentence` that holds the words of `phrase` in order (each next
// word taken at its first occurrence); among equally short ones, the first.
std::optional<Found> phraseSearch(const Words& phrase, const Words& sentence) {
  if (phrase.empty() || sentence.empty()) return std::nullopt;
  std::optional<Found> best;
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (!(sentence[i] == phrase[0])) continue;
    std::size_t taken = 1;
    std::size_t last = i;
    for (std::size_t j = i + 1; j < sentence.size() && taken < phrase.size(); ++j) {
      if (sentence[j] == phrase[taken]) {
        last = j;
        ++taken;
      }
    }
    if (taken < phrase.size()) continue;
    if (!best || last - i < best->last - best->first) best = Found{i, last};
  }
  return best;
}

// The words of the phrase stand next to each other in the sentence.
bool occursVerbatim(const Words& phrase, const Words& sentence) {
  const auto found = phraseSearch(phrase, sentence);
  return found && found->last - found->first + 1 == phrase.size();
}

bool anyNameOccursVerbatim(const std::vector<std::string>& names, const Words& sentence) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return occursVerbatim(foldedWords(name), sentence); });
}

// The first choice whose id or one of whose names is the text, all folded as choice texts.
const ProposalChoice* choiceNamed(std::span<const ProposalChoice> choices, std::string_view text) {
  const std::string wanted = foldedChoiceText(text);
  for (const ProposalChoice& choice : choices) {
    if (foldedChoiceText(choice.id) == wanted) return &choice;
    for (const std::string& name : choice.names) {
      if (foldedChoiceText(name) == wanted) return &choice;
    }
  }
  return nullptr;
}

Words longWordsOf(std::string_view text) {
  Words out = foldedWords(text);
  std::erase_if(out, [](const FoldedWord& w) { return w.length() < minLongWord; });
  return out;
}

// Whether the sentence loosely names the choice: a long word of one of its names loosely
// matches a long word of the sentence, or the initials of a name of two long words or
// more stand in the sentence as one word.
bool isCandidate(const ProposalChoice& choice, const Words& sentence, const Words& longSentenceWords) {
  for (const std::string& name : choice.names) {
    const Words kept = longWordsOf(name);
    for (const FoldedWord& word : kept) {
      if (looselyMatchesAny(word, longSentenceWords, vocabularyCommonBeginning)) return true;
    }
    if (kept.size() >= 2) {
      std::string initials;
      for (const FoldedWord& word : kept) initials += word.character(0);
      if (containsWord(sentence, initials)) return true;
    }
  }
  return false;
}

std::vector<std::string> candidates(const Words& sentence, std::span<const ProposalChoice> suggestions) {
  Words longWords = sentence;
  std::erase_if(longWords, [](const FoldedWord& w) { return w.length() < minLongWord; });
  std::vector<std::string> ids;
  for (const ProposalChoice& choice : suggestions) {
    if (isCandidate(choice, sentence, longWords)) ids.push_back(choice.id);
  }
  return ids;
}

std::string withFirstCharacterUppercased(std::string_view text) {
  const auto chars = Text::characters(text);
  if (chars.empty()) return {};
  std::string out = Text::uppercased(chars.front(), "");
  out.append(text.substr(chars.front().size()));
  return out;
}

// The model's title as written: trimmed, without trailing "." and "!", trimmed again.
std::string cleanedModelTitle(std::string_view title) {
  std::string text = Text::trimmed(title);
  while (!text.empty() && (text.back() == '.' || text.back() == '!')) text.pop_back();
  return withFirstCharacterUppercased(Text::trimmedOfSpaces(text));
}

// A span of one unit from a count within 1...99 and an English unit word.
std::optional<DateDuration> spanOf(const std::optional<std::int64_t>& count, const std::optional<std::string>& unit) {
  if (!count || *count < minCount || *count > maxCount || !unit) return std::nullopt;
  const std::int64_t n = *count;
  const std::string word = Text::lowercased(Text::trimmedOfSpaces(*unit), "");
  if (word == "day" || word == "days") return DateDuration(0, 0, 0, n);
  if (word == "week" || word == "weeks") return DateDuration(0, 0, n, 0);
  if (word == "month" || word == "months") return DateDuration(0, n, 0, 0);
  if (word == "year" || word == "years") return DateDuration(n, 0, 0, 0);
  return std::nullopt;
}

// When the thing was last done, from the month named in the sentence or the "ago" span.
std::optional<DateAnswer> lastDoneAnswer(const ThingProposal& proposal, std::optional<std::size_t> month,
                                         std::span<const DateDuration> lastAgoChoices, CalendarDate today) {
  if (!proposal.lastTime) return std::nullopt;
  const bool ago = *proposal.lastTime == "ago";
  if (!ago && *proposal.lastTime != "month") return std::nullopt;
  try {
    if (month && *month >= 1 && *month <= 12) {
      try {
        const auto m = static_cast<std::int64_t>(*month);
        const std::int64_t year = m > today.month() ? checkedSub(today.year(), 1) : today.year();
        return DateAnswer::lastOn(CalendarDate::fromYearMonthDay(year, m, 1));
      } catch (const CoreError&) {
      } catch (const ArithmeticOverflow&) {
      }
    }
    if (!ago) return std::nullopt;
    const auto span = spanOf(proposal.lastAgoCount, proposal.lastAgoUnit);
    if (!span) return std::nullopt;
    if (std::find(lastAgoChoices.begin(), lastAgoChoices.end(), *span) != lastAgoChoices.end()) {
      return DateAnswer::lastAgo(*span);
    }
    const DateDuration back(span->years(), span->months(), span->weeks(), span->days(), true);
    return DateAnswer::lastOn(today.adding(back));
  } catch (const ArithmeticOverflow&) {
    return std::nullopt;  // today lies at the very edge of the day range
  }
}

}  // namespace

std::vector<Word> words(std::string_view text) {
  std::vector<Word> out;
  std::optional<std::size_t> start;
  auto close = [&](std::size_t end) {
    if (!start) return;
    out.push_back(Word{Text::folded(text.substr(*start, end - *start)), Word::Range{*start, end}});
    start.reset();
  };
  for (std::string_view c : Text::characters(text)) {
    const auto offset = static_cast<std::size_t>(c.data() - text.data());
    if (Text::isLetterOrNumber(c)) {
      if (!start) start = offset;
    } else {
      close(offset);
    }
  }
  close(text.size());
  return out;
}

std::vector<std::string> suggestionCandidates(std::string_view sentence, std::span<const ProposalChoice> suggestions) {
  return candidates(foldedWords(sentence), suggestions);
}

ProposedAnswers proposedAnswers(const ThingProposal& proposal, std::string_view sentence,
                                std::span<const ProposalChoice> kinds, std::span<const ProposalChoice> people,
                                std::span<const ProposalChoice> suggestions,
                                std::span<const std::vector<std::string>> monthNames,
                                std::span<const DateDuration> lastAgoChoices, CalendarDate today) {
  const std::vector<Word> sentenceWords = words(sentence);
  Words T;
  T.reserve(sentenceWords.size());
  for (const Word& w : sentenceWords) T.emplace_back(w.word);

  ProposedAnswers out;

  // The title: the sentence's own words where it holds the model's, else the model's
  // when one of its long words is close to one of the sentence.
  bool titleFromModel = false;
  if (proposal.title) {
    const Words P = foldedWords(*proposal.title);
    if (const auto found = phraseSearch(P, T)) {
      const std::size_t from = sentenceWords[found->first].range.lowerBound;
      const std::size_t to = sentenceWords[found->last].range.upperBound;
      out.title = withFirstCharacterUppercased(sentence.substr(from, to - from));
    } else if (std::any_of(P.begin(), P.end(), [&](const FoldedWord& w) {
                 return w.length() >= minLongWord && looselyMatchesAny(w, T, titleCommonBeginning);
               })) {
      out.title = cleanedModelTitle(*proposal.title);
      titleFromModel = true;
    }
  }

  const ProposalChoice* kind = proposal.kind ? choiceNamed(kinds, *proposal.kind) : nullptr;
  if (kind) out.category = kind->id;

  std::optional<DateDuration> rhythm = spanOf(proposal.every, proposal.unit);
  if (!proposal.onlyOnce) {
    if (rhythm) out.comesBack = true;
  } else {
    out.comesBack = !*proposal.onlyOnce;
    if (*proposal.onlyOnce) rhythm.reset();
  }
  out.every = rhythm;

  if (proposal.needsAppointment) out.mode = *proposal.needsAppointment ? Mode::appointment : Mode::task;

  for (const ProposalChoice& person : people) {
    if (anyNameOccursVerbatim(person.names, T)) {
      out.personId = person.id;
      break;
    }
  }

  if (proposal.suggestion) {
    if (const ProposalChoice* suggestion = choiceNamed(suggestions, *proposal.suggestion)) {
      const auto named = candidates(T, suggestions);
      if (std::find(named.begin(), named.end(), suggestion->id) != named.end()) out.suggestionId = suggestion->id;
    }
  }

  // A model title that uses a catalogue word the sentence does not come close to is
  // the model's invention.
  if (out.title && titleFromModel) {
    std::set<std::string, std::less<>> vocabulary;
    for (const ProposalChoice& suggestion : suggestions) {
      for (const std::string& name : suggestion.names) {
        for (const FoldedWord& w : longWordsOf(name)) vocabulary.insert(w.text());
      }
    }
    for (const FoldedWord& t : foldedWords(*out.title)) {
      if (t.length() < minLongWord || !vocabulary.contains(t.text())) continue;
      if (T.empty() || !looselyMatchesAny(t, T, vocabularyCommonBeginning)) {
        out.title.reset();
        break;
      }
    }
  }

  std::optional<std::size_t> month;
  for (std::size_t i = 0; i < monthNames.size(); ++i) {
    if (anyNameOccursVerbatim(monthNames[i], T)) {
      month = i + 1;
      break;
    }
  }

  if (out.comesBack.value_or(true)) out.date = lastDoneAnswer(proposal, month, lastAgoChoices, today);

  // A title the sentence does not bear out takes with it everything else the model
  // proposed; the person and the suggestion come from the sentence itself.
  if (proposal.title && !Text::trimmedOfSpaces(*proposal.title).empty() && !out.title) {
    out.category.reset();
    out.comesBack.reset();
    out.every.reset();
    out.mode.reset();
    out.date.reset();
  }

  const bool rhythmUnsure =
      !(rhythm && proposal.every && containsWord(T, std::to_string(*proposal.every)));
  const bool dateUnsure =
      !(month || (proposal.lastAgoCount && containsWord(T, std::to_string(*proposal.lastAgoCount))));
  std::vector<std::string> unsure;
  if (out.title && titleFromModel) unsure.emplace_back("title");
  if (out.category && !anyNameOccursVerbatim(kind->names, T)) unsure.emplace_back("category");
  if (out.comesBack && rhythmUnsure) unsure.emplace_back("comesBack");
  if (out.every && rhythmUnsure) unsure.emplace_back("every");
  if (out.mode) unsure.emplace_back("mode");
  if (out.date && dateUnsure) unsure.emplace_back("date");
  if (!unsure.empty()) out.unsure = std::move(unsure);
  return out;
}

}  // namespace Engine
}  // namespace sorrelby
