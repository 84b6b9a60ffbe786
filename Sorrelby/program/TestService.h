#pragma once
// The end-to-end tests' backup service, off unless the program is started with the
// test-only launch argument "--test-service=<host>:<port>", where the host is this
// machine's loopback (127.0.0.1, [::1] or localhost), and, for the service's own
// certificate authority, "--test-service-certificate=<PEM file>". The address takes
// the place of the `api` host of "domains.json"; the certificate is trusted besides
// the system's own, and verification stays on. Neither argument is seen by the links,
// the settings or the single-instance handover (TestHook::withoutTestArguments).

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace sorrelby {

struct TestService {
  // "127.0.0.1:8443", "[::1]:8443" or "localhost:8443": rebuilt from the host and port
  // as read, so that what reaches the network is the loopback address that was checked.
  std::string apiHost;
  // The certificate authority's PEM text.
  std::optional<std::string> certificatePEM;

  // The service the arguments name; none without "--test-service=". Throws
  // std::invalid_argument when the address is no loopback host and port or the
  // certificate file cannot be read.
  static std::optional<TestService> from(const QStringList& arguments);
  // Whether `argument` is one of the two.
  static bool isArgument(const QString& argument);
};

}  // namespace sorrelby
