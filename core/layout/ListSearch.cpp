#include "core/layout/ListSearch.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/text/Text.h"

namespace sorrelby::ListSearch {
namespace {

// The words of some texts, in order, as runs of one buffer of scalars.
class Words {
 public:
  // Appends the words of a text: lower-cased (root locale), folded, decomposed, then cut
  // at every scalar that is neither a letter nor a decimal digit, with marks dropped.
  void add(std::string_view text) {
    if (Text::isASCII(text)) {
      // The same steps on ASCII: lower-casing is A-Z to a-z and nothing else changes.
      for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z') {
          scalars_.push_back(static_cast<char32_t>(c + ('a' - 'A')));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
          scalars_.push_back(static_cast<char32_t>(c));
        } else {
          endWord();
        }
      }
      endWord();
      return;
    }
    // Folding after decomposition is the same as before it: no folded scalar or
    // replacement decomposes, and none comes out of a decomposition.
    for (char32_t c : Text::scalars(Text::nfd(Text::lowercased(text, "")))) {
      if (const Fold* fold = foldOf(c)) {
        scalars_.append(fold->replacement);
        continue;
      }
      switch (Text::generalCategory(c)) {
        case Text::GeneralCategory::uppercaseLetter:
        case Text::GeneralCategory::lowercaseLetter:
        case Text::GeneralCategory::titlecaseLetter:
        case Text::GeneralCategory::modifierLetter:
        case Text::GeneralCategory::otherLetter:
        case Text::GeneralCategory::decimalNumber: scalars_.push_back(c); break;
        case Text::GeneralCategory::nonspacingMark:
        case Text::GeneralCategory::spacingMark:
        case Text::GeneralCategory::enclosingMark: break;
        default: endWord(); break;
      }
    }
    endWord();
  }

  void clear() {
    scalars_.clear();
    runs_.clear();
    wordStart_ = 0;
  }

  bool empty() const { return runs_.empty(); }
  std::size_t size() const { return runs_.size(); }
  std::u32string_view operator[](std::size_t i) const {
    return std::u32string_view(scalars_).substr(runs_[i].first, runs_[i].second);
  }

 private:
  static const Fold* foldOf(char32_t c) {
    if (c < 0xDF) return nullptr;
    for (const Fold& fold : foldTable) {
      if (fold.scalar == c) return &fold;
    }
    return nullptr;
  }

  void endWord() {
    if (scalars_.size() > wordStart_) runs_.emplace_back(wordStart_, scalars_.size() - wordStart_);
    wordStart_ = scalars_.size();
  }

  std::u32string scalars_;
  std::vector<std::pair<std::size_t, std::size_t>> runs_;
  std::size_t wordStart_ = 0;
};

bool mayStartInside(char32_t c) {
  if (c < innerStartRanges[0].from) return false;
  for (const ScalarRange& range : innerStartRanges) {
    if (c >= range.from && c <= range.to) return true;
  }
  return false;
}

// Whether `word` holds `part` at its start, or from a scalar that may start a match inside it.
bool holds(std::u32string_view word, std::u32string_view part) {
  if (part.size() > word.size()) return false;
  if (word.starts_with(part)) return true;
  for (std::size_t at = 1; at + part.size() <= word.size(); ++at) {
    if (mayStartInside(word[at]) && word.compare(at, part.size(), part) == 0) return true;
  }
  return false;
}

// The words of the last query and the pool of the last call, kept per thread: a search
// field asks the same query of every listed thing, and the buffers are reused.
struct Scratch {
  std::string query;
  bool hasQuery = false;
  Words queryWords;
  Words pool;
};

template <class Texts>
bool matchesAll(std::string_view query, const Texts& candidates) {
  thread_local Scratch scratch;
  if (!scratch.hasQuery || scratch.query != query) {
    scratch.queryWords.clear();
    scratch.queryWords.add(query);
    scratch.query.assign(query);
    scratch.hasQuery = true;
  }
  const Words& queryWords = scratch.queryWords;
  if (queryWords.empty()) return true;
  Words& pool = scratch.pool;
  pool.clear();
  for (const auto& text : candidates) pool.add(text);
  for (std::size_t q = 0; q < queryWords.size(); ++q) {
    bool found = false;
    for (std::size_t w = 0; w < pool.size() && !found; ++w) found = holds(pool[w], queryWords[q]);
    if (!found) return false;
  }
  return true;
}

}  // namespace

bool matches(std::string_view query, std::span<const std::string> candidates) {
  return matchesAll(query, candidates);
}

bool matches(std::string_view query, std::span<const std::string_view> candidates) {
  return matchesAll(query, candidates);
}

bool matches(std::string_view query, std::initializer_list<std::string_view> candidates) {
  return matchesAll(query, candidates);
}

bool isBlank(std::string_view text) {
  Words words;
  words.add(text);
  return words.empty();
}

}  // namespace sorrelby::ListSearch
