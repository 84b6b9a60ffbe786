#include "Sorrelby/formatting/TextRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

}  // namespace

std::string styledText(const TextRuns& runs, Appearance appearance) {
  std::string out;
  for (const TextRun& run : runs) {
    if (run.symbol.empty()) {
      out += escaped(run.words);
    } else {
      // The colour's "#" is written %23 inside the address.
      out += "<img src=\"image://icon/" + escaped(run.symbol) + "?color=%23" +
             hexOf(run.color.resolved(appearance)).substr(1) + "\" height=\"14\" style=\"vertical-align: middle\"/>";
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
