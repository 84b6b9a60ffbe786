#include "core/cloud/SigninCode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sorrelby {
namespace signin_code_test {

using SigninCode::Reading;

TEST(SigninCode, Normalized) {
  const std::optional<std::string> code = "QRST7KMN";
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"qrst 7kmn", code},
      {"qrst-7kmn", code},
      {"qrst\u20137kmn", code},  // en dash
      {" qrst7kmn\t\n", code},
      {"\u00A0QR ST\u20287K\r\nMN", code},  // no-break space, line separator, CR LF
      {"QRST7KMN", code},
      {"qrst_7kmn", std::nullopt},
      {"qrst.7kmn", std::nullopt},
      {"qrst/7kmn", std::nullopt},
      {"qrst\u22127kmn", std::nullopt},  // the minus sign is not one of the dashes
      {"qrst\u20157kmn", std::nullopt},  // nor is the horizontal bar
      {"qrst-\u03017kmn", std::nullopt},  // a dash carrying a mark is another character
      {"QRST7KM", std::nullopt},
      {"QRST7KMNP", std::nullopt},
      {"QRST0KMN", std::nullopt},
      {"QRST1KMN", std::nullopt},
      {"QRSTIKMN", std::nullopt},
      {"qrstlkmn", std::nullopt},
      {"QRSTOKMN", std::nullopt},
      {"\uFF31RST7KMN", std::nullopt},  // a full-width Q is not mapped
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SigninCode::normalized(c.text), c.expected) << c.text;
  for (std::string_view separator : SigninCode::separators) {
    EXPECT_EQ(SigninCode::normalized("QRST" + std::string(separator) + "7KMN"), code) << separator;
  }
}

TEST(SigninCode, Read) {
  const Reading valid = Reading::valid("QRST7KMN");
  const Reading invalid = Reading::invalid();
  const Reading notALink = Reading::notALink();
  struct Case {
    std::string text;
    Reading expected;
  };
  const Case cases[] = {
      {" \n sorrelby://signin?code=qrst-7kmn \t\n", valid},
      {"SORRELBY://SIGNIN?code=QRST7KMN", valid},
      {"sorrelby://signin?CODE=QRST7KMN", invalid},
      {"sorrelby://signin?from=mail&code=QRST7KMN", valid},
      {"sorrelby://signin?code=QRST7KMN&code=ABCD2345", valid},
      {"sorrelby://signin?code=QRST0KMN&code=QRST7KMN", invalid},  // the first one decides
      {"sorrelby://signin?code=", invalid},
      {"sorrelby://signin?code", invalid},
      {"sorrelby://signin?from=mail", invalid},
      {"sorrelby://signin?", invalid},
      {"sorrelby://signin/?code=QRST7KMN", notALink},
      {"https://signin?code=QRST7KMN", notALink},
      {"QRST7KMN", notALink},
      {"sorrelby://signin", notALink},
      {"", notALink},
      {"sorrelby://signin?code=QRST%2D7KMN", valid},
      {"sorrelby://signin?code=QRST%2d7kmn", valid},
      {"sorrelby://signin?code=QRST+7KMN", invalid},
      // Not well-formed percent-encoded queries.
      {"sorrelby://signin?code=QRST%2", invalid},
      {"sorrelby://signin?code=QRST7KMN%", invalid},
      {"sorrelby://signin?code=QRST%G17KMN", invalid},
      {"sorrelby://signin?code=QRST 7KMN", invalid},
      {"sorrelby://signin?code=QRST7KMN#top", invalid},
      {"sorrelby://signin?code=QRST%FF7KMN", invalid},  // decodes to a byte that is not UTF-8
      {"sorrelby://signin?code=QRST\u20137KMN", invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(SigninCode::read(c.text), c.expected) << c.text;
}

TEST(SigninCode, GroupedAndLink) {
  EXPECT_EQ(SigninCode::grouped("QRST7KMN"), "QRST-7KMN");
  EXPECT_EQ(SigninCode::link("QRST7KMN"), "sorrelby://signin?code=QRST7KMN");
  // What the program shows and links reads back as the same code.
  EXPECT_EQ(SigninCode::normalized(SigninCode::grouped("QRST7KMN")), "QRST7KMN");
  EXPECT_EQ(SigninCode::read(SigninCode::link("QRST7KMN")), Reading::valid("QRST7KMN"));
}

}  // namespace signin_code_test
}  // namespace sorrelby
