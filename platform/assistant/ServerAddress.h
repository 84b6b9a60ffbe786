#pragma once
// The address of a language-model server as the user types it in the settings
// ("http://127.0.0.1:8080", "localhost:11434", "https://models.example.org/llm"),
// read strictly so that what is asked is exactly what goes out: plain http only to
// a loopback address (an IPv4 literal in 127.0.0.0/8, "::1" or "localhost"), any
// other host only over https. A host that merely looks like a number ("127.1",
// "0x7f.0.0.1", "127.0b0.1") is refused rather than left to a resolver to read.
// The request addresses are built from the parsed parts, never from the typed text.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sorrelby {

struct ServerAddress {
  // Why a typed address is refused.
  enum class Problem {
    empty,
    malformed,          // not scheme://host[:port][/path], or user info, a query or a fragment
    unsupportedScheme,  // neither http nor https
    badHost,            // not an IP literal, "localhost" or a host name of letters, digits and hyphens
    badPort,            // not 1 to 65535
    plainHttpElsewhere, // http to a host that is not loopback
  };

  bool isSecure = false;  // https
  // As it goes into a request address: a lower-case name, a dotted IPv4 literal, or
  // an IPv6 literal in brackets; "localhost" is sent as 127.0.0.1.
  std::string host;
  int port = 0;
  // What comes before "/v1/...": empty or "/segment..." without a final slash
  // (a typed "/v1" at the end is the interface's own prefix and is left out).
  std::string basePath;
  bool isLoopback = false;

  // The address, or why it is refused. Spaces around the text are ignored; without
  // a scheme, http is meant.
  static std::variant<ServerAddress, Problem> parse(std::string_view text);

  // "http://127.0.0.1:8080": the canonical form, which reads back the same.
  std::string text() const;
  // The address of a path of the interface ("/v1/models").
  std::string url(std::string_view path) const;

  friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

}  // namespace sorrelby
