#include "Sorrelby/formatting/TimeInput.h"

#include <memory>
#include <string>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"

namespace sorrelby {

std::optional<WallTime> readTimeText(std::string_view text) {
  if (auto time = wallTimeFromText(text)) return time;
  const icu::Locale locale = formattingLocale();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status) || !generator) return std::nullopt;
  icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("jm"), status);
  if (U_FAILURE(status)) return std::nullopt;
  // The locale's form may hold no-break spaces ("2:30\u202fPM") where the user types a space.
  const auto plainSpaces = [](icu::UnicodeString& spaced) {
    spaced.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(" "));
    spaced.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(" "));
  };
  plainSpaces(pattern);
  icu::SimpleDateFormat format(pattern, locale, status);
  if (U_FAILURE(status)) return std::nullopt;
  // A wall reading: read in UTC, so no clock change can skip or repeat it.
  format.setTimeZone(*icu::TimeZone::getGMT());
  format.setLenient(false);
  icu::UnicodeString typed =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  plainSpaces(typed);
  typed.trim();
  icu::ParsePosition position(0);
  const UDate millis = format.parse(typed, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != typed.length()) return std::nullopt;
  const auto minutes = static_cast<std::int64_t>(millis / 60'000.0);
  const std::int64_t inDay = ((minutes % 1440) + 1440) % 1440;
  return WallTime{inDay};
}

}  // namespace sorrelby
