#include "platform/assistant/ServerAddress.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace sorrelby {

namespace {

using Problem = ServerAddress::Problem;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Four decimal numbers of 0 to 255, without leading zeros (which some readers take
// for octal).
std::optional<std::array<int, 4>> ipv4(std::string_view text) {
  std::array<int, 4> parts{};
  std::size_t index = 0;
  while (true) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    if (index == 4 || part.empty() || part.size() > 3) return std::nullopt;
    for (char c : part) {
      if (!isDigit(c)) return std::nullopt;
    }
    if (part.size() > 1 && part.front() == '0') return std::nullopt;
    int value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    if (value > 255) return std::nullopt;
    parts[index++] = value;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  if (index != 4) return std::nullopt;
  return parts;
}

// Letters, digits and hyphens in labels of 1 to 63, none at a label's ends; the
// last label not all digits, so that nothing number-like is read as a name.
bool isHostName(std::string_view name) {
  if (name.empty() || name.size() > 253) return false;
  std::string_view last;
  while (true) {
    const std::size_t dot = name.find('.');
    const std::string_view label = name.substr(0, dot);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      if (!isLetter(c) && !isDigit(c) && c != '-') return false;
    }
    last = label;
    if (dot == std::string_view::npos) break;
    name.remove_prefix(dot + 1);
  }
  for (char c : last) {
    if (!isDigit(c)) return true;
  }
  return false;
}

bool isPathCharacter(char c) {
  return isLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::variant<ServerAddress, Problem> ServerAddress::parse(std::string_view typed) {
  std::string_view text = trimmed(typed);
  if (text.empty()) return Problem::empty;
  ServerAddress address;
  if (const std::size_t colon = text.find("://"); colon != std::string_view::npos) {
    const std::string scheme = lowered(text.substr(0, colon));
    if (scheme == "https") {
      address.isSecure = true;
    } else if (scheme != "http") {
      for (char c : scheme) {
        if (!isLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return Problem::malformed;
      }
      return Problem::unsupportedScheme;
    }
    text.remove_prefix(colon + 3);
  }
  for (char c : text) {
    // Only printable ASCII: no spaces, controls or other scripts inside.
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return Problem::malformed;
  }
  const std::size_t pathStart = text.find('/');
  const std::string_view authority = text.substr(0, pathStart);
  const std::string_view path = pathStart == std::string_view::npos ? std::string_view() : text.substr(pathStart);
  if (authority.empty() || authority.find_first_of("@?#\\") != std::string_view::npos) return Problem::malformed;

  std::string_view host = authority;
  std::string_view port;
  if (host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return Problem::malformed;
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return Problem::malformed;
      port = rest.substr(1);
      if (port.empty()) return Problem::badPort;
    }
    const std::string literal(host.substr(1, close - 1));
    in6_addr bytes{};
    if (inet_pton(AF_INET6, literal.c_str(), &bytes) != 1) return Problem::badHost;
    static const in6_addr loopback = IN6ADDR_LOOPBACK_INIT;
    const bool mappedLoopback = IN6_IS_ADDR_V4MAPPED(&bytes) && bytes.s6_addr[12] == 127;
    address.isLoopback = std::memcmp(&bytes, &loopback, sizeof bytes) == 0 || mappedLoopback;
    char canonical[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &bytes, canonical, sizeof canonical);
    address.host = std::string("[") + canonical + "]";
  } else {
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return Problem::badPort;
    }
    const std::string name = lowered(host);
    if (name == "localhost") {
      address.host = "127.0.0.1";
      address.isLoopback = true;
    } else if (const auto parts = ipv4(name)) {
      address.host = name;
      address.isLoopback = (*parts)[0] == 127;
    } else if (isHostName(name)) {
      address.host = name;
    } else {
      return Problem::badHost;
    }
  }

  if (port.empty()) {
    address.port = address.isSecure ? 443 : 80;
  } else {
    if (port.size() > 5) return Problem::badPort;
    for (char c : port) {
      if (!isDigit(c)) return Problem::badPort;
    }
    std::from_chars(port.data(), port.data() + port.size(), address.port);
    if (address.port < 1 || address.port > 65535) return Problem::badPort;
  }

  std::string base(path);
  for (char c : base) {
    if (!isPathCharacter(c)) return Problem::malformed;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.ends_with("/v1")) base.resize(base.size() - 3);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // No empty, "." or ".." segments: the path is sent as it is.
  for (std::size_t at = 0; at < base.size();) {
    const std::size_t next = base.find('/', at + 1);
    const std::string_view segment = std::string_view(base).substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    if (segment.empty() || segment == "." || segment == "..") return Problem::malformed;
    if (next == std::string::npos) break;
    at = next;
  }
  address.basePath = std::move(base);

  if (!address.isSecure && !address.isLoopback) return Problem::plainHttpElsewhere;
  return address;
}

std::string ServerAddress::text() const {
  std::string out = isSecure ? "https://" : "http://";
  out += host;
  if (port != (isSecure ? 443 : 80)) out += ":" + std::to_string(port);
  out += basePath;
  return out;
}

std::string ServerAddress::url(std::string_view path) const {
  std::string out = isSecure ? "https://" : "http://";
  out += host;
  out += ":" + std::to_string(port);
  out += basePath;
  out += path;
  return out;
}

}  // namespace sorrelby
