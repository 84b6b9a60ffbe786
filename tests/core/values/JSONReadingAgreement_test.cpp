// The JSON reader against a reference reader built on nlohmann-json, on many
// random documents and on broken copies of them: both accept the same texts,
// and an accepted text gives the very same tree (texts byte for byte, numbers
// bit for bit, members in the same order).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/text/Text.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace json_reading_agreement_test {

using nlohmann::json;

// ---- The reference reader ----

JSONValue fromLibraryTree(const json& tree) {
  switch (tree.type()) {
    case json::value_t::null: return JSONValue(nullptr);
    case json::value_t::boolean: return JSONValue(tree.get<bool>());
    case json::value_t::number_integer: return JSONValue(static_cast<double>(tree.get<std::int64_t>()));
    case json::value_t::number_unsigned: return JSONValue(static_cast<double>(tree.get<std::uint64_t>()));
    case json::value_t::number_float: return JSONValue(tree.get<double>());
    case json::value_t::string: return JSONValue(tree.get<std::string>());
    case json::value_t::array: {
      JSONValue::Array elements;
      for (const json& element : tree) elements.push_back(fromLibraryTree(element));
      return JSONValue(std::move(elements));
    }
    case json::value_t::object: {
      JSONObject object;
      for (const auto& [key, member] : tree.items()) object.set(key, fromLibraryTree(member));
      return JSONValue(std::move(object));
    }
    default: break;
  }
  ADD_FAILURE() << "unexpected node";
  return JSONValue();
}

// The library's reading plus the rules of the program's reader: no two keys
// of one object equal or canonically equivalent, at most 256 nested arrays
// and objects, and no zero byte (where the library's lexer stops as at the
// end of the text). None when the text is refused.
std::optional<JSONValue> referenceRead(const std::string& text) {
  if (text.find('\0') != std::string::npos) return std::nullopt;
  std::vector<std::set<std::string>> keysOfOpenObjects;
  bool twinKeys = false;
  bool tooDeep = false;
  const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        keysOfOpenObjects.emplace_back();
        [[fallthrough]];
      case json::parse_event_t::array_start:
        if (depth >= static_cast<int>(JSONValue::maxNestingDepth)) tooDeep = true;
        break;
      case json::parse_event_t::object_end:
        keysOfOpenObjects.pop_back();
        break;
      case json::parse_event_t::key:
        if (!keysOfOpenObjects.back().insert(Text::nfc(parsed.get<std::string>())).second) twinKeys = true;
        break;
      default:
        break;
    }
    return true;
  };
  json tree;
  try {
    tree = json::parse(text, watch);
  } catch (const json::exception&) {
    return std::nullopt;
  }
  if (twinKeys || tooDeep) return std::nullopt;
  return fromLibraryTree(tree);
}

// Same kind, texts and keys byte for byte, numbers bit for bit, members in the same order.
bool identical(const JSONValue& a, const JSONValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JSONValue::Kind::string: return a.asString() == b.asString();
    case JSONValue::Kind::number:
      return std::bit_cast<std::uint64_t>(a.asNumber()) == std::bit_cast<std::uint64_t>(b.asNumber());
    case JSONValue::Kind::boolean: return a.asBool() == b.asBool();
    case JSONValue::Kind::null: return true;
    case JSONValue::Kind::array: {
      const auto& x = a.asArray();
      const auto& y = b.asArray();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!identical(x[i], y[i])) return false;
      }
      return true;
    }
    case JSONValue::Kind::object: {
      const auto& x = a.asObject();
      const auto& y = b.asObject();
      if (x.size() != y.size()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first || !identical(i->second, j->second)) return false;
      }
      return true;
    }
  }
  return false;
}

// ---- Random documents ----

class Documents {
 public:
  explicit Documents(std::uint32_t seed) : random_(seed) {}

  std::string document() {
    std::string text;
    if (chance(20)) text += "\xEF\xBB\xBF";
    space(text);
    value(text, 0);
    space(text);
    return text;
  }

  // The text with a few bytes deleted, inserted, replaced, or cut off.
  std::string broken(std::string text) {
    static constexpr char bytes[] = "{}[]\",:0-+.eEtfn\\/u \t\n\x01\x1F\x7F\x80\xBF\xC3\xE0\xED\xEF\xF0\xF4\xF5\0";
    const int edits = 1 + pick(3);
    for (int i = 0; i < edits && !text.empty(); ++i) {
      const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
      const char byte = bytes[pick(sizeof bytes - 1)];
      switch (pick(4)) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, byte); break;
        case 2: text[at] = byte; break;
        default: text.resize(at); break;
      }
    }
    return text;
  }

 private:
  int pick(int bound) { return static_cast<int>(random_() % static_cast<std::uint32_t>(bound)); }
  bool chance(int percent) { return pick(100) < percent; }

  void space(std::string& text) {
    static constexpr const char* spaces[] = {"", "", "", " ", "\n", "\t", "\r\n  "};
    text += spaces[pick(7)];
  }

  void value(std::string& text, int depth) {
    const int kind = depth >= 4 ? pick(4) : pick(7);
    switch (kind) {
      case 0: text += number(); break;
      case 1: quoted(text); break;
      case 2: text += chance(50) ? "true" : (chance(50) ? "false" : "null"); break;
      case 3: quoted(text); break;
      case 4:
      case 5: object(text, depth); break;
      default: array(text, depth); break;
    }
  }

  void object(std::string& text, int depth) {
    text += '{';
    space(text);
    const int count = pick(6);
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ',';
      space(text);
      quotedKey(text);
      space(text);
      text += ':';
      space(text);
      value(text, depth + 1);
      space(text);
    }
    text += '}';
  }

  void array(std::string& text, int depth) {
    text += '[';
    const int count = pick(5);
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ',';
      space(text);
      value(text, depth + 1);
      space(text);
    }
    text += ']';
  }

  std::string number() {
    static constexpr const char* special[] = {
        "0", "-0", "-0.0", "0.0", "1", "-1", "1e5", "1E-5", "-2.5e+3", "0.1", "3.0", "1e0",
        "9007199254740991", "9007199254740993", "-9007199254740993", "123456789012345678",
        "999999999999999999", "1000000000000000000", "9223372036854775807", "9223372036854775808",
        "-9223372036854775808", "-9223372036854775809", "18446744073709551615", "18446744073709551616",
        "123456789012345678901234567890", "1.7976931348623157e308", "1.7976931348623159e308", "4.9e-324",
        "2.4703282292062328e-324", "1e-400", "-1e-400", "1e400", "2.2250738585072011e-308", "0.30000000000000004",
        "1.00000000000000011102230246251565404236316680908203125", "00", "01", "1.", ".5", "+1", "1e", "-"};
    if (chance(40)) return special[pick(sizeof special / sizeof special[0])];
    std::string text;
    if (chance(30)) text += '-';
    text += std::to_string(random_() % 100000);
    if (chance(40)) text += "." + std::to_string(random_() % 1000000);
    if (chance(30)) text += (chance(50) ? "e" : "E") + std::string(chance(50) ? "-" : "") + std::to_string(pick(30));
    return text;
  }

  // Keys from a small set, so that objects often hold the same key twice, or
  // two canonically equivalent spellings of one.
  void quotedKey(std::string& text) {
    static constexpr const char* keys[] = {"\"a\"", "\"b\"", "\"id\"", "\"B\"", "\"ab\"", "\"a1\"",
                                           "\"\\u0061\"", "\"\xC3\xA9\"", "\"e\xCC\x81\"", "\"\\u00e9\"",
                                           "\"\xE2\x84\xAA\"", "\"K\"", "\"\"", "\"\xF0\x9F\x98\x80\"",
                                           "\"\xEF\xBC\xA1\""};
    if (chance(70)) {
      text += keys[pick(sizeof keys / sizeof keys[0])];
    } else {
      quoted(text);
    }
  }

  void quoted(std::string& text) {
    static constexpr const char* pieces[] = {
        "a", "Z", " ", "/", "~", "\x7F", "\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t",
        "\\u0000", "\\u001f", "\\u00E9", "\\u20ac", "\\uD83D\\uDE00", "\\ud83d\\ude00", "\xC3\xA9", "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80", "\xED\x9F\xBF", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "Contrôle", "\\uD83D", "\\uDE00x",
        "\\uD83Dx", "\\u12", "\\x", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x1F", "\t"};
    text += '"';
    const int count = pick(6);
    for (int i = 0; i < count; ++i) {
      // Mostly well-formed pieces; the last ten of the list are ill-formed on their own.
      const int bound = sizeof pieces / sizeof pieces[0];
      text += pieces[chance(90) ? pick(bound - 10) : pick(bound)];
    }
    text += '"';
  }

  std::mt19937 random_;
};

// ---- The tests ----

// The reader of any text against the reference, the quick reader against the
// reader of any text (it may stop where that one reads, never read otherwise),
// and the two together, as parse uses them, against the reference.
void expectAgreement(const std::string& text) {
  const std::optional<JSONValue> expected = referenceRead(text);
  const auto refusing = [&](auto read) -> std::optional<JSONValue> {
    try {
      return read();
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << text;
      return std::nullopt;
    }
  };
  const std::optional<JSONValue> any =
      refusing([&] { return detail::readAnyJSON(text, JSONValue::maxValueCount); });
  const std::optional<JSONValue> quick = detail::readWellFormedJSON(text, JSONValue::maxValueCount);
  const std::optional<JSONValue> read = refusing([&] { return JSONValue::parse(text); });
  ASSERT_EQ(any.has_value(), expected.has_value()) << text;
  ASSERT_EQ(read.has_value(), expected.has_value()) << text;
  if (quick) {
    ASSERT_TRUE(any.has_value()) << text;
    EXPECT_TRUE(identical(*quick, *any)) << text << "\n read quickly as " << quick->canonical();
  }
  if (read) {
    EXPECT_TRUE(identical(*any, *expected)) << text << "\n read as " << any->canonical();
    EXPECT_TRUE(identical(*read, *expected)) << text << "\n read as " << read->canonical();
  }
}

TEST(JSONReadingAgreement, RandomDocumentsReadAsTheReferenceReadsThem) {
  Documents documents(20260131);
  int accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string text = documents.document();
    expectAgreement(text);
    accepted += referenceRead(text).has_value() ? 1 : 0;
  }
  // Most random documents are well-formed: the comparison covers built trees, not only refusals.
  EXPECT_GT(accepted, 1000);
}

TEST(JSONReadingAgreement, BrokenDocumentsAreRefusedAsTheReferenceRefusesThem) {
  Documents documents(7);
  for (int i = 0; i < 6000; ++i) expectAgreement(documents.broken(documents.document()));
}

// One tree read over and over, as a reader of many lines reads them: each
// document, of whatever shape the last one left, reads as it reads alone, and
// one that is refused leaves nothing that shows in the next.
TEST(JSONReadingAgreement, DocumentsReadIntoOneTreeReadAsAlone) {
  Documents documents(20261215);
  JSONValue tree;
  int read = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string text = i % 5 == 4 ? documents.broken(documents.document()) : documents.document();
    const std::optional<JSONValue> alone = referenceRead(text);
    try {
      JSONValue::parse(text, tree);
    } catch (const DecodingError&) {
      EXPECT_FALSE(alone.has_value()) << text;
      continue;
    }
    ASSERT_TRUE(alone.has_value()) << text;
    EXPECT_TRUE(identical(tree, *alone)) << text << "\n read as " << tree.canonical();
    ++read;
  }
  EXPECT_GT(read, 1000);
  // Objects of one shape, fewer members, more, nested deeper, and non-ASCII keys.
  for (const char* text : {R"({"a":"long text beyond the small buffer","b":{"c":[1,2],"d":"x"},"e":true})",
                           R"({"a":"y","b":{"d":"z"}})", R"({"b":{"c":{"f":"g"},"d":null,"h":1},"a":[],"i":"j"})",
                           "{\"\u00e9\":1,\"e\":2}", R"({"e":2,"a":1})", R"({"a":{}})", R"("a")", R"({"a":1})"}) {
    JSONValue::parse(text, tree);
    EXPECT_TRUE(identical(tree, JSONValue::parse(text))) << text;
    EXPECT_EQ(tree, JSONValue::parse(text)) << text;
  }
}

TEST(JSONReadingAgreement, EdgesOfTheDocument) {
  for (const char* text : {"", " ", "\xEF\xBB\xBF", "\xEF\xBB\xBF{}", "\xEF\xBB{}", " \xEF\xBB\xBF{}", "{} x", "{}{}",
                           "[1,]", "{\"a\":1,}", "{\"a\" 1}", "[1 2]", "tru", "nul", "truex", "\"abc", "\"\\",
                           "\"\\u00\"", "1 ", " -0 ", "[-]", "{\"a\":{\"a\":{}}}"}) {
    expectAgreement(text);
  }
  expectAgreement(std::string("[\"a\"\0]", 6));
  expectAgreement(std::string("\"a\0\"", 4));
  expectAgreement(std::string("{\"a\":1}\0garbage{[", 17));
  expectAgreement(std::string("{\"a\":1}\0", 8));
  expectAgreement(std::string("\0{}", 3));
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  expectAgreement(nested(JSONValue::maxNestingDepth));
  expectAgreement(nested(JSONValue::maxNestingDepth + 1));
}

}  // namespace json_reading_agreement_test
}  // namespace sorrelby
