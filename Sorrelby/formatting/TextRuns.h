#pragma once
// A text made of runs of words and inline symbols (a warning mark after a question),
// turned into one styled text for the views' rich-text labels. Every run's words are
// escaped, so a user's title can never be read as markup: no tag, link or image of
// its own reaches the label. Texts without a symbol stay plain and need none of this.

#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/theme/ThemeColor.h"

namespace sorrelby {

struct TextRun {
  // The words of the run; empty for a symbol.
  std::string words;
  // The name of the symbol drawn in place of words; empty for words.
  std::string symbol;
  // The symbol's colour.
  ThemeColor color = Color::coral;

  static TextRun text(std::string words) { return {std::move(words), {}, Color::coral}; }
  static TextRun mark(std::string symbol, ThemeColor color) { return {{}, std::move(symbol), color}; }
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

using TextRuns = std::vector<TextRun>;

// The warning mark set after a guessed answer's question.
inline constexpr std::string_view warningSymbolName = "exclamationmark.triangle.fill";
inline TextRun warningMark() { return TextRun::mark(std::string(warningSymbolName), Color::coral); }

// One rich text: the words escaped ("&", "<", ">", quotes), line ends as breaks, each
// symbol an inline image of the program's icons ("image://icon/<name>?color=#rrggbb")
// in the colour of the appearance, the height of a line.
std::string styledText(const TextRuns& runs, Appearance appearance);
// The words alone, symbols left out (what a screen reader is given).
std::string plainText(const TextRuns& runs);

}  // namespace sorrelby
