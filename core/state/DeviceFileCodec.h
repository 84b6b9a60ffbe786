#pragma once
// The byte layer of state files: one raw DEFLATE stream (RFC 1951), with no zlib
// or gzip wrapper and nothing before or after it, and the first gate of every
// reader, which yields the text of exactly one JSON object or refuses the bytes.

#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/values/JSONValue.h"

namespace sorrelby::DeviceFileCodec {

// State files are read from other devices and the network: decompressing stops
// with Unreadable(tooLarge) past this many bytes, so a small hostile file cannot
// exhaust memory. Far beyond the state of any real user: 10,000 things with 20
// cycles each make about 65 MiB of JSON.
inline constexpr std::size_t maxDecompressedSize = std::size_t{256} << 20;

// The bytes are not a compressed JSON object. Any two are equal; the reason is
// kept only to say what went wrong.
class Unreadable : public std::exception {
 public:
  enum class Reason {
    notDeflate,  // empty, corrupt, truncated, or followed by trailing bytes
    tooLarge,    // decompresses to more than the limit, or holds more JSON values than the reader takes
    zeroByte,
    invalidUTF8,
    notJSON,
    notAnObject,
  };
  explicit Unreadable(Reason reason) noexcept : reason_(reason) {}
  Reason reason() const noexcept { return reason_; }
  const char* what() const noexcept override;
  friend bool operator==(const Unreadable&, const Unreadable&) noexcept { return true; }

 private:
  Reason reason_;
};

// zlib could not compress (out of memory, or a fault of the library).
class CompressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole input as one raw DEFLATE stream. Throws CompressionError.
std::string compress(std::string_view bytes);

// The bytes of exactly one complete raw DEFLATE stream, decompressed; absent for
// empty input, a corrupt or truncated stream, or bytes after the stream's end.
// Throws Unreadable(tooLarge), keeping nothing, as soon as the output passes `limit`.
std::optional<std::string> decompress(std::string_view bytes, std::size_t limit = maxDecompressedSize);

// The decompressed bytes, known to be UTF-8 without a zero byte and to parse as one
// JSON object (white space around it allowed) of at most `maxValues` values.
// Throws Unreadable otherwise (tooLarge for more values, or more than `maxBytes`
// decompressed bytes).
std::string jsonObject(std::string_view compressed, std::size_t maxValues = JSONValue::maxValueCount,
                       std::size_t maxBytes = maxDecompressedSize);
// The same checks; gives the parsed object as well, for readers that would parse it again.
JSONValue jsonObjectValue(std::string_view compressed, std::size_t maxValues = JSONValue::maxValueCount,
                          std::size_t maxBytes = maxDecompressedSize);

}  // namespace sorrelby::DeviceFileCodec
