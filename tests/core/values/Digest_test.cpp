// SHA-256, hexadecimal digits, strict Base64 and the digest text of a body.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/values/Digest.h"

namespace sorrelby {
namespace digest_test {

std::string bytesOf(const Sha256Digest& d) { return std::string(reinterpret_cast<const char*>(d.data()), d.size()); }

TEST(Digest, Sha256OfKnownTexts) {
  EXPECT_EQ(hexText(bytesOf(Sha256::hash(""))),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hexText(bytesOf(Sha256::hash("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A NUL byte is part of the input.
  EXPECT_NE(Sha256::hash(std::string("a\0b", 3)), Sha256::hash("a"));
}

TEST(Digest, HexDigitsAreLowercasePairsInByteOrder) {
  auto digits = hexDigits(std::string("\x00\x0f\xa0\xff", 4));
  ASSERT_EQ(digits.size(), 4u);
  EXPECT_EQ(digits[0], "00");
  EXPECT_EQ(digits[1], "0f");
  EXPECT_EQ(digits[2], "a0");
  EXPECT_EQ(digits[3], "ff");
  EXPECT_TRUE(hexDigits("").empty());
}

TEST(Digest, Base64RfcVectorsBothWays) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, coded] : vectors) {
    EXPECT_EQ(Base64::encoded(plain), coded);
    EXPECT_EQ(Base64::decoded(coded), std::optional<std::string>(plain)) << coded;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  EXPECT_EQ(Base64::decoded(Base64::encoded(all)), all);
  EXPECT_EQ(Base64::encoded("\xfb\xff"), "+/8=");
}

TEST(Digest, Base64RefusesAnythingButTheStrictForm) {
  for (const char* text : {"Zg", "Zg=", "Zm9v\n", " Zm9v", "Zm9v YmFy", "Zg==Zg==", "Z===", "=Zg=", "Zm-v", "Zm_v",
                           "Zh==", "Zm9=", "Zg=a", "Zm9vYg==="}) {
    EXPECT_EQ(Base64::decoded(text), std::nullopt) << text;
  }
}

TEST(Digest, ContentDigestText) {
  EXPECT_EQ(contentDigest(""), "sha-256=:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=:");
  EXPECT_EQ(contentDigest("abc").size(), 54u);
}

}  // namespace digest_test
}  // namespace sorrelby
