#pragma once
// The program's own JSON tree and its canonical text.
//
// Texts (strings and object keys) are UTF-8 and compare by Unicode canonical
// equivalence. An object keeps its members sorted by the UTF-16 code units of
// their keys, which is the member order of the canonical text; keys are unique
// under canonical equivalence. There is one kind of number: a double.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/text/Text.h"

namespace sorrelby {

// The error of every JSON reader and of the typed coding of records.
class DecodingError : public std::exception {
 public:
  enum class Kind {
    dataCorrupted,  // not JSON, invalid UTF-8, too deep, or a value that breaks a rule
    typeMismatch,   // a value of another kind than the one asked (a number for a boolean...)
    keyNotFound,    // a required member is missing
    valueNotFound,  // a required member is null
    tooLarge,       // a document of more values than the reader takes (JSONValue::maxValueCount)
  };
  DecodingError(Kind kind, std::string message);
  Kind kind() const noexcept { return kind_; }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Kind kind_;
  std::string message_;
};

class JSONValue;

// Members of a JSON object, sorted by the UTF-16 code units of their keys.
class JSONObject {
 public:
  using Member = std::pair<std::string, JSONValue>;
  using const_iterator = std::vector<Member>::const_iterator;
  using iterator = std::vector<Member>::iterator;

  JSONObject() = default;
  JSONObject(std::initializer_list<Member> members);

  // Defined below JSONValue, which a member holds whole.
  std::size_t size() const noexcept;
  bool empty() const noexcept;
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;
  // Values may be edited in place; keys must not be.
  iterator begin() noexcept;
  iterator end() noexcept;

  // The member whose key is canonically equivalent to key, or null.
  const JSONValue* find(std::string_view key) const;
  JSONValue* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Inserts, or replaces the value (and key spelling) of a canonically equivalent key.
  // Ill-formed UTF-8 in the key is kept as U+FFFD, the text the canonical writer gives it.
  void set(std::string key, JSONValue value);
  // Removes the member; returns whether there was one.
  bool erase(std::string_view key);

  friend bool operator==(const JSONObject& a, const JSONObject& b);

 private:
  friend class JSONValue;
  friend class JSONValueReader;
  friend class WellFormedReader;

  // Takes members already sorted, with keys unique under canonical equivalence.
  struct SortedUnique {};
  JSONObject(SortedUnique, std::vector<Member> members, std::size_t nonASCIIKeys) noexcept;

  // Position of the member whose key is canonically equivalent to key, or size().
  std::size_t indexOf(std::string_view key) const;
  // Position of the member whose key is byte-equal to key, or size().
  std::size_t indexOfSameBytes(std::string_view key) const;
  // The same, for a key that is not byte-equal to any member's key.
  std::size_t indexOfEquivalent(std::string_view key) const;

  std::vector<Member> members_;
  // How many keys hold a non-ASCII byte. While there are none, an ASCII key is
  // found by binary search alone: two different texts that are canonically
  // equivalent are never both ASCII. (Only ever too high after a move, never too low.)
  std::size_t nonASCIIKeys_ = 0;
};

class JSONValue {
 public:
  enum class Kind : std::uint8_t { string = 0, number = 1, boolean = 2, null = 3, array = 4, object = 5 };
  using Array = std::vector<JSONValue>;
  using Object = JSONObject;

  // Nesting deeper than this many arrays and objects is refused by the reader.
  static constexpr std::size_t maxNestingDepth = 256;
  // A document of more values than this, each object key counting as one, is
  // refused by the reader as it reads, with DecodingError(tooLarge): its tree
  // would take some 2.7 GB before the texts. Text limits alone do not bound the
  // tree: two bytes of text ("0,") make a value of 40 bytes. A state of
  // 1,000,000 records holds about 27 million.
  static constexpr std::size_t maxValueCount = std::size_t{1} << 26;

  JSONValue() noexcept : storage_(nullptr) {}
  JSONValue(std::nullptr_t) noexcept : storage_(nullptr) {}
  JSONValue(bool b) noexcept : storage_(b) {}
  JSONValue(double n) noexcept : storage_(n) {}
  JSONValue(int n) noexcept : storage_(static_cast<double>(n)) {}
  JSONValue(std::int64_t n) noexcept : storage_(static_cast<double>(n)) {}
  JSONValue(std::string s) noexcept : storage_(std::move(s)) {}
  JSONValue(std::string_view s) : storage_(std::string(s)) {}
  JSONValue(const char* s) : storage_(std::string(s)) {}
  JSONValue(Array a) noexcept : storage_(std::move(a)) {}
  JSONValue(Object o) noexcept : storage_(std::move(o)) {}

  Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }
  bool isString() const noexcept { return kind() == Kind::string; }
  bool isNumber() const noexcept { return kind() == Kind::number; }
  bool isBool() const noexcept { return kind() == Kind::boolean; }
  bool isNull() const noexcept { return kind() == Kind::null; }
  bool isArray() const noexcept { return kind() == Kind::array; }
  bool isObject() const noexcept { return kind() == Kind::object; }

  // Accessors throw DecodingError(typeMismatch) when the value is of another kind.
  const std::string& asString() const;
  double asNumber() const;
  bool asBool() const;
  const Array& asArray() const;
  Array& asArray();
  const Object& asObject() const;
  Object& asObject();

  // Reads one JSON document (RFC 8259, UTF-8): the whole text, whatever its bytes.
  // Throws DecodingError(dataCorrupted) for anything else: invalid UTF-8, a zero
  // byte anywhere, nesting beyond maxNestingDepth, trailing text, a number beyond
  // the range of a double (1e400), two canonically equivalent keys in one object;
  // DecodingError(tooLarge) for more than `maxValues` values (object keys included).
  // A UTF-8 byte order mark before the document is skipped.
  static JSONValue parse(std::string_view text, std::size_t maxValues = maxValueCount);
  // The same into `tree`, whose texts and lists lend their room to the new
  // document: reading many documents of one shape into one tree allocates
  // little beyond the first. Throws as parse; `tree` then holds no meaning.
  static void parse(std::string_view text, JSONValue& tree, std::size_t maxValues = maxValueCount);

  // The canonical text: no white space, keys in UTF-16 order, integral numbers
  // below 2^53 in magnitude as integers, other numbers in their shortest round-trip
  // form (std::to_chars), the fixed escapes. Total: a non-finite number is written
  // null and ill-formed UTF-8 in a text as U+FFFD, so the text always reads back.
  void appendCanonicalText(std::string& out) const;
  std::string canonical() const;
  std::string description() const { return canonical(); }

  // The members of this value that `known` does not hold, entering nested objects
  // (never arrays); absent when either side is not an object or nothing is left.
  std::optional<JSONValue> unknownPart(const JSONValue& known) const;
  // unknownPart(known) for a `known` object that is told member by member
  // instead of built, such as what a record's writer would write: `kept(name,
  // member)` gives what unknownPart keeps of one member of this object: the
  // member whole when `known` holds nothing under that name, else
  // member.unknownPart(known's member), which is absent when that is not an
  // object. The names of `known` must be ASCII: `name` is the member's own name,
  // or its composed form for a non-ASCII name (canonically equivalent names are
  // one); a member whose composed name is not ASCII is kept whole without asking.
  template <class Kept>
  std::optional<JSONValue> unknownPartBy(Kept&& kept) const;
  // This value with `unknown` put back into it; this value wins where both hold a non-object.
  JSONValue adding(const JSONValue& unknown) const;

  // Canonical equivalence for texts, IEEE comparison for numbers, no cross-kind equality.
  friend bool operator==(const JSONValue& a, const JSONValue& b);
  std::size_t hash() const;

 private:
  // The name under which an object of ASCII names holds a member named `name`:
  // `name` itself when it is ASCII, its composed form when that is; else none.
  static std::optional<std::string> asciiEquivalent(std::string_view name);

  friend class WellFormedReader;

  std::variant<std::string, double, bool, std::nullptr_t, Array, Object> storage_;
};

inline JSONObject::JSONObject(SortedUnique, std::vector<Member> members, std::size_t nonASCIIKeys) noexcept
    : members_(std::move(members)), nonASCIIKeys_(nonASCIIKeys) {}
inline std::size_t JSONObject::size() const noexcept { return members_.size(); }
inline bool JSONObject::empty() const noexcept { return members_.empty(); }
inline JSONObject::const_iterator JSONObject::begin() const noexcept { return members_.begin(); }
inline JSONObject::const_iterator JSONObject::end() const noexcept { return members_.end(); }
inline JSONObject::iterator JSONObject::begin() noexcept { return members_.begin(); }
inline JSONObject::iterator JSONObject::end() noexcept { return members_.end(); }

namespace detail {
// The two readers behind JSONValue::parse, held side by side by the tests and the
// fuzz targets. The quick reader of well-formed documents gives none wherever it
// stops (anything malformed, and what it leaves to the other: numbers beyond a
// double, nesting or values past the limits); parse then asks the reader of any
// text, which reads the same documents into the same trees and says why it refuses.
std::optional<JSONValue> readWellFormedJSON(std::string_view text, std::size_t maxValues);
JSONValue readAnyJSON(std::string_view text, std::size_t maxValues);
}  // namespace detail

template <class Kept>
std::optional<JSONValue> JSONValue::unknownPartBy(Kept&& kept) const {
  if (!isObject()) return std::nullopt;
  // A subset of this object's members keeps their order and uniqueness.
  std::vector<Object::Member> rest;
  std::size_t nonASCIIKeys = 0;
  for (const auto& [name, value] : asObject()) {
    std::optional<JSONValue> part;
    if (Text::isASCII(name)) {
      part = kept(std::string_view(name), value);
    } else {
      const std::optional<std::string> ascii = asciiEquivalent(name);
      part = ascii ? kept(std::string_view(*ascii), value) : std::optional<JSONValue>(value);
      if (part) ++nonASCIIKeys;
    }
    if (part) rest.emplace_back(name, std::move(*part));
  }
  if (rest.empty()) return std::nullopt;
  return JSONValue(Object(Object::SortedUnique{}, std::move(rest), nonASCIIKeys));
}

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::JSONValue> {
  std::size_t operator()(const sorrelby::JSONValue& v) const { return v.hash(); }
};
