#pragma once
// Secrets of the service and what it keeps of them: passwords as Argon2id
// strings (libsodium), tokens, codes and sign-up references as BLAKE2b hashes,
// new ones from the system's random source.

#include <cstdint>
#include <string>
#include <string_view>

namespace sorrelby::server {

// The work of one password hash. `interactive` is libsodium's for a log-in;
// `quickest` is its minimum, for tests only.
struct PasswordCost {
  std::uint64_t operations = 0;
  std::size_t memoryBytes = 0;
  static PasswordCost interactive();
  static PasswordCost quickest();
};

namespace Credentials {
// Throws std::runtime_error when libsodium cannot start (no random source).
void initialise();
std::string hashedPassword(std::string_view password, PasswordCost cost);
// In constant time for a given hash; false for a hash that is not one.
bool passwordMatches(std::string_view hash, std::string_view password);
// The hash under which a secret is kept, hexadecimal; `purpose` keeps a code
// from ever matching a token.
std::string secretHash(std::string_view purpose, std::string_view secret);
// In constant time for texts of the same length.
bool sameSecret(std::string_view a, std::string_view b);
// `bytes` random bytes as hexadecimal digits.
std::string randomHex(std::size_t bytes);
// `digits` random decimal digits.
std::string randomDigits(int digits);
// `length` random characters of `alphabet`, each equally likely.
std::string randomText(std::string_view alphabet, int length);
}  // namespace Credentials

}  // namespace sorrelby::server
