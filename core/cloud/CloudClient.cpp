#include "core/cloud/CloudClient.h"

#include <array>
#include <charconv>
#include <limits>

#include "core/cloud/ErrorBody.h"
#include "core/values/CalendarDate.h"
#include "core/values/Digest.h"

namespace sorrelby {

namespace {

constexpr char hexUpper[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Percent-encodes every byte that is neither unreserved nor in `alsoAllowed`.
void appendEncoded(std::string& out, std::string_view text, std::string_view alsoAllowed) {
  for (unsigned char c : text) {
    if (isUnreserved(c) || (c != 0 && alsoAllowed.find(char(c)) != std::string_view::npos)) {
      out.push_back(char(c));
    } else {
      out.push_back('%');
      out.push_back(hexUpper[c >> 4]);
      out.push_back(hexUpper[c & 15]);
    }
  }
}

// Characters a path segment keeps as they are besides the unreserved ones.
constexpr std::string_view segmentAllowed = "!$&'()*+,=:@";
// Characters a query name or value keeps: never "&", "=", "+" or "#".
constexpr std::string_view queryAllowed = "!$'()*,;:@/?";

CloudError badRequest() { return CloudError("bad_request", 0); }

// The address of `path` below `baseURL`, refusing empty and dot segments: an id
// of ".." would otherwise point the user's token at another endpoint.
std::string address(std::string_view baseURL, std::string_view path, const CloudClient::Query& query) {
  while (!baseURL.empty() && baseURL.back() == '/') baseURL.remove_suffix(1);
  std::string url(baseURL);
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") throw badRequest();
    url.push_back('/');
    appendEncoded(url, segment, segmentAllowed);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (std::size_t i = 0; i < query.size(); ++i) {
    url.push_back(i == 0 ? '?' : '&');
    appendEncoded(url, query[i].first, queryAllowed);
    url.push_back('=');
    appendEncoded(url, query[i].second, queryAllowed);
  }
  return url;
}

// A header field that would break out of its line is never sent.
bool isFieldSafe(std::string_view text) noexcept {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `at`.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool sameLetters(std::string_view a, std::string_view b) noexcept { return HttpHeader::sameName(a, b); }

}  // namespace

CloudClient::CloudClient(std::string baseURL, std::shared_ptr<HttpTransport> session)
    : CloudClient(std::move(baseURL), std::nullopt, std::nullopt, std::move(session)) {}

CloudClient::CloudClient(std::string baseURL, std::optional<std::string> token, std::optional<std::string> region,
                         std::shared_ptr<HttpTransport> session)
    : baseURL_(std::move(baseURL)), token_(std::move(token)), region_(std::move(region)), session_(std::move(session)) {}

HttpResponse CloudClient::send(std::string_view method, std::string_view path, const Query& query,
                               const std::optional<JSONValue>& body, const std::optional<std::string>& raw,
                               const HttpHeaders& headers, bool authorize, const std::set<std::int64_t>& accepted,
                               std::stop_token stop) const {
  HttpRequest request;
  request.method = std::string(method);
  request.url = address(baseURL_, path, query);
  request.timeout = requestTimeout;
  if (body) {
    request.body = body->canonical();
    HttpHeader::set(request.headers, "Content-Type", "application/json");
  } else if (raw) {
    request.body = *raw;
  }
  for (const auto& [name, value] : headers) HttpHeader::set(request.headers, name, value);
  HttpHeader::remove(request.headers, "Authorization");
  if (authorize && token_) HttpHeader::set(request.headers, "Authorization", "Bearer " + *token_);
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || !isFieldSafe(name) || !isFieldSafe(value)) {
      throw badRequest();
    }
  }

  if (stop.stop_requested() || !session_) throw CloudError(std::string(CloudError::network), 0);
  HttpResponse answer;
  try {
    answer = session_->send(request, stop);
  } catch (const TransportFailure&) {
    throw CloudError(std::string(CloudError::network), 0);
  }
  if (answer.status < 100 || answer.status > 999) throw CloudError(std::string(CloudError::network), 0);

  const auto retryAfter = [&]() -> std::optional<std::int64_t> {
    const auto text = answer.header("Retry-After");
    return text ? headerInteger(*text) : std::nullopt;
  };
  if (answer.bodyTooLarge || answer.body.size() > HttpTransport::maxAnswerBytes) {
    throw CloudError(std::string(CloudError::unexpected), answer.status, retryAfter());
  }
  if (accepted.contains(answer.status)) return answer;
  const auto error = ErrorBody::read(answer.body);
  throw CloudError(error ? error->error.code : std::string(CloudError::unexpected), answer.status, retryAfter());
}

std::optional<std::int64_t> CloudClient::headerInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulate downwards so that the most negative value fits.
  std::int64_t value = 0;
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    const int digit = c - '0';
    if (value < (lowest + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  if (value == lowest) return std::nullopt;
  return -value;
}

std::optional<Instant> CloudClient::parseServerDate(std::string_view text) {
  // "EEE, dd MMM yyyy HH:mm:ss zzz": "Sun, 06 Nov 1994 08:49:37 GMT".
  static constexpr std::array<std::string_view, 7> dayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (text.size() < 5) return std::nullopt;
  bool knownDay = false;
  for (auto name : dayNames) knownDay = knownDay || sameLetters(text.substr(0, 3), name);
  if (!knownDay || text.substr(3, 2) != ", ") return std::nullopt;
  std::size_t at = 5;
  // The day of the month: one or two digits.
  std::size_t dayDigits = (at + 1 < text.size() && isDigit(text[at + 1])) ? 2 : 1;
  const auto day = digitsAt(text, at, dayDigits);
  at += dayDigits;
  if (!day || text.substr(at, 1) != " ") return std::nullopt;
  ++at;
  int month = 0;
  for (std::size_t m = 0; m < monthNames.size(); ++m) {
    if (sameLetters(text.substr(at, 3), monthNames[m])) month = int(m) + 1;
  }
  at += 3;
  if (month == 0 || text.substr(at, 1) != " ") return std::nullopt;
  ++at;
  const auto year = digitsAt(text, at, 4);
  const auto hour = digitsAt(text, at + 5, 2);
  const auto minute = digitsAt(text, at + 8, 2);
  const auto second = digitsAt(text, at + 11, 2);
  if (!year || !hour || !minute || !second || text.substr(at + 4, 1) != " " || text.substr(at + 7, 1) != ":" ||
      text.substr(at + 10, 1) != ":" || text.substr(at + 13, 1) != " ") {
    return std::nullopt;
  }
  const std::string_view zone = text.substr(at + 14);
  if (!sameLetters(zone, "GMT") && !sameLetters(zone, "UTC")) return std::nullopt;
  if (*day < 1 || *day > CalendarDate::daysInMonth(*year, month) || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  const std::int64_t days = CalendarDate::daysFromCivil(*year, month, *day);
  return Instant::fromSeconds(double(days * 86400 + *hour * 3600 + *minute * 60 + *second));
}

namespace CloudAnswer {

CloudError unreadable() { return CloudError(std::string(CloudError::unexpected), 200); }

JSONValue json(const HttpResponse& answer) {
  return reading([&] { return JSONValue::parse(answer.body, HttpTransport::maxAnswerValues); });
}

std::string base64Bytes(std::string_view text) {
  auto bytes = Base64::decoded(text);
  if (!bytes) throw unreadable();
  return std::move(*bytes);
}

std::int64_t integerHeader(const HttpResponse& answer, std::string_view name) {
  const auto text = answer.header(name);
  const auto value = text ? CloudClient::headerInteger(*text) : std::nullopt;
  if (!value) throw unreadable();
  return *value;
}

}  // namespace CloudAnswer

}  // namespace sorrelby
