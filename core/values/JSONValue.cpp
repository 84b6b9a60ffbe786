#include "core/values/JSONValue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include <nlohmann/json.hpp>

#include "core/text/Text.h"
#include "core/values/JSONTextBytes.h"

namespace sorrelby {

DecodingError::DecodingError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

namespace {

[[noreturn]] void mismatch(const char* wanted) {
  throw DecodingError(DecodingError::Kind::typeMismatch, std::string("expected ") + wanted);
}

bool keyLess(const JSONObject::Member& m, std::string_view key) { return Text::compareUTF16(m.first, key) < 0; }
// Byte order, which is UTF-16 order too wherever one of the two texts is ASCII:
// the two orders part only where both texts hold a lead byte of U+E000 or above.
bool keyBytesLess(const JSONObject::Member& m, std::string_view key) { return std::string_view(m.first) < key; }
bool memberLess(const JSONObject::Member& a, const JSONObject::Member& b) {
  return Text::compareUTF16(a.first, b.first) < 0;
}
bool memberBytesLess(const JSONObject::Member& a, const JSONObject::Member& b) { return a.first < b.first; }

// ---- Hashing ----

std::uint64_t mix(std::uint64_t x) noexcept {  // the splitmix64 finaliser
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

std::uint64_t combine(std::uint64_t seed, std::uint64_t value) noexcept {
  return mix(seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)));
}

// ---- Canonical text ----

// How each byte is written inside a quoted text: 0 as itself, 'u' as \u00XX,
// another letter as that two-character escape, 1 for the first byte of a
// non-ASCII sequence (written as itself once it is found well-formed).
constexpr std::array<char, 256> escapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = 'u';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  for (int c = 0x80; c < 0x100; ++c) table[static_cast<std::size_t>(c)] = 1;
  return table;
}();

void appendEscapedBody(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t run = 0;  // start of the bytes not yet appended
  std::size_t i = 0;
  while (i < n) {
    const auto c = static_cast<unsigned char>(p[i]);
    const char e = escapes[c];
    if (e == 0) {
      ++i;
      continue;
    }
    if (e == 1) {
      const std::size_t length = Text::wellFormedUTF8Length(text.substr(i));
      if (length != 0) {
        i += length;
        continue;
      }
      // Ill-formed bytes can only come from a value built in code, never from the
      // reader: write U+FFFD for them so that the text always reads back.
      out.append(p + run, i - run);
      appendEscapedBody(out, Text::replacingInvalidUTF8(text.substr(i)));
      return;
    }
    out.append(p + run, i - run);
    if (e == 'u') {
      const char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
      out.append(u, sizeof u);
    } else {
      const char two[2] = {'\\', e};
      out.append(two, sizeof two);
    }
    run = ++i;
  }
  out.append(p + run, n - run);
}

void appendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  appendEscapedBody(out, text);
  out.push_back('"');
}

void appendNumber(std::string& out, double x) {
  char buffer[64];
  std::to_chars_result result{};
  if (!std::isfinite(x)) {
    // The reader never yields a non-finite number and JSON has no text for one;
    // "null" keeps the canonical text total and readable.
    out += "null";
    return;
  }
  if (std::fabs(x) < 9007199254740992.0 && std::trunc(x) == x) {
    // Integral and below 2^53: the plain integer (-0 gives "0").
    result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(x));
  } else {
    // The shortest text that reads back as x, in the standard's fixed or
    // exponent form, whichever is shorter (fixed on a tie): 0.1, 1e+16, 5e-324.
    result = std::to_chars(buffer, buffer + sizeof buffer, x);
  }
  out.append(buffer, result.ptr);
}

void appendCanonical(std::string& out, const JSONValue& value) {
  switch (value.kind()) {
    case JSONValue::Kind::string:
      appendQuoted(out, value.asString());
      return;
    case JSONValue::Kind::number:
      appendNumber(out, value.asNumber());
      return;
    case JSONValue::Kind::boolean:
      out += value.asBool() ? "true" : "false";
      return;
    case JSONValue::Kind::null:
      out += "null";
      return;
    case JSONValue::Kind::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& element : value.asArray()) {
        if (!first) out.push_back(',');
        first = false;
        appendCanonical(out, element);
      }
      out.push_back(']');
      return;
    }
    case JSONValue::Kind::object: {
      // Members are kept in key order already.
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.asObject()) {
        if (!first) out.push_back(',');
        first = false;
        appendQuoted(out, key);
        out.push_back(':');
        appendCanonical(out, member);
      }
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

// ---- JSONObject ----

JSONObject::JSONObject(std::initializer_list<Member> members) {
  for (const auto& m : members) set(m.first, m.second);
}

std::size_t JSONObject::indexOf(std::string_view key) const {
  const std::size_t i = indexOfSameBytes(key);
  if (i != members_.size()) return i;
  if (nonASCIIKeys_ == 0 && Text::isASCII(key)) return members_.size();
  return indexOfEquivalent(key);
}

std::size_t JSONObject::indexOfSameBytes(std::string_view key) const {
  // A record's few members are found fastest one by one: most keys differ in length.
  constexpr std::size_t fewMembers = 24;
  if (members_.size() <= fewMembers) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].first == key) return i;
    }
    return members_.size();
  }
  // While every key is ASCII, UTF-16 order is byte order, whatever the key looked for.
  const auto it = nonASCIIKeys_ == 0 ? std::lower_bound(members_.begin(), members_.end(), key, keyBytesLess)
                                     : std::lower_bound(members_.begin(), members_.end(), key, keyLess);
  if (it != members_.end() && it->first == key) return static_cast<std::size_t>(it - members_.begin());
  return members_.size();
}

std::size_t JSONObject::indexOfEquivalent(std::string_view key) const {
  const std::string normal = Text::nfc(key);
  // An ASCII key is its own NFC form, so it can only be equivalent to key by being equal to normal.
  if (Text::isASCII(normal)) {
    const auto it = std::lower_bound(members_.begin(), members_.end(), normal, keyLess);
    if (it != members_.end() && it->first == normal) return static_cast<std::size_t>(it - members_.begin());
  }
  if (nonASCIIKeys_ != 0) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      const std::string& k = members_[i].first;
      if (!Text::isASCII(k) && Text::canonicallyEqual(k, normal)) return i;
    }
  }
  return members_.size();
}

const JSONValue* JSONObject::find(std::string_view key) const {
  const std::size_t i = indexOf(key);
  return i == members_.size() ? nullptr : &members_[i].second;
}

JSONValue* JSONObject::find(std::string_view key) {
  return const_cast<JSONValue*>(static_cast<const JSONObject*>(this)->find(key));
}

void JSONObject::set(std::string key, JSONValue value) {
  // Held as written, so that the key sorts where its canonical text puts it.
  if (!Text::isASCII(key) && !Text::isValidUTF8(key)) key = Text::replacingInvalidUTF8(key);
  auto it = std::lower_bound(members_.begin(), members_.end(), key, keyLess);
  if (it != members_.end() && it->first == key) {
    it->second = std::move(value);
    return;
  }
  const bool ascii = Text::isASCII(key);
  if (nonASCIIKeys_ != 0 || !ascii) {
    const std::size_t i = indexOfEquivalent(key);
    if (i != members_.size()) {  // a canonically equivalent spelling gives way to this one
      erase(members_[i].first);
      it = std::lower_bound(members_.begin(), members_.end(), key, keyLess);
    }
  }
  if (!ascii) ++nonASCIIKeys_;
  members_.insert(it, Member(std::move(key), std::move(value)));
}

bool JSONObject::erase(std::string_view key) {
  const std::size_t i = indexOf(key);
  if (i == members_.size()) return false;
  if (nonASCIIKeys_ != 0 && !Text::isASCII(members_[i].first)) --nonASCIIKeys_;
  members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

bool operator==(const JSONObject& a, const JSONObject& b) {
  if (a.size() != b.size()) return false;
  // Usually both spell their keys alike, and then the members pair up in order.
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (a.members_[i].first != b.members_[i].first) break;
    if (!(a.members_[i].second == b.members_[i].second)) return false;
  }
  for (; i < a.size(); ++i) {
    const JSONValue* other = b.find(a.members_[i].first);
    if (other == nullptr || !(*other == a.members_[i].second)) return false;
  }
  return true;
}

// ---- The reader ----

namespace {

// Sorts the members of an object being read into key order (in one pass when
// they come sorted, as a canonical text gives them). Returns a key that two
// members share, equal or canonically equivalent, when there is one.
std::optional<std::string> sortIntoKeyOrder(std::vector<JSONObject::Member>& members, bool anyNonASCII) {
  bool sorted = true;
  for (std::size_t i = 1; i < members.size(); ++i) {
    // Among ASCII keys UTF-16 order is byte order.
    const int order = anyNonASCII ? Text::compareUTF16(members[i - 1].first, members[i].first)
                                  : members[i - 1].first.compare(members[i].first);
    if (order == 0) return members[i].first;
    if (order > 0) {
      sorted = false;
      break;
    }
  }
  if (!sorted) {
    std::sort(members.begin(), members.end(), anyNonASCII ? memberLess : memberBytesLess);
    for (std::size_t i = 1; i < members.size(); ++i) {
      if (members[i - 1].first == members[i].first) return members[i].first;
    }
  }
  if (anyNonASCII) {
    std::vector<std::string> normal;
    normal.reserve(members.size());
    for (const auto& m : members) normal.push_back(Text::nfc(m.first));
    std::sort(normal.begin(), normal.end());
    const auto twin = std::adjacent_find(normal.begin(), normal.end());
    if (twin != normal.end()) return *twin;
  }
  return std::nullopt;
}

}  // namespace

// Builds a JSONValue straight from nlohmann-json's SAX events, without its tree.
//
// What the lexer checks already: strict RFC 8259 grammar (no comments, no NaN or
// Infinity, no trailing commas, no leading zeros), well-formed UTF-8 in texts
// (overlongs, surrogates, values above U+10FFFF and truncated sequences refused),
// \u escapes with paired surrogates only, no raw control characters in texts,
// nothing after the document, and a number that overflows a double (1e400)
// refused; a number that underflows reads as the nearest double (1e-400 is 0).
// A UTF-8 byte order mark at the very start is skipped, as the platform readers do:
// a file saved by an editor that adds one still reads; anywhere else it is refused.
//
// What this reader adds: the nesting limit, and refusal of an object holding two
// keys that are equal or canonically equivalent. Keeping the last (or first) of
// them would silently drop a value that some writer meant to keep; no writer of
// this program produces such an object, so one that holds them is corrupted data.
class JSONValueReader {
 public:
  using json = nlohmann::json;

  explicit JSONValueReader(std::size_t maxValues) : maxValues_(maxValues) {}

  JSONValue read(std::string_view text) {
    // The library's lexer takes a zero byte for the end of the text and would
    // read no further. JSON holds none, not even inside a string (where it must
    // be escaped), so the text is refused before anything of it is read.
    if (const void* zero = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size())) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(zero) - text.data());
      throw DecodingError(DecodingError::Kind::dataCorrupted,
                          "invalid JSON: a zero byte at byte " + std::to_string(at));
    }
    const char* begin = text.data() != nullptr ? text.data() : "";
    if (!json::sax_parse(begin, begin + text.size(), this)) {
      throw DecodingError(tooLarge_ ? DecodingError::Kind::tooLarge : DecodingError::Kind::dataCorrupted,
                          "invalid JSON: " + error_);
    }
    return std::move(values_.back());
  }

  // SAX events; returning false stops the parse.
  bool null() { return add(JSONValue(nullptr)); }
  bool boolean(bool b) { return add(JSONValue(b)); }
  // Integers that fit 64 bits come apart from other numbers; converting them rounds
  // to nearest, even on a tie, which is what reading the same digits as a double gives.
  bool number_integer(json::number_integer_t n) { return add(JSONValue(static_cast<double>(n))); }
  bool number_unsigned(json::number_unsigned_t n) { return add(JSONValue(static_cast<double>(n))); }
  bool number_float(json::number_float_t x, const json::string_t& /*text*/) { return add(JSONValue(x)); }
  // Texts and keys are copied, not moved out: the lexer then keeps its buffer's
  // capacity for the next token instead of growing a new one byte by byte.
  bool string(json::string_t& s) { return add(JSONValue(std::string(s))); }
  bool binary(json::binary_t& /*bytes*/) { return fail("binary data"); }

  bool start_array(std::size_t /*unknown size*/) { return open(false); }
  bool end_array() {
    const std::size_t start = frames_.back().values;
    frames_.pop_back();
    JSONValue::Array elements(std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(start)),
                              std::make_move_iterator(values_.end()));
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(start), values_.end());
    return add(JSONValue(std::move(elements)));
  }

  bool start_object(std::size_t /*unknown size*/) { return open(true); }
  bool key(json::string_t& k) {
    if (!count()) return false;
    if (!Text::isASCII(k)) ++frames_.back().nonASCIIKeys;
    keys_.emplace_back(k);
    return true;
  }
  bool end_object() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    const std::size_t count = values_.size() - frame.values;
    std::vector<JSONObject::Member> members;
    members.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      members.emplace_back(std::move(keys_[frame.keys + i]), std::move(values_[frame.values + i]));
    }
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(frame.keys), keys_.end());
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(frame.values), values_.end());
    if (!sortUnique(members, frame.nonASCIIKeys != 0)) return false;
    return add(JSONValue(JSONObject(JSONObject::SortedUnique{}, std::move(members), frame.nonASCIIKeys)));
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const json::exception& error) {
    return fail(error.what());
  }

 private:
  struct Frame {
    std::size_t values;        // where this container's values start in values_
    std::size_t keys;          // where an object's keys start in keys_
    std::size_t nonASCIIKeys;  // an object's keys that hold a non-ASCII byte
  };

  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool add(JSONValue&& value) {
    if (!count()) return false;
    values_.push_back(std::move(value));
    return true;
  }

  // Counts one value or key; false past the limit.
  bool count() {
    if (++count_ <= maxValues_) return true;
    tooLarge_ = true;
    return fail("more than " + std::to_string(maxValues_) + " values");
  }

  bool open(bool isObject) {
    if (frames_.size() >= JSONValue::maxNestingDepth) {
      return fail("nesting deeper than " + std::to_string(JSONValue::maxNestingDepth) + " arrays and objects");
    }
    frames_.push_back(Frame{values_.size(), isObject ? keys_.size() : 0, 0});
    return true;
  }

  bool sortUnique(std::vector<JSONObject::Member>& members, bool anyNonASCII) {
    if (const auto twin = sortIntoKeyOrder(members, anyNonASCII)) {
      return fail("duplicate key \"" + *twin + "\" in an object");
    }
    return true;
  }

  std::vector<JSONValue> values_;   // finished values of every open container, then the document
  std::vector<std::string> keys_;   // keys of every open object
  std::vector<Frame> frames_;       // open containers, outermost first
  std::string error_;
  std::size_t maxValues_;
  std::size_t count_ = 0;           // values and keys read so far
  bool tooLarge_ = false;
};

// Reads a well-formed document in one pass over its text, straight into the
// tree: the reader of every stored line, where nearly every document is one.
// It takes exactly the grammar and the checks of JSONValueReader and builds the
// same value; where it stops (on anything malformed, and on what it leaves to
// the library: a number beyond its range, nesting past the limit), the text goes
// to JSONValueReader, which reads it or says why not.
class WellFormedReader {
 public:
  WellFormedReader(std::string_view text, std::size_t maxValues)
      : p_(text.data()), end_(text.data() + text.size()), valuesLeft_(maxValues) {}

  bool read(JSONValue& out) {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // a byte order mark
    skipWhitespace();
    if (!value(out, 0)) return false;
    skipWhitespace();
    return p_ == end_;
  }

 private:
  // Kinds of bytes inside a quoted text.
  static constexpr auto& byteKinds = detail::jsonTextBytes;
  static constexpr std::uint8_t plain = detail::plainByte;
  static constexpr std::uint8_t nonASCII = detail::nonASCIIByte;

  bool atEnd() const noexcept { return p_ == end_; }
  unsigned char peek() const noexcept { return static_cast<unsigned char>(*p_); }

  void skipWhitespace() noexcept {
    while (!atEnd() && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) noexcept {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
      return false;
    }
    p_ += word.size();
    return true;
  }

  // Counts one value or key; false past the limit, which the other reader reports.
  bool count() noexcept {
    if (valuesLeft_ == 0) return false;
    --valuesLeft_;
    return true;
  }

  // `depth`: the arrays and objects open around the value.
  bool value(JSONValue& out, std::size_t depth) {
    if (atEnd() || !count()) return false;
    switch (*p_) {
      case '{': return depth < JSONValue::maxNestingDepth && object(out, depth + 1);
      case '[': return depth < JSONValue::maxNestingDepth && array(out, depth + 1);
      case '"': {
        // A text already there lends its room to the new one.
        if (!out.isString()) out = JSONValue(std::string());
        std::string& text = std::get<std::string>(out.storage_);
        text.clear();
        return string(text);
      }
      case 't': out = JSONValue(true); return literal("true");
      case 'f': out = JSONValue(false); return literal("false");
      case 'n': out = JSONValue(nullptr); return literal("null");
      default: return number(out);
    }
  }

  bool object(JSONValue& out, std::size_t depth) {
    if (out.isObject() && out.asObject().members_.capacity() != 0) return objectInPlace(out.asObject(), depth);
    if (members_.capacity() == 0) members_.reserve(32);  // room for a stored record's members at every depth
    // The members gather on a stack shared by every open object, so that each
    // object gets one list of the right size.
    const std::size_t start = members_.size();
    std::size_t nonASCIIKeys = 0;
    JSONObject::Member pending;
    if (!readMembers(
            depth, nonASCIIKeys, [&]() -> JSONObject::Member& { return pending = {}; },
            [&] { members_.push_back(std::move(pending)); })) {
      return false;
    }
    std::vector<JSONObject::Member> members(
        std::make_move_iterator(members_.begin() + static_cast<std::ptrdiff_t>(start)),
        std::make_move_iterator(members_.end()));
    members_.resize(start);
    if (sortIntoKeyOrder(members, nonASCIIKeys != 0)) return false;
    out = JSONValue(JSONObject(JSONObject::SortedUnique{}, std::move(members), nonASCIIKeys));
    return true;
  }

  // The same, into an object read before (the previous line of a table, as a
  // rule): its members, their keys and texts are read over in place, so that a
  // document of the same shape as the last one allocates nothing.
  bool objectInPlace(JSONObject& object, std::size_t depth) {
    std::vector<JSONObject::Member>& members = object.members_;
    std::size_t filled = 0;
    std::size_t nonASCIIKeys = 0;
    const auto slot = [&]() -> JSONObject::Member& {
      if (filled == members.size()) members.emplace_back();
      JSONObject::Member& member = members[filled++];
      member.first.clear();
      return member;
    };
    if (!readMembers(depth, nonASCIIKeys, slot, [] {})) return false;
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(filled), members.end());
    object.nonASCIIKeys_ = nonASCIIKeys;
    return !sortIntoKeyOrder(members, nonASCIIKeys != 0);
  }

  // The members of an object, its brace at p_, each read into slot() (an empty
  // key, any value) and then handed to keep().
  template <class Slot, class Keep>
  bool readMembers(std::size_t depth, std::size_t& nonASCIIKeys, Slot&& slot, Keep&& keep) {
    ++p_;  // {
    skipWhitespace();
    if (!atEnd() && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (atEnd() || *p_ != '"') return false;
      auto& [key, member] = slot();
      if (!count() || !string(key)) return false;
      if (!Text::isASCII(key)) ++nonASCIIKeys;
      skipWhitespace();
      if (atEnd() || *p_ != ':') return false;
      ++p_;
      skipWhitespace();
      if (!value(member, depth)) return false;
      keep();
      skipWhitespace();
      if (atEnd()) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      skipWhitespace();
    }
  }

  bool array(JSONValue& out, std::size_t depth) {
    ++p_;  // [
    const std::size_t start = elements_.size();  // as members_, for arrays
    skipWhitespace();
    if (!atEnd() && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        JSONValue element;
        if (!value(element, depth)) return false;
        elements_.push_back(std::move(element));
        skipWhitespace();
        if (atEnd()) return false;
        if (*p_ == ']') {
          ++p_;
          break;
        }
        if (*p_ != ',') return false;
        ++p_;
        skipWhitespace();
      }
    }
    JSONValue::Array elements(std::make_move_iterator(elements_.begin() + static_cast<std::ptrdiff_t>(start)),
                              std::make_move_iterator(elements_.end()));
    elements_.resize(start);
    out = JSONValue(std::move(elements));
    return true;
  }

  // A quoted text, the opening quote at p_: appends its characters to `out`.
  bool string(std::string& out) {
    ++p_;  // "
    for (;;) {
      const char* run = p_;
      while (!atEnd() && byteKinds[peek()] == plain) ++p_;
      out.append(run, p_);
      if (atEnd()) return false;
      const unsigned char c = peek();
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (byteKinds[c] == nonASCII) {
        const std::size_t length =
            Text::wellFormedUTF8Length(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
        if (length == 0) return false;
        out.append(p_, length);
        p_ += length;
      } else {
        return false;  // a raw control character
      }
    }
  }

  // An escape, its backslash at p_.
  bool escape(std::string& out) {
    ++p_;  // backslash
    if (atEnd()) return false;
    const char c = *p_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    std::uint32_t scalar = 0;
    if (!hex4(scalar)) return false;
    if (scalar >= 0xDC00 && scalar <= 0xDFFF) return false;  // a low surrogate alone
    if (scalar >= 0xD800 && scalar <= 0xDBFF) {
      // A high surrogate: its low surrogate must follow at once.
      std::uint32_t low = 0;
      if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      scalar = 0x10000 + ((scalar - 0xD800) << 10) + (low - 0xDC00);
    }
    const char32_t character = scalar;
    out += Text::utf8(std::u32string_view(&character, 1));
    return true;
  }

  bool hex4(std::uint32_t& out) noexcept {
    if (end_ - p_ < 4) return false;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
      code = code * 16 + digit;
    }
    out = code;
    return true;
  }

  bool digits() noexcept {
    const char* start = p_;
    while (!atEnd() && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ != start;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number(JSONValue& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (atEnd()) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ < '1' || *p_ > '9' || !digits()) {
      return false;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(p_ - start) - (negative ? 1 : 0);
    bool integral = true;
    if (!atEnd() && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
      integral = false;
    }
    if (!atEnd() && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (!atEnd() && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
      integral = false;
    }
    if (integral && integerDigits <= 18) {
      // As the library reads it: as an integer, then converted to the nearest
      // double; so -0 reads as 0.
      std::uint64_t magnitude = 0;
      for (const char* d = start + (negative ? 1 : 0); d != p_; ++d) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*d - '0');
      }
      const double x = static_cast<double>(magnitude);
      out = JSONValue(negative && magnitude != 0 ? -x : x);
      return true;
    }
    // The nearest double, as the library's strtod gives it; a result out of
    // range (an overflow refused, an underflow rounded) is the library's to give.
    double x = 0;
    const auto result = std::from_chars(start, p_, x);
    if (result.ec != std::errc() || result.ptr != p_ || !std::isfinite(x)) return false;
    out = JSONValue(x);
    return true;
  }

  const char* p_;
  const char* end_;
  std::size_t valuesLeft_;                   // values and keys that may still come
  std::vector<JSONObject::Member> members_;  // members of the open objects, outermost first
  std::vector<JSONValue> elements_;          // elements of the open arrays, outermost first
};

std::optional<JSONValue> detail::readWellFormedJSON(std::string_view text, std::size_t maxValues) {
  JSONValue value;
  if (!WellFormedReader(text, maxValues).read(value)) return std::nullopt;
  return value;
}

JSONValue detail::readAnyJSON(std::string_view text, std::size_t maxValues) {
  return JSONValueReader(maxValues).read(text);
}

void JSONValue::parse(std::string_view text, JSONValue& tree, std::size_t maxValues) {
  if (WellFormedReader(text, maxValues).read(tree)) return;
  tree = JSONValueReader(maxValues).read(text);
}

JSONValue JSONValue::parse(std::string_view text, std::size_t maxValues) {
  JSONValue value;
  if (WellFormedReader(text, maxValues).read(value)) return value;
  return JSONValueReader(maxValues).read(text);
}

// ---- JSONValue ----

const std::string& JSONValue::asString() const {
  if (!isString()) mismatch("a string");
  return std::get<std::string>(storage_);
}
double JSONValue::asNumber() const {
  if (!isNumber()) mismatch("a number");
  return std::get<double>(storage_);
}
bool JSONValue::asBool() const {
  if (!isBool()) mismatch("a boolean");
  return std::get<bool>(storage_);
}
const JSONValue::Array& JSONValue::asArray() const {
  if (!isArray()) mismatch("an array");
  return std::get<Array>(storage_);
}
JSONValue::Array& JSONValue::asArray() {
  if (!isArray()) mismatch("an array");
  return std::get<Array>(storage_);
}
const JSONValue::Object& JSONValue::asObject() const {
  if (!isObject()) mismatch("an object");
  return std::get<Object>(storage_);
}
JSONValue::Object& JSONValue::asObject() {
  if (!isObject()) mismatch("an object");
  return std::get<Object>(storage_);
}

void JSONValue::appendCanonicalText(std::string& out) const { appendCanonical(out, *this); }

std::string JSONValue::canonical() const {
  std::string out;
  appendCanonical(out, *this);
  return out;
}

std::optional<JSONValue> JSONValue::unknownPart(const JSONValue& known) const {
  if (!isObject() || !known.isObject()) return std::nullopt;
  const Object& knownMembers = known.asObject();
  // A subset of this object's members keeps their order and uniqueness.
  std::vector<Object::Member> rest;
  std::size_t nonASCIIKeys = 0;
  for (const auto& [name, value] : asObject()) {
    const JSONValue* other = knownMembers.find(name);
    if (other == nullptr) {
      rest.emplace_back(name, value);
    } else if (auto inner = value.unknownPart(*other)) {
      rest.emplace_back(name, std::move(*inner));
    } else {
      continue;
    }
    if (!Text::isASCII(name)) ++nonASCIIKeys;
  }
  if (rest.empty()) return std::nullopt;
  return JSONValue(Object(Object::SortedUnique{}, std::move(rest), nonASCIIKeys));
}

std::optional<std::string> JSONValue::asciiEquivalent(std::string_view name) {
  if (Text::isASCII(name)) return std::string(name);
  // An ASCII text is its own composed form, so only the composed form of `name` can equal one.
  std::string composed = Text::nfc(name);
  if (!Text::isASCII(composed)) return std::nullopt;
  return composed;
}

JSONValue JSONValue::adding(const JSONValue& unknown) const {
  if (!isObject() || !unknown.isObject()) return *this;
  Object result = asObject();
  std::vector<Object::Member> added;  // in key order, as unknown holds them
  for (const auto& [name, value] : unknown.asObject()) {
    if (JSONValue* present = result.find(name)) {
      *present = present->adding(value);
    } else {
      added.emplace_back(name, value);
    }
  }
  if (!added.empty()) {
    for (const auto& m : added) {
      if (!Text::isASCII(m.first)) ++result.nonASCIIKeys_;
    }
    auto& members = result.members_;
    const auto middle = static_cast<std::ptrdiff_t>(members.size());
    members.insert(members.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    std::inplace_merge(members.begin(), members.begin() + middle, members.end(), memberLess);
  }
  return JSONValue(std::move(result));
}

bool operator==(const JSONValue& a, const JSONValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JSONValue::Kind::string: return Text::canonicallyEqual(a.asString(), b.asString());
    case JSONValue::Kind::number: return a.asNumber() == b.asNumber();
    case JSONValue::Kind::boolean: return a.asBool() == b.asBool();
    case JSONValue::Kind::null: return true;
    case JSONValue::Kind::array: return a.asArray() == b.asArray();
    case JSONValue::Kind::object: return a.asObject() == b.asObject();
  }
  return false;
}

std::size_t JSONValue::hash() const {
  std::uint64_t h = mix(static_cast<std::uint64_t>(kind()) + 1);
  switch (kind()) {
    case Kind::string:
      return combine(h, Text::canonicalHash(asString()));
    case Kind::number: {
      const double x = asNumber();
      return combine(h, x == 0 ? 0 : std::bit_cast<std::uint64_t>(x));  // -0 hashes as +0
    }
    case Kind::boolean:
      return combine(h, asBool() ? 1 : 0);
    case Kind::null:
      return h;
    case Kind::array:
      h = combine(h, asArray().size());
      for (const auto& element : asArray()) h = combine(h, element.hash());
      return h;
    case Kind::object: {
      // A sum does not depend on member order; keys hash by canonical equivalence.
      std::uint64_t sum = 0;
      for (const auto& [key, value] : asObject()) sum += combine(Text::canonicalHash(key), value.hash());
      return combine(combine(h, asObject().size()), sum);
    }
  }
  return h;
}

}  // namespace sorrelby
