#include "core/text/Text.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sorrelby::Text {
namespace {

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

std::string_view nfcView(std::string_view text, std::string& storage) {
  if (isASCII(text)) return text;
  if (!isValidUTF8(text)) {
    storage = nfc(replacingInvalidUTF8(text));
    return storage;
  }
  const icu::Normalizer2& normalizer = nfcInstance();
  const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  if (normalizer.isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return text;
  status = U_ZERO_ERROR;
  storage.clear();
  icu::StringByteSink<std::string> sink(&storage, static_cast<int32_t>(text.size()));
  normalizer.normalizeUTF8(0, piece, sink, nullptr, status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU: NFC normalisation failed");
  return storage;
}

bool isValidUTF8(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = wellFormedUTF8Length(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string replacingInvalidUTF8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);  // skips one maximal ill-formed subsequence at a time
    if (c < 0) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(text.data() + start, static_cast<size_t>(i - start));
    }
  }
  return out;
}

std::string nfc(std::string_view text) {
  std::string storage;
  const std::string_view normal = nfcView(text, storage);
  return normal.data() == storage.data() ? std::move(storage) : std::string(normal);
}

std::string nfd(std::string_view text) {
  if (isASCII(text)) return std::string(text);
  if (isValidUTF8(text)) {
    // Straight from UTF-8 to UTF-8, without a round trip through UTF-16.
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()) + 8);
    UErrorCode status = U_ZERO_ERROR;
    nfdInstance().normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                                status);
    if (U_SUCCESS(status)) return out;
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = nfdInstance().normalize(toUnicode(text), status);
  if (U_FAILURE(status)) return std::string(text);
  return toUTF8(out);
}

// Two texts are canonically equivalent exactly when their NFC forms are equal, and
// most texts are in NFC already, so both checks usually run without a copy.
bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (isASCII(a) && isASCII(b)) return false;
  std::string storageA, storageB;
  return nfcView(a, storageA) == nfcView(b, storageB);
}

std::size_t canonicalHash(std::string_view text) {
  std::string storage;
  return std::hash<std::string_view>{}(nfcView(text, storage));
}

int compareUTF16(std::string_view a, std::string_view b) noexcept {
  // UTF-8 byte order is code point order, and so is UTF-16 order except that the
  // supplementary planes (lead surrogates D800-DBFF) sort before U+E000-U+FFFF.
  // At the first differing byte both texts sit in the same position of one scalar:
  // either both bytes are lead bytes, or both are continuation bytes of scalars of
  // the same lead. So UTF-16 order is byte order with the four-byte leads F0-F4
  // moved before the three-byte leads EE-EF of U+E000-U+FFFF.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  if (i == n) return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  const auto rank = [](unsigned char c) -> unsigned {
    if (c >= 0xF0 && c <= 0xF4) return c - 0xF0 + 0xEE;  // F0-F4 -> EE-F2
    if (c == 0xEE || c == 0xEF) return c + 5;            // EE-EF -> F3-F4
    return c;
  };
  return rank(static_cast<unsigned char>(a[i])) < rank(static_cast<unsigned char>(b[i])) ? -1 : 1;
}

namespace {

// The text without the scalars at either end for which `drop` holds.
template <class Predicate>
std::string trimmedWhere(std::string_view text, Predicate drop) {
  int32_t start = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (start < n) {
    int32_t next = start;
    if (!drop(nextCodePoint(text, next))) break;
    start = next;
  }
  int32_t end = n;
  while (end > start) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), start, prev, c);
    if (c < 0 || !drop(c)) break;
    end = prev;
  }
  return std::string(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

}  // namespace

std::string trimmed(std::string_view text) {
  return trimmedWhere(text, [](UChar32 c) { return u_isUWhiteSpace(c) != 0; });
}

std::string lowercased(std::string_view text, std::string_view locale) {
  if (isValidUTF8(text)) {
    // Straight from UTF-8 to UTF-8; "" names the root locale here too.
    const std::string localeId(locale);
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()) + 8);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower(localeId.c_str(), 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                              sink, nullptr, status);
    if (U_SUCCESS(status)) return out;
  }
  icu::UnicodeString s = toUnicode(text);
  s.toLower(icu::Locale(std::string(locale).c_str()));
  return toUTF8(s);
}

std::string uppercased(std::string_view text, std::string_view locale) {
  icu::UnicodeString s = toUnicode(text);
  s.toUpper(icu::Locale(std::string(locale).c_str()));
  return toUTF8(s);
}

namespace {

// The canonical decomposition without the scalars whose general category `drop` names.
template <class Predicate>
std::string decomposedWithout(std::string_view text, Predicate drop) {
  if (isASCII(text)) return std::string(text);
  const std::string decomposed = nfd(text);
  std::string out;
  out.reserve(decomposed.size());
  int32_t i = 0;
  const auto n = static_cast<int32_t>(decomposed.size());
  while (i < n) {
    const int32_t start = i;
    if (drop(u_charType(nextCodePoint(decomposed, i)))) continue;
    out.append(decomposed, static_cast<size_t>(start), static_cast<size_t>(i - start));
  }
  return out;
}

}  // namespace

std::string withoutCombiningMarks(std::string_view text) {
  return decomposedWithout(text, [](int8_t type) {
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
  });
}

std::string folded(std::string_view text) {
  icu::UnicodeString s = toUnicode(withoutCombiningMarks(text));
  s.foldCase(U_FOLD_CASE_DEFAULT);
  return nfc(toUTF8(s));
}

GeneralCategory generalCategory(char32_t scalar) noexcept {
  if (scalar > 0x10FFFF) return GeneralCategory::unassigned;
  switch (u_charType(static_cast<UChar32>(scalar))) {
    case U_UPPERCASE_LETTER: return GeneralCategory::uppercaseLetter;
    case U_LOWERCASE_LETTER: return GeneralCategory::lowercaseLetter;
    case U_TITLECASE_LETTER: return GeneralCategory::titlecaseLetter;
    case U_MODIFIER_LETTER: return GeneralCategory::modifierLetter;
    case U_OTHER_LETTER: return GeneralCategory::otherLetter;
    case U_NON_SPACING_MARK: return GeneralCategory::nonspacingMark;
    case U_COMBINING_SPACING_MARK: return GeneralCategory::spacingMark;
    case U_ENCLOSING_MARK: return GeneralCategory::enclosingMark;
    case U_DECIMAL_DIGIT_NUMBER: return GeneralCategory::decimalNumber;
    case U_LETTER_NUMBER: return GeneralCategory::letterNumber;
    case U_OTHER_NUMBER: return GeneralCategory::otherNumber;
    case U_CONNECTOR_PUNCTUATION: return GeneralCategory::connectorPunctuation;
    case U_DASH_PUNCTUATION: return GeneralCategory::dashPunctuation;
    case U_START_PUNCTUATION: return GeneralCategory::openPunctuation;
    case U_END_PUNCTUATION: return GeneralCategory::closePunctuation;
    case U_INITIAL_PUNCTUATION: return GeneralCategory::initialPunctuation;
    case U_FINAL_PUNCTUATION: return GeneralCategory::finalPunctuation;
    case U_OTHER_PUNCTUATION: return GeneralCategory::otherPunctuation;
    case U_MATH_SYMBOL: return GeneralCategory::mathSymbol;
    case U_CURRENCY_SYMBOL: return GeneralCategory::currencySymbol;
    case U_MODIFIER_SYMBOL: return GeneralCategory::modifierSymbol;
    case U_OTHER_SYMBOL: return GeneralCategory::otherSymbol;
    case U_SPACE_SEPARATOR: return GeneralCategory::spaceSeparator;
    case U_LINE_SEPARATOR: return GeneralCategory::lineSeparator;
    case U_PARAGRAPH_SEPARATOR: return GeneralCategory::paragraphSeparator;
    case U_CONTROL_CHAR: return GeneralCategory::control;
    case U_FORMAT_CHAR: return GeneralCategory::format;
    case U_SURROGATE: return GeneralCategory::surrogate;
    case U_PRIVATE_USE_CHAR: return GeneralCategory::privateUse;
    default: return GeneralCategory::unassigned;
  }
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

// ---- Scalars, per-scalar lowercasing, nonspacing marks, canonical order ----

std::u32string scalars(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  int32_t i = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (i < n) out.push_back(static_cast<char32_t>(nextCodePoint(text, i)));
  return out;
}

std::string utf8(std::u32string_view scalars) {
  std::string out;
  out.reserve(scalars.size());
  for (char32_t c : scalars) {
    UChar32 cp = static_cast<UChar32>(c);
    if (c > 0x10FFFF || U_IS_SURROGATE(cp)) cp = 0xFFFD;
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, cp);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
  }
  return out;
}

std::string lowercasedPerScalar(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int32_t i = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (i < n) {
    const auto byte = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
      ++i;
      continue;
    }
    // A string of one scalar has no neighbours, so no context-dependent rule can apply.
    icu::UnicodeString one(nextCodePoint(text, i));
    one.toLower(icu::Locale::getRoot());
    one.toUTF8String(out);
  }
  return out;
}

std::string withoutNonspacingMarks(std::string_view text) {
  return decomposedWithout(text, [](int8_t type) { return type == U_NON_SPACING_MARK; });
}

int localizedStandardCompare(std::string_view a, std::string_view b, std::string_view locale) {
  // One collator per thread for the last locale asked: making one costs far more than
  // a comparison, and lists are sorted with one locale at a time.
  thread_local std::string keptLocale;
  thread_local std::unique_ptr<icu::Collator> kept;
  if (!kept || keptLocale != locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale(std::string(locale).c_str()), status));
    if (U_FAILURE(status) || !made) throw std::runtime_error("ICU: no collator");
    made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU: no numeric collation");
    kept = std::move(made);
    keptLocale = std::string(locale);
  }
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      kept->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return compareUTF16(a, b);
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

int compareCanonical(std::string_view a, std::string_view b) {
  // UTF-8 byte order is scalar order.
  const int c = (isASCII(a) && isASCII(b)) ? a.compare(b) : nfc(a).compare(nfc(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- Characters, letters and numbers, spaces without line ends ----

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  if (isASCII(text)) {
    // Every ASCII byte is a character of its own, except CR LF, which is one.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t length = (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      out.push_back(text.substr(i, length));
      i += length - 1;
    }
    return out;
  }
  // One iterator per thread: creating one is far dearer than resetting its text.
  thread_local std::unique_ptr<icu::BreakIterator> iterator;
  if (!iterator) {
    UErrorCode status = U_ZERO_ERROR;
    iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
      iterator.reset();
      throw std::runtime_error("ICU: no character break iterator");
    }
  }
  // Boundaries come in UTF-16 units; walk the UTF-8 text alongside to map them to bytes.
  const icu::UnicodeString s = toUnicode(text);
  iterator->setText(s);
  const auto n = static_cast<int32_t>(text.size());
  int32_t byte = 0;
  int32_t unit = 0;
  for (int32_t boundary = iterator->next(); boundary != icu::BreakIterator::DONE; boundary = iterator->next()) {
    const int32_t start = byte;
    while (unit < boundary && byte < n) {
      const UChar32 c = nextCodePoint(text, byte);
      unit += U16_LENGTH(c);
    }
    out.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(byte - start)));
  }
  // Ill-formed bytes are one U+FFFD each on both walks; should they ever disagree, no byte is lost.
  if (byte < n) out.push_back(text.substr(static_cast<size_t>(byte)));
  return out;
}

bool isLetterOrNumber(std::string_view character) {
  if (character.empty()) return false;
  int32_t i = 0;
  const UChar32 c = nextCodePoint(character, i);
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool isWhiteSpace(std::string_view character) {
  if (character.empty()) return false;
  int32_t i = 0;
  return u_isUWhiteSpace(nextCodePoint(character, i)) != 0;
}

std::string trimmedOfSpaces(std::string_view text) {
  return trimmedWhere(text, [](UChar32 c) { return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR; });
}

}  // namespace sorrelby::Text
