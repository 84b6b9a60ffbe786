#pragma once
// How the agenda's state measures the texts it lays out: the views measure with the
// fonts they draw with; tests give fixed widths.

#include <string_view>

namespace sorrelby {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The width of a band's chip: its badge and its title on one line, margins included.
  virtual double chipWidth(std::string_view title) const = 0;
  // The width of a more chip that shows this text.
  virtual double moreWidth(std::string_view text) const = 0;
};

// A measure without fonts: every character of a title counts 7 points, a chip's badge
// and margins 30; a more chip is 10 points and 7 per character.
class PlainTextMeasure final : public TextMeasure {
 public:
  double chipWidth(std::string_view title) const override;
  double moreWidth(std::string_view text) const override;
};

}  // namespace sorrelby
