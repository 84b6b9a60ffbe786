#include "core/text/Text.h"

#include <unicode/brkiter.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace sorrelby::Text {
namespace {

bool isASCII(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

const icu::Normalizer2& nfcInstance() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || n == nullptr) throw std::runtime_error("ICU: no NFC normaliser");
  return *n;
}

const icu::Normalizer2& nfdInstance() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status) || n == nullptr) throw std::runtime_error("ICU: no NFD normaliser");
  return *n;
}

// Decodes one code point at i (advancing i); an ill-formed sequence yields U+FFFD.
UChar32 nextCodePoint(std::string_view text, int32_t& i) {
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
  return c < 0 ? 0xFFFD : c;
}

}  // namespace

bool isValidUTF8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) return false;
  }
  return true;
}

std::string nfc(std::string_view text) {
  if (isASCII(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = nfcInstance().normalize(toUnicode(text), status);
  if (U_FAILURE(status)) return std::string(text);
  return toUTF8(out);
}

std::string nfd(std::string_view text) {
  if (isASCII(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = nfdInstance().normalize(toUnicode(text), status);
  if (U_FAILURE(status)) return std::string(text);
  return toUTF8(out);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (isASCII(a) && isASCII(b)) return false;
  return nfd(a) == nfd(b);
}

std::size_t canonicalHash(std::string_view text) {
  if (isASCII(text)) return std::hash<std::string_view>{}(text);
  return std::hash<std::string>{}(nfd(text));
}

int compareUTF16(std::string_view a, std::string_view b) {
  // UTF-8 byte order is code point order. UTF-16 order differs only where a
  // supplementary character (surrogates D800-DFFF) meets one of E000-FFFF, so
  // walk code points and compare their first UTF-16 unit when they differ.
  int32_t i = 0, j = 0;
  const auto na = static_cast<int32_t>(a.size());
  const auto nb = static_cast<int32_t>(b.size());
  while (i < na && j < nb) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      if (ca != cb) return ca < cb ? -1 : 1;
      ++i;
      ++j;
      continue;
    }
    UChar32 x = nextCodePoint(a, i);
    UChar32 y = nextCodePoint(b, j);
    if (x == y) continue;
    auto lead = [](UChar32 c) -> uint32_t { return c > 0xFFFF ? U16_LEAD(c) : static_cast<uint32_t>(c); };
    auto trail = [](UChar32 c) -> uint32_t { return c > 0xFFFF ? U16_TRAIL(c) : 0; };
    if (lead(x) != lead(y)) return lead(x) < lead(y) ? -1 : 1;
    // Same lead unit: both supplementary (a BMP unit equal to a lead surrogate cannot come from valid text).
    if (x <= 0xFFFF) return -1;
    if (y <= 0xFFFF) return 1;
    return trail(x) < trail(y) ? -1 : 1;
  }
  if (i < na) return 1;
  if (j < nb) return -1;
  return 0;
}

std::string trimmed(std::string_view text) {
  int32_t start = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (start < n) {
    int32_t next = start;
    UChar32 c = nextCodePoint(text, next);
    if (!u_isUWhiteSpace(c)) break;
    start = next;
  }
  int32_t end = n;
  while (end > start) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), start, prev, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = prev;
  }
  return std::string(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

std::string lowercased(std::string_view text, std::string_view locale) {
  icu::UnicodeString s = toUnicode(text);
  s.toLower(icu::Locale(std::string(locale).c_str()));
  return toUTF8(s);
}

std::string uppercased(std::string_view text, std::string_view locale) {
  icu::UnicodeString s = toUnicode(text);
  s.toUpper(icu::Locale(std::string(locale).c_str()));
  return toUTF8(s);
}

std::string withoutCombiningMarks(std::string_view text) {
  if (isASCII(text)) return std::string(text);
  const std::string decomposed = nfd(text);
  std::string out;
  out.reserve(decomposed.size());
  int32_t i = 0;
  const auto n = static_cast<int32_t>(decomposed.size());
  while (i < n) {
    const int32_t start = i;
    UChar32 c = nextCodePoint(decomposed, i);
    const int8_t type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK) continue;
    out.append(decomposed, static_cast<size_t>(start), static_cast<size_t>(i - start));
  }
  return out;
}

std::string folded(std::string_view text) {
  icu::UnicodeString s = toUnicode(withoutCombiningMarks(text));
  s.foldCase(U_FOLD_CASE_DEFAULT);
  return nfc(toUTF8(s));
}

std::size_t characterCount(std::string_view text) {
  if (isASCII(text)) return text.size();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) throw std::runtime_error("ICU: no character break iterator");
  icu::UnicodeString s = toUnicode(text);
  it->setText(s);
  std::size_t count = 0;
  for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next()) ++count;
  return count;
}

}  // namespace sorrelby::Text
