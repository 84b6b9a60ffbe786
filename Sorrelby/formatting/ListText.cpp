#include "Sorrelby/formatting/ListText.h"

#include <memory>

#include <unicode/listformatter.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/Calendar.h"

namespace sorrelby {

std::string andListText(const std::vector<std::string>& texts) {
  if (texts.empty()) return {};
  std::vector<icu::UnicodeString> items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back(icu::UnicodeString::fromUTF8(text));
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::ListFormatter> formatter(
      icu::ListFormatter::createInstance(formattingLocale(), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
  icu::UnicodeString joined;
  if (formatter && U_SUCCESS(status)) {
    formatter->format(items.data(), static_cast<int32_t>(items.size()), joined, status);
  }
  if (!formatter || U_FAILURE(status)) {
    joined.remove();
    for (std::size_t index = 0; index < items.size(); ++index) {
      if (index > 0) joined.append(u", ");
      joined.append(items[index]);
    }
  }
  std::string text;
  joined.toUTF8String(text);
  return text;
}

}  // namespace sorrelby
