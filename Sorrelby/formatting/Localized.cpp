#include "Sorrelby/formatting/Localized.h"

#include <memory>
#include <optional>
#include <string>

#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ResourceBundle.h"

namespace sorrelby {

std::string fillPlaceholders(std::string_view text, std::span<const std::string_view> arguments) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      const auto position = static_cast<std::size_t>(text[i + 1] - '1');
      if (position < arguments.size()) result += arguments[position];
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::string withoutDoubledPeriods(std::string text, std::span<const std::string_view> arguments) {
  for (const auto argument : arguments) {
    if (!argument.ends_with('.')) continue;
    const std::string doubled = std::string(argument) + '.';
    std::string replaced;
    std::size_t from = 0;
    for (auto at = text.find(doubled); at != std::string::npos; at = text.find(doubled, from)) {
      replaced.append(text, from, at - from).append(argument);
      from = at + doubled.size();
    }
    if (from == 0) continue;
    replaced.append(text, from);
    text = std::move(replaced);
  }
  return text;
}

namespace {

// The number formatter of the locale last asked for on this thread: setting one up
// costs many times a formatting, and the locale seldom changes.
const icu::number::LocalizedNumberFormatter& integerFormatter(const icu::Locale& locale) {
  thread_local std::string name;
  thread_local std::optional<icu::number::LocalizedNumberFormatter> formatter;
  if (!formatter || name != locale.getName()) {
    formatter = icu::number::NumberFormatter::withLocale(locale);
    name = locale.getName();
  }
  return *formatter;
}

}  // namespace

std::string formatInteger(std::int64_t number, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString formatted = integerFormatter(locale).formatInt(number, status).toString(status);
  if (U_FAILURE(status)) return std::to_string(number);
  std::string text;
  formatted.toUTF8String(text);
  return text;
}

std::string localizedString(std::string_view key) {
  const auto table = ResourceBundle::mainStringTable();
  const auto found = table->find(key);
  return found == table->end() ? std::string(key) : found->second;
}

namespace {

// Whether the locale's plural rules put `count` with 1 (French: 0 and 1).
// The rules are those of the locale last asked for on this thread, read once for it.
bool countsAsOne(std::int64_t count, const icu::Locale& locale) {
  thread_local std::string name;
  thread_local std::unique_ptr<icu::PluralRules> rules;
  if (!rules || name != locale.getName()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> read(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || !read) return false;
    rules = std::move(read);
    name = locale.getName();
  }
  return rules->select(static_cast<double>(count)) == icu::UnicodeString(u"one");
}

}  // namespace

std::string localizedCount(std::string_view key, std::int64_t count) {
  if (count == 1) return localizedString(std::string(key) + std::string(exactlyOneSuffix));
  const icu::Locale locale = formattingLocale();
  const std::string number = formatInteger(count, locale);
  const std::string_view arguments[] = {number};
  if (countsAsOne(count, locale)) {
    const auto table = ResourceBundle::mainStringTable();
    const auto singular = table->find(std::string(key) + std::string(singularSuffix));
    if (singular != table->end()) return fillPlaceholders(singular->second, arguments);
  }
  return fillPlaceholders(localizedString(key), arguments);
}

std::string localizedFormat(std::string_view key, std::span<const std::string_view> arguments) {
  return withoutDoubledPeriods(fillPlaceholders(localizedString(key), arguments), arguments);
}

std::string localizedWith(std::string_view key, const std::vector<std::string>& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return localizedFormat(key, std::span<const std::string_view>(views));
}

std::string localizedFormat(std::string_view key, std::initializer_list<std::string_view> arguments) {
  return localizedFormat(key, std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

std::string formatLocalizedMessage(std::string_view key, std::string_view first, std::string_view second,
                                   std::string_view third) {
  return localizedFormat(key, {first, second, third});
}

const DataText::SpacingTable& nonBreakingSpacesByLanguage() {
  static const DataText::SpacingTable table{
      {"fr", NonBreakingSpaces{":;?!\u00BB", "\u00AB"}},
  };
  return table;
}

}  // namespace sorrelby
