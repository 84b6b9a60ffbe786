#pragma once
// A self-signed certificate for 127.0.0.1 with its private key, made in memory
// with libcrypto: no key file lies in the repository. A test server presents it;
// the test's client trusts its certificate as an extra authority.

#include <string>

namespace sorrelby::testing {

struct TestCertificate {
  std::string certificatePEM;
  std::string privateKeyPEM;

  // A new key and certificate (P-256, valid from an hour ago for two days).
  static TestCertificate make();
  // One made on first use and kept for the process.
  static const TestCertificate& loopback();
};

}  // namespace sorrelby::testing
