#include "Sorrelby/agenda/TextMeasure.h"

#include <cstddef>

namespace sorrelby {
namespace {

// Characters, not bytes: the UTF-8 continuation bytes are not counted.
double characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return static_cast<double>(count);
}

}  // namespace

double PlainTextMeasure::chipWidth(std::string_view title) const { return 30 + 7 * characters(title); }

double PlainTextMeasure::moreWidth(std::string_view text) const { return 10 + 7 * characters(text); }

}  // namespace sorrelby
