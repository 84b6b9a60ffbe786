#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

// Failure messages show values as their canonical text.
void PrintTo(const JSONValue& value, std::ostream* os) { *os << value.canonical(); }

namespace json_value_test {

// Composed and decomposed spellings of the same texts.
const std::string eAcute = "\xC3\xA9";           // U+00E9
const std::string eCombining = "e\xCC\x81";      // e + U+0301
const std::string kelvin = "\xE2\x84\xAA";       // U+212A KELVIN SIGN, canonically "K"
const std::string grinning = "\xF0\x9F\x98\x80";  // U+1F600, UTF-16 D83D DE00
const std::string fullwidthA = "\xEF\xBC\xA1";    // U+FF21

JSONValue parse(std::string_view text) { return JSONValue::parse(text); }

DecodingError::Kind refusalOf(std::string_view text) {
  try {
    JSONValue::parse(text);
  } catch (const DecodingError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "accepted: " << text;
  return DecodingError::Kind::keyNotFound;
}

std::string nested(std::size_t depth, const char* open, const char* inner, const char* close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// ---- Reading ----

TEST(JSONValueReading, EachKindComesFromItsOwnText) {
  EXPECT_EQ(parse("true").kind(), JSONValue::Kind::boolean);
  EXPECT_EQ(parse("false").kind(), JSONValue::Kind::boolean);
  EXPECT_EQ(parse("1").kind(), JSONValue::Kind::number);
  EXPECT_EQ(parse("0").kind(), JSONValue::Kind::number);
  EXPECT_EQ(parse("\"1\"").kind(), JSONValue::Kind::string);
  EXPECT_EQ(parse("null").kind(), JSONValue::Kind::null);
  EXPECT_TRUE(parse("[]").asArray().empty());
  EXPECT_TRUE(parse("{}").asObject().empty());
  EXPECT_NE(parse("1"), parse("true"));
  EXPECT_NE(parse("1"), parse("\"1\""));
}

TEST(JSONValueReading, NumbersAreDoubles) {
  EXPECT_EQ(parse("1"), parse("1.0"));
  EXPECT_EQ(parse("1"), parse("1e0"));
  EXPECT_EQ(parse("1.0").canonical(), "1");
  EXPECT_EQ(parse("1e0").canonical(), "1");

  const JSONValue minusZero = parse("-0");
  EXPECT_EQ(minusZero, JSONValue(0));
  EXPECT_EQ(minusZero.canonical(), "0");
  EXPECT_EQ(parse("-0.0").canonical(), "0");

  // Integers beyond 2^53 and beyond 64 bits come as close as a double allows.
  EXPECT_EQ(parse("9007199254740993").asNumber(), 9007199254740992.0);
  EXPECT_EQ(parse("18446744073709551615").asNumber(), 18446744073709551616.0);
  EXPECT_EQ(parse("18446744073709551616").asNumber(), 18446744073709551616.0);
  EXPECT_EQ(parse("-9223372036854775809").asNumber(), -9223372036854775808.0);
  EXPECT_EQ(parse("123456789012345678901234567890").asNumber(), 1.2345678901234568e29);
  // Underflow reads as the nearest double.
  EXPECT_EQ(parse("1e-400").asNumber(), 0.0);
  EXPECT_EQ(parse("4.9e-324").asNumber(), std::numeric_limits<double>::denorm_min());
}

TEST(JSONValueReading, TextsAndEscapes) {
  EXPECT_EQ(parse(R"("\u00e9")").asString(), eAcute);
  EXPECT_EQ(parse(R"("\ud83d\ude00")").asString(), grinning);
  EXPECT_EQ(parse(R"("a\u0000b")").asString(), std::string("a\0b", 3));
  EXPECT_EQ(parse(R"("\"\\\/\b\f\n\r\t")").asString(), "\"\\/\b\f\n\r\t");
  EXPECT_EQ(parse("\"" + grinning + eCombining + "\"").asString(), grinning + eCombining);
}

TEST(JSONValueReading, RefusesWhatIsNotOneJSONDocument) {
  const std::vector<std::string> refused = {
      "",
      "   ",
      "tru",
      "True",
      "nul",
      "[1,]",
      "[1 2]",
      R"({"a":1,})",
      R"({"a" 1})",
      R"({a:1})",
      "{'a':1}",
      "01",
      "1.",
      ".5",
      "+1",
      "1e",
      "0x10",
      "NaN",
      "Infinity",
      "-Infinity",
      "1e400",   // beyond the range of a double
      "-1e400",
      "[1e309]",
      "[1] x",   // trailing text
      "1 2",
      "/* note */ 1",
      "// note\n1",
      "\"a\tb\"",   // raw control character in a text
      "\"a\nb\"",
      std::string("\"a\0b\"", 5),
      std::string("{\"a\":1}\0garbage{[", 17),  // a zero byte ends nothing: the whole text is read
      std::string("[1]\0", 4),
      std::string("\0", 1),
      R"("\x")",
      R"("\u12")",
      R"("\ud800")",         // lone lead surrogate
      R"("\udc00")",         // lone trail surrogate
      R"("\ud800\u0041")",
      "\"abc",
      "[",
      "{",
      R"({"a":)",
  };
  for (const auto& text : refused) {
    EXPECT_EQ(refusalOf(text), DecodingError::Kind::dataCorrupted) << text;
  }
}

TEST(JSONValueReading, RefusesInvalidUTF8) {
  const std::vector<std::string> refused = {
      "\"\xC0\x80\"",              // overlong NUL
      "\"\xC1\xBF\"",              // overlong
      "\"\xE0\x80\xAF\"",          // overlong slash
      "\"\xF0\x80\x80\xAF\"",      // overlong slash
      "\"\xED\xA0\x80\"",          // encoded surrogate U+D800
      "\"\xED\xBF\xBF\"",          // encoded surrogate U+DFFF
      "\"\xF4\x90\x80\x80\"",      // U+110000
      "\"\xF5\x80\x80\x80\"",
      "\"\xFF\"",
      "\"\x80\"",                  // stray continuation byte
      "\"\xC3\"",                  // truncated
      "\"\xE2\x82\"",              // truncated
      "\"\xF0\x9F\x98\"",          // truncated
      "\"\xC3\x28\"",              // missing continuation
      "{\"\xC3\":1}",              // in a key
      "[\xC3\xA9]",                // outside any text
  };
  for (const auto& text : refused) {
    EXPECT_EQ(refusalOf(text), DecodingError::Kind::dataCorrupted) << text;
  }
  // The edges of the ranges read.
  for (const std::string ok : {"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
                               "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_EQ(parse("\"" + ok + "\"").asString(), ok);
  }
}

TEST(JSONValueReading, ByteOrderMarkOnlyAtTheStart) {
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(parse(bom + R"({"a":1})"), parse(R"({"a":1})"));
  EXPECT_EQ(parse(bom + " 1").asNumber(), 1);
  EXPECT_EQ(refusalOf(bom), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(refusalOf(bom + bom + "1"), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(refusalOf(" " + bom + "1"), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(refusalOf("[" + bom + "1]"), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(refusalOf("\xEF\xBB" "1"), DecodingError::Kind::dataCorrupted);
  // Inside a text it is the character U+FEFF, kept.
  EXPECT_EQ(parse("\"" + bom + "\"").asString(), bom);
}

TEST(JSONValueReading, RefusesDuplicateKeys) {
  const std::vector<std::string> refused = {
      R"({"a":1,"a":2})",
      R"({"a":1,"a":1})",
      R"({"b":1,"a":2,"b":3})",                 // not adjacent in the text
      R"({"x":{"b":1,"c":2,"b":3}})",           // nested
      R"([{},{"k":null,"k":null}])",
      R"({"a":1,"\u0061":2})",                  // the same key, escaped
      "{\"" + eAcute + "\":1,\"" + eCombining + "\":2}",   // canonically equivalent
      "{\"" + eCombining + "\":1,\"z\":0,\"\\u00e9\":2}",
      "{\"K\":1,\"" + kelvin + "\":2}",
  };
  for (const auto& text : refused) {
    EXPECT_EQ(refusalOf(text), DecodingError::Kind::dataCorrupted) << text;
  }
  // Different texts, even when they fold alike, are different keys.
  EXPECT_EQ(parse("{\"" + eAcute + "\":1,\"e\":2,\"E\":3}").asObject().size(), 3u);
}

TEST(JSONValueReading, NestingIsBounded) {
  const std::size_t limit = JSONValue::maxNestingDepth;
  EXPECT_NO_THROW(parse(nested(limit, "[", "1", "]")));
  EXPECT_NO_THROW(parse(nested(limit, "{\"a\":", "1", "}")));
  EXPECT_NO_THROW(parse(nested(limit / 2, "[{\"a\":", "1", "}]")));
  EXPECT_NO_THROW(parse(nested(limit - 1, "[", "{}", "]")));

  for (const auto& text : {nested(limit + 1, "[", "", "]"), nested(limit, "[", "{}", "]"),
                           nested(limit + 1, "{\"a\":", "1", "}"), std::string(1'000'000, '[')}) {
    try {
      parse(text);
      ADD_FAILURE() << "accepted a document " << text.size() << " bytes long";
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
      EXPECT_NE(error.message().find("nesting"), std::string::npos) << error.message();
    }
  }
}

TEST(JSONValueReading, ValuesAreCounted) {
  // Each value counts, containers and object keys included.
  const struct {
    std::string text;
    std::size_t values;
  } cases[] = {
      {"0", 1}, {"[]", 1}, {"[0,0,0]", 4}, {R"({"a":0,"b":[true,null]})", 7}, {R"([{"a":{}},"x"])", 5},
  };
  for (const auto& c : cases) {
    EXPECT_NO_THROW(JSONValue::parse(c.text, c.values)) << c.text;
    EXPECT_TRUE(detail::readWellFormedJSON(c.text, c.values).has_value()) << c.text;
    // One fewer is refused by both readers behind parse, with its own kind.
    EXPECT_EQ(detail::readWellFormedJSON(c.text, c.values - 1), std::nullopt) << c.text;
    for (const auto& read : {+[](const std::string& t, std::size_t n) { return JSONValue::parse(t, n); },
                             +[](const std::string& t, std::size_t n) { return detail::readAnyJSON(t, n); }}) {
      try {
        read(c.text, c.values - 1);
        ADD_FAILURE() << "accepted " << c.text;
      } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::tooLarge) << c.text;
      }
    }
  }
}

// ---- Canonical text ----

TEST(JSONValueCanonical, WorkedExamples) {
  const JSONValue object(JSONObject{{"b", 2}, {"a", JSONValue::Array{1.5, std::string("a\"\x01")}}});
  EXPECT_EQ(object.canonical(), R"({"a":[1.5,"a\"\u0001"],"b":2})");
  EXPECT_EQ(JSONValue(3.0).canonical(), "3");
  EXPECT_EQ(JSONValue(-0.0).canonical(), "0");
  EXPECT_EQ(JSONValue(1e3).canonical(), "1000");
  EXPECT_EQ(JSONValue("a\tb/c").canonical(), R"("a\tb/c")");
  EXPECT_EQ(JSONValue(JSONObject{{"y", JSONValue::Array{}}, {"x", JSONObject{}}}).canonical(), R"({"x":{},"y":[]})");
  EXPECT_EQ(JSONValue(JSONValue::Array{true, nullptr, false}).canonical(), "[true,null,false]");
  EXPECT_EQ(JSONValue().canonical(), "null");
  EXPECT_EQ(JSONValue("").canonical(), R"("")");
  EXPECT_EQ(JSONValue(JSONObject{{"a", 1}}).description(), R"({"a":1})");

  std::string text = "prefix:";
  JSONValue(JSONValue::Array{1, "x"}).appendCanonicalText(text);
  EXPECT_EQ(text, R"(prefix:[1,"x"])");
}

TEST(JSONValueCanonical, Numbers) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-1.0, "-1"},
      {1e15, "1000000000000000"},  // the integer rule, where the shortest form would be 1e+15
      {9007199254740991.0, "9007199254740991"},    // 2^53 - 1
      {-9007199254740991.0, "-9007199254740991"},
      {9007199254740992.0, "9007199254740992"},    // 2^53: shortest form, which has no exponent here
      {-9007199254740992.0, "-9007199254740992"},
      {9007199254740994.0, "9007199254740994"},
      {1152921504606846976.0, "1152921504606846976"},  // 2^60: exact digits in fixed form
      {1e16, "1e+16"},
      {1e21, "1e+21"},
      {-1e300, "-1e+300"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1000000000000000.5, "1000000000000000.5"},
      {123456.789, "123456.789"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},
      {1e-7, "1e-07"},
      {-4.35e-5, "-4.35e-05"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
  };
  for (const auto& c : cases) {
    const std::string text = JSONValue(c.value).canonical();
    EXPECT_EQ(text, c.text) << c.value;
    // Each text reads back as the same double, and is its own canonical text.
    const JSONValue back = parse(text);
    EXPECT_EQ(back.asNumber(), c.value) << text;
    EXPECT_EQ(back.canonical(), text);
  }
  // Never from the reader; written so that the text stays total and readable.
  EXPECT_EQ(JSONValue(std::numeric_limits<double>::quiet_NaN()).canonical(), "null");
  EXPECT_EQ(JSONValue(-std::numeric_limits<double>::infinity()).canonical(), "null");
  EXPECT_EQ(JSONValue(std::int64_t{-42}).canonical(), "-42");
}

TEST(JSONValueCanonical, QuotedTexts) {
  struct Case {
    std::string value;
    std::string text;
  };
  const Case cases[] = {
      {"\x1f", R"("\u001f")"},
      {"\x0b", R"("\u000b")"},
      {std::string("\0", 1), R"("\u0000")"},
      {"\x01\x7f", "\"\\u0001\x7f\""},  // DEL is written as itself
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"say \"hi\" \\ o/", R"("say \"hi\" \\ o/")"},
      {eAcute, "\"\xC3\xA9\""},
      {eCombining, "\"e\xCC\x81\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\xE2\x80\xA8\xE2\x80\xA9\""},  // U+2028, U+2029
      {grinning + "\n", "\"" + grinning + "\\n\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JSONValue(c.value).canonical(), c.text);
    EXPECT_EQ(parse(c.text).asString(), c.value);
    // Keys are quoted the same way.
    EXPECT_EQ(JSONValue(JSONObject{{c.value, 0}}).canonical(), "{" + c.text + ":0}");
  }
}

TEST(JSONValueCanonical, IllFormedUTF8BuiltInCodeIsWrittenAsReplacement) {
  const JSONValue value(std::string("a\xFF" "b\xC3", 4));
  const std::string text = value.canonical();
  EXPECT_EQ(text, "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"");
  EXPECT_EQ(parse(text).canonical(), text);

  // A key takes its place in the key order as the text that is written: U+FFFD sorts after U+00E9.
  JSONObject object;
  object.set("\xC0", 1);
  object.set(eAcute, 2);
  const std::string keyed = JSONValue(object).canonical();
  EXPECT_EQ(keyed, "{\"" + eAcute + "\":2,\"\xEF\xBF\xBD\":1}");
  EXPECT_EQ(parse(keyed).canonical(), keyed);
  EXPECT_EQ(object.find("\xC0")->asNumber(), 1);
}

TEST(JSONValueCanonical, KeysInUTF16Order) {
  EXPECT_EQ(parse(R"({"a":1,"B":2,"ab":3,"a1":4})").canonical(), R"({"B":2,"a":1,"a1":4,"ab":3})");
  // Above U+FFFF the lead surrogate decides: U+1F600 sorts before U+FF21 (not so
  // in UTF-8 byte order), and between U+D7FF and U+E000.
  const std::string d7ff = "\xED\x9F\xBF";
  const std::string e000 = "\xEE\x80\x80";
  const std::string expected = "{\"" + d7ff + "\":1,\"" + grinning + "\":2,\"" + grinning + "a\":3,\"" + e000 +
                               "\":4,\"" + fullwidthA + "\":5}";
  EXPECT_EQ(parse("{\"" + fullwidthA + "\":5,\"" + e000 + "\":4,\"" + grinning + "a\":3,\"" + grinning +
                  "\":2,\"" + d7ff + "\":1}")
                .canonical(),
            expected);
  // The same order however the object was built.
  JSONObject forward, backward;
  const std::vector<std::string> keys = {fullwidthA, "b", grinning, "a", e000, "", eAcute, eCombining + "x"};
  for (std::size_t i = 0; i < keys.size(); ++i) forward.set(keys[i], static_cast<int>(i));
  for (std::size_t i = keys.size(); i-- > 0;) backward.set(keys[i], static_cast<int>(i));
  EXPECT_EQ(JSONValue(forward).canonical(), JSONValue(backward).canonical());
  EXPECT_EQ(parse(JSONValue(forward).canonical()).canonical(), JSONValue(forward).canonical());
}

TEST(JSONValueCanonical, ParseThenWriteRoundTrips) {
  const std::vector<std::string> canonicalTexts = {
      "null",
      "[]",
      "{}",
      R"("")",
      R"([true,false,null,0,-1,1.5,"x",[],{}])",
      R"({"":0,"a":{"b":{"c":[1,[2,[3]]]}},"t\u001ft":"\\\"\n"})",
      "{\"deviceId\":\"d1\",\"state\":{\"contacts\":{\"c1\":{\"updatedAt\":\"2024-05-01T10:00:00.000Z\","
      "\"value\":{\"name\":\"\xC3\x89lodie\",\"notifyMode\":\"digest\"}}}},\"version\":1}",
      "[9007199254740991,9007199254740992,1e+21,5e-324,-0.5]",
  };
  for (const auto& text : canonicalTexts) {
    EXPECT_EQ(parse(text).canonical(), text);
  }
  // Spacing, member order and number spelling are the reader's business only.
  EXPECT_EQ(parse(" {\n \"b\" : [ 1.0 , 2e0, -0 ] ,\t\"a\" : \"x\" } ").canonical(), R"({"a":"x","b":[1,2,0]})");
  EXPECT_EQ(parse(R"(["\u00e9\/"])").canonical(), "[\"\xC3\xA9/\"]");
}

// ---- Equality and hashing ----

TEST(JSONValueEquality, FollowsTheValueNotItsSpelling) {
  const JSONValue composed(eAcute), decomposed(eCombining);
  EXPECT_EQ(composed, decomposed);
  EXPECT_EQ(composed.hash(), decomposed.hash());
  EXPECT_NE(composed.canonical(), decomposed.canonical());
  EXPECT_EQ(JSONValue(kelvin), JSONValue("K"));
  EXPECT_EQ(JSONValue(kelvin).hash(), JSONValue("K").hash());

  EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
  EXPECT_EQ(JSONValue(0.0).hash(), JSONValue(-0.0).hash());
  const JSONValue nan(std::numeric_limits<double>::quiet_NaN());
  EXPECT_NE(nan, nan);

  EXPECT_NE(JSONValue(1), JSONValue(true));
  EXPECT_NE(JSONValue(0), JSONValue(false));
  EXPECT_NE(JSONValue(1), JSONValue("1"));
  EXPECT_NE(JSONValue(), JSONValue(false));
  EXPECT_EQ(JSONValue(), JSONValue(nullptr));
  EXPECT_NE(JSONValue(JSONValue::Array{}), JSONValue(JSONObject{}));
  EXPECT_NE(JSONValue(JSONValue::Array{1, 2}), JSONValue(JSONValue::Array{2, 1}));
  EXPECT_NE(JSONValue(JSONValue::Array{1}), JSONValue(JSONValue::Array{1, 1}));
  EXPECT_EQ(JSONValue(JSONValue::Array{composed, 1}), JSONValue(JSONValue::Array{decomposed, 1.0}));
}

TEST(JSONValueEquality, ObjectsAreSetsOfMembers) {
  JSONObject a, b;
  a.set("x", 1);
  a.set(eAcute, JSONValue::Array{"p"});
  a.set("z", JSONObject{{"n", nullptr}});
  b.set("z", JSONObject{{"n", nullptr}});
  b.set(eCombining, JSONValue::Array{"p"});
  b.set("x", 1.0);
  EXPECT_EQ(JSONValue(a), JSONValue(b));
  EXPECT_EQ(JSONValue(a).hash(), JSONValue(b).hash());

  JSONObject c = b;
  c.set("x", 2);
  EXPECT_NE(JSONValue(a), JSONValue(c));
  JSONObject d = b;
  d.erase("z");
  EXPECT_NE(JSONValue(a), JSONValue(d));
  d.set("y", JSONObject{{"n", nullptr}});
  EXPECT_NE(JSONValue(a), JSONValue(d));

  // Hashes of values that are not equal rarely meet.
  EXPECT_NE(JSONValue(JSONObject{{"a", 1}, {"b", 2}}).hash(), JSONValue(JSONObject{{"a", 2}, {"b", 1}}).hash());
  EXPECT_NE(JSONValue(JSONValue::Array{1, 2}).hash(), JSONValue(JSONValue::Array{2, 1}).hash());
  EXPECT_NE(JSONValue(1).hash(), JSONValue(true).hash());
  EXPECT_NE(JSONValue("1").hash(), JSONValue(1).hash());
}

TEST(JSONObjectMembers, KeysAreFoundByCanonicalEquivalence) {
  JSONObject object;
  object.set(eCombining, 1);
  object.set("K", 2);
  object.set("plain", 3);
  EXPECT_EQ(object.find(eAcute)->asNumber(), 1);
  EXPECT_EQ(object.find(kelvin)->asNumber(), 2);
  EXPECT_EQ(object.find("plain")->asNumber(), 3);
  EXPECT_EQ(object.find("e"), nullptr);
  EXPECT_EQ(object.find("k"), nullptr);
  EXPECT_FALSE(object.contains(""));

  // Setting an equivalent spelling replaces the member, spelling and all.
  object.set(eAcute, 4);
  EXPECT_EQ(object.size(), 3u);
  EXPECT_EQ(object.find(eCombining)->asNumber(), 4);
  EXPECT_EQ(JSONValue(object).canonical(), "{\"K\":2,\"plain\":3,\"" + eAcute + "\":4}");
  object.set(kelvin, 5);
  EXPECT_EQ(JSONValue(object).canonical(), "{\"plain\":3,\"" + eAcute + "\":4,\"" + kelvin + "\":5}");

  EXPECT_TRUE(object.erase(eCombining));
  EXPECT_FALSE(object.erase(eAcute));
  EXPECT_TRUE(object.erase("K"));
  EXPECT_EQ(JSONValue(object).canonical(), R"({"plain":3})");

  // Values may be edited in place.
  *object.find("plain") = "edited";
  EXPECT_EQ(JSONValue(object).canonical(), R"({"plain":"edited"})");
  const JSONObject parsed = parse("{\"" + eCombining + "\":{\"K\":true}}").asObject();
  EXPECT_TRUE(parsed.find(eAcute)->asObject().find(kelvin)->asBool());
}

TEST(JSONValueAccessors, OtherKindsAreTypeMismatches) {
  const JSONValue number(1);
  EXPECT_THROW(number.asBool(), DecodingError);
  EXPECT_THROW(number.asString(), DecodingError);
  EXPECT_THROW(number.asArray(), DecodingError);
  EXPECT_THROW(number.asObject(), DecodingError);
  try {
    JSONValue(true).asNumber();
    FAIL();
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
  }
}

// ---- Unknown part and adding ----

TEST(JSONValueUnknownPart, KeepsWhatKnownDoesNotHold) {
  EXPECT_EQ(parse(R"({"a":2,"b":{"c":3}})").unknownPart(parse(R"({"a":1})")), parse(R"({"b":{"c":3}})"));
  EXPECT_EQ(parse(R"({"x":{"p":1,"q":2}})").unknownPart(parse(R"({"x":{"p":1}})")), parse(R"({"x":{"q":2}})"));
  EXPECT_EQ(parse(R"({"a":1,"b":{"c":3}})").unknownPart(parse(R"({"a":0,"b":{"c":0,"d":0}})")), std::nullopt);
  // Arrays and members that are not objects on both sides count as known.
  EXPECT_EQ(parse(R"({"a":[1,2],"b":{"c":1}})").unknownPart(parse(R"({"a":[],"b":7})")), std::nullopt);
  EXPECT_EQ(parse("[1]").unknownPart(parse("{}")), std::nullopt);
  EXPECT_EQ(parse("{}").unknownPart(parse("[1]")), std::nullopt);
  EXPECT_EQ(parse(R"({"a":1})").unknownPart(parse("null")), std::nullopt);
  // Keys match by canonical equivalence; what is kept keeps its own spelling.
  const auto part = parse("{\"" + eAcute + "\":1,\"" + kelvin + "\":{\"n\":null}}").unknownPart(
      parse("{\"" + eCombining + "\":0}"));
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->canonical(), "{\"" + kelvin + "\":{\"n\":null}}");
  EXPECT_TRUE(part->asObject().contains("K"));
}

TEST(JSONValueAdding, PutsTheUnknownPartBack) {
  EXPECT_EQ(parse(R"({"a":1,"b":{"d":4}})").adding(parse(R"({"a":5,"b":{"c":3}})")).canonical(),
            R"({"a":1,"b":{"c":3,"d":4}})");
  EXPECT_EQ(parse(R"({"a":[1]})").adding(parse(R"({"a":{"x":1}})")).canonical(), R"({"a":[1]})");
  EXPECT_EQ(parse("[1]").adding(parse(R"({"a":1})")).canonical(), "[1]");
  EXPECT_EQ(parse(R"({"a":1})").adding(parse("7")).canonical(), R"({"a":1})");
  // New members land in key order among the known ones.
  const JSONValue joined = parse(R"({"b":1,"d":2,"B":0})").adding(parse(R"({"a":9,"c":8,"e":7})"));
  EXPECT_EQ(joined.canonical(), R"({"B":0,"a":9,"b":1,"c":8,"d":2,"e":7})");
  EXPECT_EQ(joined.asObject().find("c")->asNumber(), 8);
  // An equivalent spelling of a known key is that key.
  EXPECT_EQ(parse("{\"" + eAcute + "\":{\"x\":1}}").adding(parse("{\"" + eCombining + "\":{\"y\":2}}")).canonical(),
            "{\"" + eAcute + "\":{\"x\":1,\"y\":2}}");

  // Splitting a record into what a version knows and the rest, then joining them, gives it back.
  const JSONValue all = parse(R"({"id":"r1","new":{"deep":[1]},"value":{"a":1,"later":true},"z":null})");
  const JSONValue known = parse(R"({"id":"r1","value":{"a":1}})");
  const auto unknown = all.unknownPart(known);
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ(known.adding(*unknown).canonical(), all.canonical());
}

// ---- Typed coding ----

struct Sample {
  std::string id;
  std::int64_t count = 0;
  bool done = false;
  std::optional<std::string> note;
  std::optional<double> weight;
  std::vector<int> marks;
};

JSONValue toJSON(const Sample& s) {
  JSONObject o;
  put(o, "id", s.id);
  put(o, "count", s.count);
  put(o, "done", s.done);
  put(o, "note", s.note);
  put(o, "weight", s.weight);
  put(o, "marks", s.marks);
  return o;
}

void fromJSON(const JSONValue& json, Sample& out) {
  const JSONObject& o = json.asObject();
  out.id = required<std::string>(o, "id");
  out.count = required<std::int64_t>(o, "count");
  out.done = required<bool>(o, "done");
  out.note = optional<std::string>(o, "note");
  out.weight = optional<double>(o, "weight");
  out.marks = required<std::vector<int>>(o, "marks");
}

DecodingError decodingErrorOf(const std::string& text) {
  try {
    decodeAs<Sample>(parse(text));
  } catch (const DecodingError& error) {
    return error;
  }
  ADD_FAILURE() << "decoded: " << text;
  return DecodingError(DecodingError::Kind::dataCorrupted, "");
}

TEST(JSONCoding, RecordsRoundTrip) {
  Sample s{"s1", 3, true, std::nullopt, 2.5, {1, 2}};
  EXPECT_EQ(toJSON(s).canonical(), R"({"count":3,"done":true,"id":"s1","marks":[1,2],"weight":2.5})");
  const Sample back = decodeAs<Sample>(parse(toJSON(s).canonical()));
  EXPECT_EQ(back.id, "s1");
  EXPECT_EQ(back.count, 3);
  EXPECT_TRUE(back.done);
  EXPECT_EQ(back.note, std::nullopt);
  EXPECT_EQ(back.weight, 2.5);
  EXPECT_EQ(back.marks, (std::vector<int>{1, 2}));

  // Missing and null optional members both read as absent.
  const Sample nulls = decodeAs<Sample>(parse(R"({"id":"x","count":0,"done":false,"marks":[],"note":null})"));
  EXPECT_EQ(nulls.note, std::nullopt);
  EXPECT_EQ(nulls.weight, std::nullopt);
}

TEST(JSONCoding, RefusalsCarryTheirKind) {
  using Kind = DecodingError::Kind;
  struct Case {
    const char* text;
    Kind kind;
    const char* key;  // the member the message names
  };
  const Case cases[] = {
      {R"({"count":1,"done":true,"marks":[]})", Kind::keyNotFound, "id"},
      {R"({"id":null,"count":1,"done":true,"marks":[]})", Kind::valueNotFound, "id"},
      {R"({"id":"x","count":1,"done":1,"marks":[]})", Kind::typeMismatch, "done"},       // number for a boolean
      {R"({"id":"x","count":true,"done":true,"marks":[]})", Kind::typeMismatch, "count"},  // boolean for a number
      {R"({"id":"x","count":1.5,"done":true,"marks":[]})", Kind::dataCorrupted, "count"},
      {R"({"id":"x","count":1e19,"done":true,"marks":[]})", Kind::dataCorrupted, "count"},
      {R"({"id":"x","count":1,"done":true,"marks":[1,3000000000]})", Kind::dataCorrupted, "marks"},
      {R"({"id":"x","count":1,"done":true,"marks":[true]})", Kind::typeMismatch, "marks"},
      {R"({"id":"x","count":1,"done":true,"marks":[],"note":5})", Kind::typeMismatch, "note"},
      {R"({"id":"x","count":1,"done":true,"marks":[],"weight":false})", Kind::typeMismatch, "weight"},
      {R"({"id":7,"count":1,"done":true,"marks":[]})", Kind::typeMismatch, "id"},
  };
  for (const auto& c : cases) {
    const DecodingError error = decodingErrorOf(c.text);
    EXPECT_EQ(error.kind(), c.kind) << c.text;
    EXPECT_NE(error.message().find(c.key), std::string::npos) << error.message();
  }
  EXPECT_EQ(decodeAs<std::int64_t>(JSONValue(-9007199254740991.0)), -9007199254740991);
  EXPECT_EQ(decodeAs<std::int64_t>(JSONValue(-9223372036854775808.0)), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(decodeAs<std::int64_t>(JSONValue(9223372036854775808.0)), DecodingError);
  EXPECT_THROW(decodeAs<int>(JSONValue(2147483648.0)), DecodingError);
}

TEST(JSONCoding, PutWritesTextsAsTexts) {
  JSONObject o;
  put(o, "literal", "text");
  put(o, "view", std::string_view("view"));
  put(o, "absent", std::optional<int>());
  EXPECT_EQ(JSONValue(o).canonical(), R"({"literal":"text","view":"view"})");
}

}  // namespace json_value_test
}  // namespace sorrelby
