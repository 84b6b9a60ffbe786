#include "core/values/JSONValue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "core/text/Text.h"

namespace sorrelby {

DecodingError::DecodingError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

namespace {

[[noreturn]] void mismatch(const char* wanted) {
  throw DecodingError(DecodingError::Kind::typeMismatch, std::string("expected ") + wanted);
}

bool keyLess(const JSONObject::Member& m, std::string_view key) { return Text::compareUTF16(m.first, key) < 0; }
bool memberLess(const JSONObject::Member& a, const JSONObject::Member& b) {
  return Text::compareUTF16(a.first, b.first) < 0;
}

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
  const auto it = std::lower_bound(members_.begin(), members_.end(), key, keyLess);
  if (it != members_.end() && it->first == key) return static_cast<std::size_t>(it - members_.begin());
  if (nonASCIIKeys_ == 0 && Text::isASCII(key)) return members_.size();
  return indexOfEquivalent(key);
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

  JSONValue read(std::string_view text) {
    const char* begin = text.data() != nullptr ? text.data() : "";
    if (!json::sax_parse(begin, begin + text.size(), this)) {
      throw DecodingError(DecodingError::Kind::dataCorrupted, "invalid JSON: " + error_);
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
    values_.push_back(std::move(value));
    return true;
  }

  bool open(bool isObject) {
    if (frames_.size() >= JSONValue::maxNestingDepth) {
      return fail("nesting deeper than " + std::to_string(JSONValue::maxNestingDepth) + " arrays and objects");
    }
    frames_.push_back(Frame{values_.size(), isObject ? keys_.size() : 0, 0});
    return true;
  }

  bool duplicate(std::string_view key) { return fail("duplicate key \"" + std::string(key) + "\" in an object"); }

  // Sorts the members into key order (in one pass when they come sorted, as a
  // canonical text gives them) and refuses equal or canonically equivalent keys.
  bool sortUnique(std::vector<JSONObject::Member>& members, bool anyNonASCII) {
    bool sorted = true;
    for (std::size_t i = 1; i < members.size(); ++i) {
      const int order = Text::compareUTF16(members[i - 1].first, members[i].first);
      if (order == 0) return duplicate(members[i].first);
      if (order > 0) {
        sorted = false;
        break;
      }
    }
    if (!sorted) {
      std::sort(members.begin(), members.end(), memberLess);
      for (std::size_t i = 1; i < members.size(); ++i) {
        if (members[i - 1].first == members[i].first) return duplicate(members[i].first);
      }
    }
    if (anyNonASCII) {
      std::vector<std::string> normal;
      normal.reserve(members.size());
      for (const auto& m : members) normal.push_back(Text::nfc(m.first));
      std::sort(normal.begin(), normal.end());
      const auto twin = std::adjacent_find(normal.begin(), normal.end());
      if (twin != normal.end()) return duplicate(*twin);
    }
    return true;
  }

  std::vector<JSONValue> values_;   // finished values of every open container, then the document
  std::vector<std::string> keys_;   // keys of every open object
  std::vector<Frame> frames_;       // open containers, outermost first
  std::string error_;
};

JSONValue JSONValue::parse(std::string_view text) { return JSONValueReader().read(text); }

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
