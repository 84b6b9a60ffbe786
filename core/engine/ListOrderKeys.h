#pragma once
// The list order (Engine::listOrder's) made from the things given one at a time, for a
// walk over the things that reads them for more than their order.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/Tracker.h"

namespace sorrelby::Engine {

// A quick hash of short texts, eight bytes at a time, for the tables of the lists' texts
// and ids: every byte is mixed in, as ids share long prefixes ("tracker-").
inline std::size_t quickTextHash(std::string_view text) noexcept {
  std::uint64_t h = text.size() * 0x9E3779B97F4A7C15u;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = std::rotl((h ^ word) * 0x9E3779B97F4A7C15u, 29);
  }
  // The last bytes as a word of their own, zeros above them, read without a call to copy
  // a length known only here: the last eight bytes shifted down, or byte by byte.
  std::uint64_t tail = 0;
  if (const std::size_t rest = text.size() - i; rest != 0) {
    if (text.size() >= 8) {
      std::memcpy(&tail, text.data() + text.size() - 8, 8);
      tail >>= 8 * (8 - rest);
    } else {
      for (std::size_t k = 0; k < rest; ++k) tail |= std::uint64_t{static_cast<unsigned char>(text[i + k])} << (8 * k);
    }
  }
  h = (h ^ tail) * 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

// Whether two texts are equal, compared eight bytes at a time in place: the tables of the
// lists' texts compare each text they are given with the one of equal hash, mostly short.
inline bool sameText(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  const std::size_t size = a.size();
  if (size < 8) return a == b;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  // The last bytes within the last eight.
  std::uint64_t x, y;
  std::memcpy(&x, a.data() + size - 8, 8);
  std::memcpy(&y, b.data() + size - 8, 8);
  return x == y;
}

// The person a thing is listed under: its contactId, else its groupId, else none (empty).
inline std::string_view personKey(const Tracker& tracker) noexcept {
  if (tracker.contactId) return *tracker.contactId;
  if (tracker.groupId) return *tracker.groupId;
  return {};
}

class ListOrderKeys {
 public:
  // For `count` things.
  explicit ListOrderKeys(std::size_t count);
  ~ListOrderKeys();
  ListOrderKeys(const ListOrderKeys&) = delete;
  ListOrderKeys& operator=(const ListOrderKeys&) = delete;

  // Keys the next thing; its texts are read again by order(), so they must outlive this.
  void add(const Tracker& tracker, const Cycle& cycle);
  // The same with the quick hashes of its person and title known. A hash that is not the
  // text's gives the same order: the text is only told apart from the others again.
  void add(const Tracker& tracker, const Cycle& cycle, std::size_t personHash, std::size_t titleHash);
  // The positions of the things added, in the order they were added, in list order.
  std::vector<std::size_t> order();

  // What is gathered, of a type the engine keeps to itself.
  struct Keys;

 private:
  std::unique_ptr<Keys> keys_;
};

}  // namespace sorrelby::Engine
