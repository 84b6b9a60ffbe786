#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/WaitTimes.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace wait_times_test {

JSONValue waits(std::initializer_list<std::pair<const char*, int>> entries) {
  JSONObject o;
  for (const auto& [id, days] : entries) o.set(id, JSONValue(JSONObject{{"days", days}}));
  return JSONValue(std::move(o));
}

JSONValue zone(const char* id, std::vector<std::string> prefixes, JSONValue waitDays) {
  JSONValue::Array codes;
  for (auto& p : prefixes) codes.emplace_back(std::move(p));
  return JSONValue(JSONObject{{"id", id}, {"name", std::string("Zone ") + id}, {"postalCodes", JSONValue(codes)},
                              {"waitDays", std::move(waitDays)}});
}

JSONValue table(JSONValue defaults, JSONValue::Array zones) {
  return JSONValue(JSONObject{{"country", "fr"}, {"default", std::move(defaults)}, {"zones", JSONValue(zones)}});
}

std::vector<std::string> ids(const std::vector<const WaitTimes::Zone*>& zones) {
  std::vector<std::string> out;
  for (const auto* z : zones) out.push_back(z->id);
  return out;
}

TEST(WaitTimes, PostalCodeAsTypedLessOuterBlanks) {
  EXPECT_EQ(WaitTimes::postalCode(" \t\n \u00a0"), std::nullopt);
  EXPECT_EQ(WaitTimes::postalCode(""), std::nullopt);
  EXPECT_EQ(WaitTimes::postalCode(" 75008 \n"), "75008");
  EXPECT_EQ(WaitTimes::postalCode("75 008"), "75 008");
  EXPECT_EQ(WaitTimes::postalCode(" sw1a 1aa"), "sw1a 1aa");
}

TEST(WaitTimes, PostalKeyKeepsLettersAndNumbersUpperCased) {
  struct Row {
    const char* code;
    const char* key;
  };
  const Row rows[] = {
      {"sw1a 1aa", "SW1A1AA"}, {"SW1A-1AA", "SW1A1AA"}, {"75 008", "75008"},
      {"2a.004", "2A004"},     {" -./ ", ""},           {"straße 1", "STRASSE1"},
  };
  for (const Row& r : rows) EXPECT_EQ(WaitTimes::postalKey(r.code), r.key) << r.code;
}

TEST(WaitTimes, ZonesByLongestMatchingPrefixThenFileOrder) {
  const auto t = decodeAs<WaitTimes>(table(waits({}), {
      zone("seven", {"7"}, waits({})),
      zone("paris-8", {"13", "750"}, waits({})),
      zone("paris", {"75"}, waits({})),
      zone("also-paris", {"9", "75"}, waits({})),
      zone("lower", {"sw1", "SW1 "}, waits({})),
      zone("london", {"SW1"}, waits({})),
      zone("none", {}, waits({})),
  }));
  EXPECT_EQ(ids(t.zonesMatching("75008")), (std::vector<std::string>{"paris-8", "paris", "also-paris", "seven"}));
  EXPECT_EQ(ids(t.zonesMatching("75 1")), (std::vector<std::string>{"paris", "also-paris", "seven"}));
  // Prefixes are compared as written: lower case or a separator never matches a key.
  EXPECT_EQ(ids(t.zonesMatching("sw1a 1aa")), (std::vector<std::string>{"london"}));
  EXPECT_TRUE(t.zonesMatching("13").size() == 1);
  EXPECT_TRUE(t.zonesMatching("1").empty());
  EXPECT_TRUE(t.zonesMatching("").empty());
}

TEST(WaitTimes, AnEmptyPrefixMatchesEveryCodeButNoAbsentOne) {
  const auto t = decodeAs<WaitTimes>(table(waits({}), {zone("all", {""}, waits({{"e", 9}}))}));
  EXPECT_EQ(ids(t.zonesMatching("--")), (std::vector<std::string>{"all"}));
  EXPECT_EQ(t.zone("75008")->id, "all");
  EXPECT_EQ(t.zone(std::nullopt), std::nullopt);
  EXPECT_EQ(t.waitDays("e", "anything"), 9);
  EXPECT_EQ(t.waitDays("e", std::nullopt), std::nullopt);
}

TEST(WaitTimes, WaitsFallThroughMatchingZonesToTheDefault) {
  const auto t = decodeAs<WaitTimes>(table(waits({{"e", 60}, {"g", 7}}), {
      zone("a", {"7"}, waits({{"e", 45}})),
      zone("b", {"750"}, waits({{"f", 10}})),
  }));
  EXPECT_EQ(t.zone("75008")->id, "b");
  EXPECT_EQ(t.zone("13001"), std::nullopt);

  EXPECT_EQ(t.waitDays("e", "75008"), 45);  // b matches best but lacks e
  EXPECT_EQ(t.waitDays("f", "75008"), 10);
  EXPECT_EQ(t.waitDays("e", std::nullopt), 60);
  EXPECT_EQ(t.waitDays("f", std::nullopt), std::nullopt);  // only a zone knows f
  EXPECT_EQ(t.waitDays("g", "75008"), 7);
  EXPECT_EQ(t.waitDays("e", "13001"), 60);
  EXPECT_EQ(t.waitDays("h", "75008"), std::nullopt);

  EXPECT_EQ(t.initialWaitDays(std::nullopt, "75008", 21), 21);
  EXPECT_EQ(t.initialWaitDays("h", "75008", 21), 21);
  EXPECT_EQ(t.initialWaitDays("e", "75008", 21), 45);
  EXPECT_EQ(t.initialWaitDays("e", std::nullopt, 21), 60);
}

TEST(WaitTimes, DecodingIsAllOrNothing) {
  const JSONValue good = table(waits({{"e", 60}}), {zone("a", {"7"}, waits({{"e", 45}}))});
  EXPECT_NO_THROW(decodeAs<WaitTimes>(good));

  JSONValue extra = good;
  extra.asObject().set("version", 2);
  EXPECT_EQ(decodeAs<WaitTimes>(extra), decodeAs<WaitTimes>(good));

  std::vector<JSONValue> bad;
  for (const char* key : {"country", "default", "zones"}) {
    JSONValue v = good;
    v.asObject().erase(key);
    bad.push_back(v);
  }
  for (const char* key : {"id", "name", "postalCodes", "waitDays"}) {
    JSONValue v = good;
    v.asObject().find("zones")->asArray()[0].asObject().erase(key);
    bad.push_back(v);
  }
  bad.push_back(table(JSONValue(JSONObject{{"e", JSONValue(JSONObject{{"days", "60"}})}}), {}));
  bad.push_back(table(JSONValue(JSONObject{{"e", JSONValue(JSONObject{{"days", 1.5}})}}), {}));
  bad.push_back(table(JSONValue(JSONObject{{"e", JSONValue(JSONObject{})}}), {}));
  bad.push_back(table(waits({}), {zone("a", {"7"}, JSONValue(JSONValue::Array{}))}));
  bad.push_back(table(waits({}), {JSONValue(JSONObject{{"id", "a"}, {"name", "A"}, {"postalCodes", "75"},
                                                        {"waitDays", waits({})}})}));
  for (const JSONValue& v : bad) EXPECT_THROW(decodeAs<WaitTimes>(v), DecodingError) << v.description();
}

WaitTimes frenchTable() {
  std::ifstream file(std::string(SORRELBY_SOURCE_DIR) + "/resources/content/fr/wait-times.json");
  std::stringstream text;
  text << file.rdbuf();
  return decodeAs<WaitTimes>(JSONValue::parse(text.str()));
}

TEST(WaitTimes, FrenchResource) {
  const WaitTimes t = frenchTable();
  EXPECT_EQ(t.country, "fr");
  EXPECT_EQ(t.zone("75008")->name, "Paris");
  EXPECT_EQ(t.zone("69003")->id, "lyon");
  EXPECT_EQ(t.zone("97110")->name, "Outre-mer");
  EXPECT_EQ(t.zone("13001"), std::nullopt);

  EXPECT_EQ(t.waitDays("dermatologist", "75008"), 60);
  // Paris and Île-de-France both match with "75": Paris is listed first, and lacks this entry.
  EXPECT_EQ(t.waitDays("gynecologist", "75008"), 40);
  EXPECT_EQ(t.waitDays("dentist", "69003"), 21);         // Lyon, the longer prefix
  EXPECT_EQ(t.waitDays("dermatologist", "69003"), 90);   // the region, Lyon lacks it
  EXPECT_EQ(t.waitDays("dentist", "69100"), 21);
  EXPECT_EQ(t.waitDays("ophthalmologist", "13001"), 80);
  EXPECT_EQ(t.waitDays("dentist", "20000"), 30);         // Corsica lacks it: the default
  EXPECT_EQ(t.initialWaitDays("general-practitioner", "75008", 14), 5);
  EXPECT_EQ(t.initialWaitDays("physiotherapist", "75008", 14), 14);
}

}  // namespace wait_times_test
}  // namespace sorrelby
