#include <gtest/gtest.h>

#include "core/cloud/AccountBodies.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace account_bodies_test {

template <class T>
T read(const char* text) {
  return decodeAs<T>(JSONValue::parse(text));
}

TEST(AccountBodies, DeviceRegistrationWritesItsRegionOnlyWhenPresent) {
  EXPECT_EQ(toJSON(DeviceRegistration{"d", "Desk", "linux", std::nullopt}).canonical(),
            R"({"id":"d","name":"Desk","platform":"linux"})");
  EXPECT_EQ(toJSON(DeviceRegistration{"d", "Desk", "linux", "DE"}).asObject().size(), 4u);
}

TEST(AccountBodies, OptionalKeysMayBeMissingOrNullRequiredOnesMayNot) {
  const auto s = read<Session>(
      R"({"token":"t","account":{"email":"a","lang":"fr","deletionScheduledAt":"2026-05-01"},)"
      R"("device":{"id":"d","name":"n","platform":"linux","region":null},"future":{"x":1}})");
  EXPECT_EQ(s.device.region, std::nullopt);
  EXPECT_EQ(s.account.deletionScheduledAt, "2026-05-01");
  EXPECT_THROW(read<Session>(R"({"token":"t","account":{"email":"a","lang":"fr"},"device":{"id":"d","platform":"p"}})"),
               DecodingError);
  EXPECT_EQ(read<Account>(R"({"email":"a","lang":"fr","deletionScheduledAt":null})"), (Account{"a", "fr", std::nullopt}));
  EXPECT_THROW(read<Account>(R"({"email":"a"})"), DecodingError);
  EXPECT_THROW(read<Account>(R"({"email":"a","lang":null})"), DecodingError);
  EXPECT_THROW(read<SignupVerification>(R"({"account":1})"), DecodingError);
  EXPECT_EQ(read<SignupVerification>(R"({"account":true})"), (SignupVerification{true, std::nullopt}));
}

TEST(AccountBodies, AccountDeviceRoundTripsAsAStorageFormat) {
  const char* text = R"({"createdAt":"2025-01-01","current":true,"id":"d","name":"Desk","platform":"linux"})";
  const auto device = read<AccountDevice>(text);
  EXPECT_EQ(device.lastSyncAt, std::nullopt);
  EXPECT_EQ(toJSON(device).canonical(), text);
  const AccountDevice synced{"d", "Desk", "linux", "2025-01-01", "2025-03-04T05:06:07Z", false};
  EXPECT_EQ(decodeAs<AccountDevice>(toJSON(synced)), synced);
  EXPECT_THROW(read<AccountDevice>(R"({"createdAt":"c","current":1,"id":"d","name":"n","platform":"p"})"),
               DecodingError);
}

TEST(AccountBodies, PresenceReportWritesEveryField) {
  EXPECT_EQ(toJSON(PresenceReport{"c", "linux", "1.0", false}).canonical(),
            R"({"counter":"c","fresh":false,"platform":"linux","version":"1.0"})");
  EXPECT_EQ(toJSON(AccountDeletion{"scheduled", "t"}).canonical(), R"({"effectiveAt":"t","status":"scheduled"})");
}

}  // namespace account_bodies_test
}  // namespace sorrelby
