#include "core/state/DeviceFileCodec.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "core/text/Text.h"
#include "core/values/JSONValue.h"

namespace sorrelby::DeviceFileCodec {

namespace {

// Window bits of a raw DEFLATE stream: a 32 KiB window, no header, no trailer.
constexpr int rawDeflateWindowBits = -15;
constexpr std::size_t outputStep = 65536;
// zlib counts in unsigned int; larger inputs and outputs are handed over in pieces.
constexpr std::size_t maxPiece = UINT_MAX;

unsigned int piece(std::size_t n) { return static_cast<unsigned int>(std::min(n, maxPiece)); }

Bytef* bytes(const char* p) { return reinterpret_cast<Bytef*>(const_cast<char*>(p)); }
Bytef* bytes(char* p) { return reinterpret_cast<Bytef*>(p); }

// Feeds the next piece of the input when zlib has used up the last one.
struct Input {
  const char* next;
  std::size_t left;
  void refill(z_stream& stream) {
    if (stream.avail_in != 0 || left == 0) return;
    stream.next_in = bytes(next);
    stream.avail_in = piece(left);
    next += stream.avail_in;
    left -= stream.avail_in;
  }
  bool exhausted(const z_stream& stream) const { return stream.avail_in == 0 && left == 0; }
};

}  // namespace

const char* Unreadable::what() const noexcept {
  switch (reason_) {
    case Reason::notDeflate: return "state file unreadable: not one complete raw DEFLATE stream";
    case Reason::tooLarge: return "state file unreadable: it is beyond the size limit";
    case Reason::zeroByte: return "state file unreadable: the text holds a zero byte";
    case Reason::invalidUTF8: return "state file unreadable: the text is not valid UTF-8";
    case Reason::notJSON: return "state file unreadable: the text is not JSON";
    case Reason::notAnObject: return "state file unreadable: the text is not a JSON object";
  }
  return "state file unreadable";
}

std::string compress(std::string_view input) {
  z_stream stream{};
  const int init = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, rawDeflateWindowBits, 8,
                                Z_DEFAULT_STRATEGY);
  if (init == Z_MEM_ERROR) throw std::bad_alloc();
  if (init != Z_OK) throw CompressionError("deflate could not start");
  struct End {
    z_stream& stream;
    ~End() { deflateEnd(&stream); }
  } end{stream};

  // State files shrink some tenfold; start from a fraction of the input and double.
  std::string out(std::min<std::size_t>(deflateBound(&stream, input.size()), input.size() / 8 + outputStep), '\0');
  std::size_t used = 0;
  Input in{input.data(), input.size()};
  for (;;) {
    in.refill(stream);
    if (used == out.size()) out.resize(out.size() * 2);
    stream.next_out = bytes(out.data() + used);
    stream.avail_out = piece(out.size() - used);
    const unsigned int room = stream.avail_out;
    const int status = deflate(&stream, in.left == 0 ? Z_FINISH : Z_NO_FLUSH);
    used += room - stream.avail_out;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK && status != Z_BUF_ERROR) throw CompressionError("deflate failed");
  }
  out.resize(used);
  return out;
}

namespace {

// Runs a raw DEFLATE decoder over the whole input, handing each step's output to
// `sink`. True when the input is exactly one complete stream: false for a corrupt or
// truncated stream, or bytes after its final block. Throws Unreadable(tooLarge) as
// soon as the output passes `limit`.
template <class Sink>
bool inflateWhole(std::string_view input, std::size_t limit, Sink&& sink) {
  z_stream stream{};
  if (inflateInit2(&stream, rawDeflateWindowBits) != Z_OK) return false;
  struct End {
    z_stream& stream;
    ~End() { inflateEnd(&stream); }
  } end{stream};

  std::unique_ptr<Bytef[]> buffer(new Bytef[outputStep]);
  std::size_t total = 0;
  Input in{input.data(), input.size()};
  for (;;) {
    in.refill(stream);
    stream.next_out = buffer.get();
    stream.avail_out = static_cast<unsigned int>(outputStep);
    const int status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = outputStep - stream.avail_out;
    if (produced > limit - total) throw Unreadable(Unreadable::Reason::tooLarge);
    total += produced;
    sink(reinterpret_cast<const char*>(buffer.get()), produced);
    if (status == Z_STREAM_END) return in.exhausted(stream);  // nothing may follow the final block
    // Z_BUF_ERROR: no progress with room left for output, so the input ended before
    // the stream did (truncated); any other code: corrupt, or asks for a preset dictionary.
    if (status != Z_OK) return false;
  }
}

}  // namespace

std::optional<std::string> decompress(std::string_view input, std::size_t limit) {
  if (input.empty()) return std::nullopt;
  // Decoding is far cheaper than filling fresh memory, so a first pass only measures
  // (and checks) the stream, and the output is then written once into its exact size.
  // A stream beyond the limit is refused before anything large is allocated.
  std::size_t size = 0;
  if (!inflateWhole(input, limit, [&](const char*, std::size_t n) { size += n; })) return std::nullopt;
  std::string out;
  out.reserve(size);
  if (!inflateWhole(input, size, [&](const char* data, std::size_t n) { out.append(data, n); })) {
    return std::nullopt;
  }
  return out;
}

namespace {

std::string decompressedText(std::string_view compressed, std::size_t maxBytes) {
  std::optional<std::string> text = decompress(compressed, maxBytes);
  if (!text) throw Unreadable(Unreadable::Reason::notDeflate);
  return std::move(*text);
}

JSONValue checkedObject(std::string_view text, std::size_t maxValues) {
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) throw Unreadable(Unreadable::Reason::zeroByte);
  if (!Text::isValidUTF8(text)) throw Unreadable(Unreadable::Reason::invalidUTF8);
  JSONValue value;
  try {
    value = JSONValue::parse(text, maxValues);
  } catch (const DecodingError& error) {
    throw Unreadable(error.kind() == DecodingError::Kind::tooLarge ? Unreadable::Reason::tooLarge
                                                                    : Unreadable::Reason::notJSON);
  }
  if (!value.isObject()) throw Unreadable(Unreadable::Reason::notAnObject);
  return value;
}

}  // namespace

std::string jsonObject(std::string_view compressed, std::size_t maxValues, std::size_t maxBytes) {
  std::string text = decompressedText(compressed, maxBytes);
  checkedObject(text, maxValues);
  return text;
}

JSONValue jsonObjectValue(std::string_view compressed, std::size_t maxValues, std::size_t maxBytes) {
  return checkedObject(decompressedText(compressed, maxBytes), maxValues);
}

}  // namespace sorrelby::DeviceFileCodec
