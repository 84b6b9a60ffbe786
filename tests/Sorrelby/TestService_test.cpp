// The end-to-end tests' service address: only a loopback host and a port, and what is
// handed on is the address as read, never the text given (which a resolver might look
// up by name).

#include "Sorrelby/program/TestService.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace sorrelby {
namespace test_service_test {

std::optional<std::string> apiHostOf(const std::string& address) {
  try {
    const auto service = TestService::from({"sorrelby", QString::fromStdString("--test-service=" + address)});
    return service ? std::optional(service->apiHost) : std::nullopt;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

TEST(TestService, TheAddressIsRebuiltFromTheLoopbackHostAndPortAsRead) {
  struct Case {
    const char* given;
    std::optional<std::string> handedOn;  // none: refused
  };
  const Case cases[] = {
      {"127.0.0.1:8443", "127.0.0.1:8443"},
      {"127.0.0.2:8443", "127.0.0.2:8443"},
      {"[::1]:8443", "[::1]:8443"},
      {"localhost:8443", "localhost:8443"},
      {"LOCALHOST:8443", "localhost:8443"},
      // Odd forms read as loopback: handed on as the literal, never as typed.
      {"127.1:8443", "127.0.0.1:8443"},
      {"0x7f.1:8443", "127.0.0.1:8443"},
      {"2130706433:8443", "127.0.0.1:8443"},
      {"0177.0.0.1:8443", "127.0.0.1:8443"},
      {"127.0b0.1:8443", "127.0.0.1:8443"},
      // Not loopback, or not only a host and a port.
      {"10.0.0.1:8443", std::nullopt},
      {"example.org:8443", std::nullopt},
      {"localhost.example.org:8443", std::nullopt},
      {"127.0.0.1.example.org:8443", std::nullopt},
      {"[::2]:8443", std::nullopt},
      {"127.0.0.1", std::nullopt},
      {"127.0.0.1:0", std::nullopt},
      {"127.0.0.1:8443/path", std::nullopt},
      {"127.0.0.1:8443?q", std::nullopt},
      {"127.0.0.1:8443#f", std::nullopt},
      {"user@127.0.0.1:8443", std::nullopt},
      {"example.org@127.0.0.1:8443", std::nullopt},
      {"127.0.0.1:8443@example.org", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto handedOn = apiHostOf(c.given);
    EXPECT_EQ(handedOn, c.handedOn) << c.given;
  }
  EXPECT_FALSE(TestService::from({"sorrelby", "-screen", "todo"}).has_value());
}

}  // namespace test_service_test
}  // namespace sorrelby
