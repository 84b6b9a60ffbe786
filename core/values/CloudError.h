#pragma once
// The one coded error of the backup service's client and of the journal layer
// above it: a stable snake_case code, the HTTP status of the answer that failed
// (0 when there was none), and the delay the service asked for, when it did.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace sorrelby {

class CloudError : public std::exception {
 public:
  // No HTTP answer came back (no connection, timeout, TLS failure, cancellation).
  static constexpr std::string_view network = "network";
  // An answer that cannot be read, or a failure of another kind in its place.
  static constexpr std::string_view unexpected = "unexpected";

  CloudError(std::string code, std::int64_t status, std::optional<std::int64_t> retryAfter = std::nullopt);

  const std::string& code() const noexcept { return code_; }
  std::int64_t status() const noexcept { return status_; }
  // Seconds to wait before trying again; an absent delay is not 0.
  const std::optional<std::int64_t>& retryAfter() const noexcept { return retryAfter_; }

  // "rate_limited (429, retry after 30 s)"; for logs and test output only.
  const char* what() const noexcept override { return what_.c_str(); }

  friend bool operator==(const CloudError& a, const CloudError& b) noexcept {
    return a.code_ == b.code_ && a.status_ == b.status_ && a.retryAfter_ == b.retryAfter_;
  }

 private:
  std::string code_;
  std::int64_t status_;
  std::optional<std::int64_t> retryAfter_;
  std::string what_;
};

}  // namespace sorrelby
