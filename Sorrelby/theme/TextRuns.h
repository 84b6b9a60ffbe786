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

// How a run's words are coloured: in the label's own colour, or in one of these.
enum class RunTone { label, primary, secondary, tertiary, petrol, coralText };

struct TextRun {
  // The words of the run; empty for a symbol.
  std::string words;
  // The name of the symbol drawn in place of words; empty for words.
  std::string symbol;
  // The symbol's colour.
  ThemeColor color = Color::coral;
  // The words' colour (a symbol takes `color`), and whether they are set semibold.
  RunTone tone = RunTone::label;
  bool strong = false;

  static TextRun text(std::string words) { return {std::move(words), {}, Color::coral}; }
  static TextRun text(std::string words, RunTone tone, bool strong = false) {
    return {std::move(words), {}, Color::coral, tone, strong};
  }
  static TextRun mark(std::string symbol, ThemeColor color) { return {{}, std::move(symbol), color}; }
  // A symbol in the colour of a tone (the label's own reads as primary).
  static TextRun mark(std::string symbol, RunTone tone);
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

using TextRuns = std::vector<TextRun>;

// The warning mark set after a guessed answer's question.
inline constexpr std::string_view warningSymbolName = "exclamationmark.triangle.fill";
inline TextRun warningMark() { return TextRun::mark(std::string(warningSymbolName), Color::coral); }

// One rich text: the words escaped ("&", "<", ">", quotes), line ends as breaks, each
// symbol an inline image of the program's icons ("image://icon/<name>?color=#rrggbb")
// in the colour of the appearance, the height of a line. Words of a tone other than
// the label's, or strong, are wrapped in a span of that colour and weight.
std::string styledText(const TextRuns& runs, Appearance appearance);
// The words alone, symbols left out (what a screen reader is given).
std::string plainText(const TextRuns& runs);

}  // namespace sorrelby
