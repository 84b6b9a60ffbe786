#include "Sorrelby/theme/TextRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Sorrelby/theme/SystemColors.h"

namespace sorrelby {

namespace {

std::string escaped(std::string_view words) {
  std::string out;
  out.reserve(words.size());
  for (char c : words) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\n': out += "<br/>"; break;
      default: out += c;
    }
  }
  return out;
}

std::string hexOf(const SRGB& color) {
  auto byte = [](double component) { return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(color.red), byte(color.green), byte(color.blue));
  return text;
}

// The tone's colour with its opacity in the appearance.
Shade shadeOf(RunTone tone, Appearance appearance) {
  switch (tone) {
    case RunTone::label:
    case RunTone::primary: return SystemColors::label.resolved(appearance);
    case RunTone::secondary: return SystemColors::secondaryLabel.resolved(appearance);
    case RunTone::tertiary: return SystemColors::tertiaryLabel.resolved(appearance);
    case RunTone::petrol: return Shade{Color::petrol.resolved(appearance), 1};
    case RunTone::coralText: return Shade{Color::coralText.resolved(appearance), 1};
  }
  return SystemColors::label.resolved(appearance);
}

int byteOf(double component) { return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255)); }

}  // namespace

TextRun TextRun::mark(std::string symbol, RunTone tone) {
  TextRun run{{}, std::move(symbol), Color::coral, tone == RunTone::label ? RunTone::primary : tone, false};
  return run;
}

std::string styledText(const TextRuns& runs, Appearance appearance) {
  std::string out;
  for (const TextRun& run : runs) {
    if (run.symbol.empty()) {
      if (run.tone == RunTone::label && !run.strong) {
        out += escaped(run.words);
        continue;
      }
      std::string style;
      if (run.tone != RunTone::label) {
        const Shade shade = shadeOf(run.tone, appearance);
        char color[48];
        std::snprintf(color, sizeof color, "color:rgba(%d,%d,%d,%d%%);", byteOf(shade.color.red),
                      byteOf(shade.color.green), byteOf(shade.color.blue),
                      static_cast<int>(std::lround(shade.alpha * 100)));
        style += color;
      }
      if (run.strong) style += "font-weight:600;";
      out += "<span style=\"" + style + "\">" + escaped(run.words) + "</span>";
    } else {
      // The colour's "#" is written %23 inside the address; a tone's colour keeps its opacity.
      std::string color;
      if (run.tone == RunTone::label) {
        color = hexOf(run.color.resolved(appearance)).substr(1);
      } else {
        const Shade shade = shadeOf(run.tone, appearance);
        char argb[12];
        std::snprintf(argb, sizeof argb, "%02x", byteOf(shade.alpha));
        color = argb + hexOf(shade.color).substr(1);
      }
      out += "<img src=\"image://icon/" + escaped(run.symbol) + "?color=%23" + color +
             "\" height=\"14\" style=\"vertical-align: middle\"/>";
    }
  }
  return out;
}

std::string plainText(const TextRuns& runs) {
  std::string out;
  for (const TextRun& run : runs) out += run.words;
  return out;
}

}  // namespace sorrelby
