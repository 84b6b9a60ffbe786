#pragma once
// The bodies of the sign-in, sign-up, account, device and presence endpoints.
// Keys are the field names; an absent optional field is left out when written and
// read as absent when missing or null; a missing or null required key, or a value
// of another JSON type, fails the reading; unknown keys are ignored. Times travel
// as the service's text and are kept as such.

#include <optional>
#include <string>

namespace sorrelby {

class JSONValue;

// This device as the service registers it: sent inside the sign-in, link and
// sign-up requests, received inside a Session. Its fields may change.
struct DeviceRegistration {
  std::string id;
  std::string name;
  // The platform's name; this program sends "linux".
  std::string platform;
  // The two-letter region; left out when absent.
  std::optional<std::string> region;

  friend bool operator==(const DeviceRegistration&, const DeviceRegistration&) = default;
};
JSONValue toJSON(const DeviceRegistration& device);
void fromJSON(const JSONValue& json, DeviceRegistration& out);

// The signed-in account.
struct Account {
  std::string email;
  std::string lang;
  // When a requested deletion takes effect; absent when none is scheduled.
  std::optional<std::string> deletionScheduledAt;

  friend bool operator==(const Account&, const Account&) = default;
};
void fromJSON(const JSONValue& json, Account& out);

// The answer of sign-in, link and the last sign-up step.
struct Session {
  // The bearer token the client presents from then on.
  std::string token;
  Account account;
  DeviceRegistration device;

  friend bool operator==(const Session&, const Session&) = default;
};
void fromJSON(const JSONValue& json, Session& out);

// The answer of the account deletion request.
struct AccountDeletion {
  std::string status;
  std::string effectiveAt;

  friend bool operator==(const AccountDeletion&, const AccountDeletion&) = default;
};
JSONValue toJSON(const AccountDeletion& deletion);
void fromJSON(const JSONValue& json, AccountDeletion& out);

// The daily presence report; every field is always written.
struct PresenceReport {
  // The installation's presence counter, a lower-case UUID text.
  std::string counter;
  std::string platform;
  // The application's short version text.
  std::string version;
  // True when the reporter had no counter before this report.
  bool fresh = false;

  friend bool operator==(const PresenceReport&, const PresenceReport&) = default;
};
JSONValue toJSON(const PresenceReport& report);

// The answer of the sign-up verification step.
struct SignupVerification {
  // True when an account already exists for the address.
  bool account = false;
  // The reference the last sign-up step sends back.
  std::optional<std::string> signup;

  friend bool operator==(const SignupVerification&, const SignupVerification&) = default;
};
void fromJSON(const JSONValue& json, SignupVerification& out);

// One device of the account. Also kept in the sync driver's saved state, so its
// keys are a storage format.
struct AccountDevice {
  std::string id;
  std::string name;
  std::string platform;
  std::string createdAt;
  // Left out when absent.
  std::optional<std::string> lastSyncAt;
  // Set by the service on the entry of the device that asked for the list.
  bool current = false;

  friend bool operator==(const AccountDevice&, const AccountDevice&) = default;
};
JSONValue toJSON(const AccountDevice& device);
void fromJSON(const JSONValue& json, AccountDevice& out);

}  // namespace sorrelby
