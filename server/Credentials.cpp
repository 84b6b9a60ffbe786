#include "server/Credentials.h"

#include <sodium.h>

#include <algorithm>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace sorrelby::server {

PasswordCost PasswordCost::interactive() {
  return PasswordCost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::quickest() { return PasswordCost{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

namespace Credentials {

namespace {
std::string hexOf(const unsigned char* bytes, std::size_t size) {
  std::string text(size * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, size);
  text.pop_back();
  return text;
}
// Password hashes under way at once. Each takes its cost's memory (64 MiB for a
// log-in) and a core for its whole time: a burst of sign-ins on every connection's
// thread would hold gigabytes for no quicker an answer than a few at a time give.
class HashingTurns {
 public:
  HashingTurns() { turns_.release(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, most) - 1); }
  void acquire() { turns_.acquire(); }
  void release() { turns_.release(); }

 private:
  static constexpr std::ptrdiff_t most = 2;
  std::counting_semaphore<most> turns_{1};
};

// Runs `hash` in its turn.
template <typename Hash>
auto inTurn(Hash&& hash) {
  static HashingTurns turns;
  turns.acquire();
  struct Release {
    HashingTurns& turns;
    ~Release() { turns.release(); }
  } release{turns};
  return hash();
}
}  // namespace

void initialise() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string hashedPassword(std::string_view password, PasswordCost cost) {
  initialise();
  char hash[crypto_pwhash_STRBYTES];
  if (inTurn([&] {
        return crypto_pwhash_str_alg(hash, password.data(), password.size(), cost.operations, cost.memoryBytes,
                                     crypto_pwhash_ALG_ARGON2ID13);
      }) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return hash;
}

bool passwordMatches(std::string_view hash, std::string_view password) {
  initialise();
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  const std::string terminated(hash);
  return inTurn([&] { return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()); }) == 0;
}

std::string secretHash(std::string_view purpose, std::string_view secret) {
  initialise();
  unsigned char out[32];
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, sizeof out);
  const std::string head = std::string(purpose) + '\0';
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(head.data()), head.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  crypto_generichash_final(&state, out, sizeof out);
  return hexOf(out, sizeof out);
}

bool sameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string randomHex(std::size_t bytes) {
  initialise();
  std::vector<unsigned char> random(bytes);
  randombytes_buf(random.data(), random.size());
  return hexOf(random.data(), random.size());
}

std::string randomDigits(int digits) { return randomText("0123456789", digits); }

std::string randomText(std::string_view alphabet, int length) {
  initialise();
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(alphabet[randombytes_uniform(std::uint32_t(alphabet.size()))]);
  return text;
}

}  // namespace Credentials
}  // namespace sorrelby::server
