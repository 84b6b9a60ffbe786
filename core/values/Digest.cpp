#include "core/values/Digest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace sorrelby {

namespace {
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char hexDigitChars[] = "0123456789abcdef";

int base64Value(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

Sha256Digest Sha256::hash(std::string_view bytes) {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  return digest;
}

std::vector<std::string> hexDigits(std::string_view bytes) {
  std::vector<std::string> out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) out.push_back({hexDigitChars[b >> 4], hexDigitChars[b & 15]});
  return out;
}

std::string hexText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(hexDigitChars[b >> 4]);
    out.push_back(hexDigitChars[b & 15]);
  }
  return out;
}

std::string Base64::encoded(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                      (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    out.push_back(alphabet[(n >> 18) & 63]);
    out.push_back(alphabet[(n >> 12) & 63]);
    out.push_back(alphabet[(n >> 6) & 63]);
    out.push_back(alphabet[n & 63]);
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    out.push_back(alphabet[(n >> 18) & 63]);
    out.push_back(alphabet[(n >> 12) & 63]);
    out.push_back(rest == 2 ? alphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::string> Base64::decoded(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int v[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c == '=') {
        // Padding only in the last quantum, only in its last two places, and only at its end.
        if (!last || k < 2) return std::nullopt;
        ++padding;
        v[k] = 0;
        continue;
      }
      if (padding > 0) return std::nullopt;
      v[k] = base64Value(c);
      if (v[k] < 0) return std::nullopt;
    }
    std::uint32_t n = (std::uint32_t(v[0]) << 18) | (std::uint32_t(v[1]) << 12) | (std::uint32_t(v[2]) << 6) |
                      std::uint32_t(v[3]);
    // Bits that the padding leaves unused must be zero: one text for each byte sequence.
    if (padding == 2 && (n & 0xFFFF) != 0) return std::nullopt;
    if (padding == 1 && (n & 0xFF) != 0) return std::nullopt;
    out.push_back(char((n >> 16) & 0xFF));
    if (padding < 2) out.push_back(char((n >> 8) & 0xFF));
    if (padding < 1) out.push_back(char(n & 0xFF));
  }
  return out;
}

std::string contentDigest(std::string_view bytes) {
  Sha256Digest digest = Sha256::hash(bytes);
  return "sha-256=:" +
         Base64::encoded(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) + ":";
}

}  // namespace sorrelby
