#pragma once
// Byte digests and their texts: SHA-256 (through libcrypto), lowercase hexadecimal
// digits, strict standard Base64, and the "Content-Digest" text of a body.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

using Sha256Digest = std::array<std::uint8_t, 32>;

namespace Sha256 {
// The SHA-256 digest (FIPS 180-4) of exactly these bytes.
Sha256Digest hash(std::string_view bytes);
}  // namespace Sha256

// Each byte as its two-character lowercase hexadecimal text, in byte order; callers
// join the list with an empty separator.
std::vector<std::string> hexDigits(std::string_view bytes);
// The digits of hexDigits joined: 2 characters per byte.
std::string hexText(std::string_view bytes);

namespace Base64 {
// Standard alphabet of RFC 4648 (letters, digits, "+", "/"), "=" padding, no line breaks.
std::string encoded(std::string_view bytes);
// The strict reader: only the standard alphabet, padding required to a multiple of four
// characters, no white space, no character after the padding, and unused bits of the last
// character zero. Anything else is absent.
std::optional<std::string> decoded(std::string_view text);
}  // namespace Base64

// "sha-256=:" + the Base64 text of the SHA-256 of the bytes + ":".
std::string contentDigest(std::string_view bytes);

}  // namespace sorrelby
