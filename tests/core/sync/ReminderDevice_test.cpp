#include "core/sync/ReminderDevice.h"

#include <gtest/gtest.h>

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby::ReminderDevice {
namespace reminder_device_test {

Member member(std::string id, std::string platform, std::string createdAt) {
  return Member{std::move(id), std::move(platform), std::move(createdAt)};
}

TEST(ReminderDevice, Sender) {
  const Member mac = member("mac-1", "macos", "2023-01-05T10:00:00.000Z");
  const Member linux = member("pc-2", "linux", "2022-06-01T10:00:00.000Z");
  const Member iphone = member("ph-3", "ios", "2024-03-01T10:00:00.000Z");
  const Member android = member("ph-4", "android", "2023-11-20T10:00:00.000Z");
  const struct {
    const char* name;
    std::optional<std::string> chosen;
    std::optional<std::vector<Member>> devices;
    std::string expected;
  } cases[] = {
      {"no device list", "ph-3", std::nullopt, "me"},
      {"an empty list", "ph-3", std::vector<Member>{}, "me"},
      {"a chosen desktop among phones", "mac-1", std::vector<Member>{iphone, mac, android}, "mac-1"},
      {"a chosen device no longer listed", "gone", std::vector<Member>{mac, iphone, android}, "ph-4"},
      {"no choice: the phone that joined first", std::nullopt, std::vector<Member>{iphone, linux, android}, "ph-4"},
      {"equal join dates: the smaller id", std::nullopt,
       std::vector<Member>{member("b", "ios", "2024-01-01"), member("a", "android", "2024-01-01")}, "a"},
      {"\"iOS\" is no phone", std::nullopt,
       std::vector<Member>{member("x", "iOS", "2020-01-01"), member("y", "Android", "2021-01-01"), mac}, "x"},
      {"only desktops, this device absent", std::nullopt, std::vector<Member>{mac, linux}, "pc-2"},
      {"an empty choice matches no device", "", std::vector<Member>{linux, iphone}, "ph-3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sender(c.chosen, c.devices, "me"), c.expected) << c.name;
    if (c.devices && !c.chosen) {  // the rule does not depend on the order of the list
      std::vector<Member> reversed(c.devices->rbegin(), c.devices->rend());
      EXPECT_EQ(sender(c.chosen, reversed, "me"), c.expected) << c.name << ", reversed";
    }
  }
}

TEST(ReminderDevice, MemberJSON) {
  const Member phone = member("ph-3", "ios", "2024-03-01T10:00:00.000Z");
  EXPECT_EQ(toJSON(phone).canonical(), R"({"createdAt":"2024-03-01T10:00:00.000Z","id":"ph-3","platform":"ios"})");
  // The account's device records carry more members.
  EXPECT_EQ(decodeAs<Member>(JSONValue::parse(
                R"({"id":"ph-3","name":"Phone","platform":"ios","createdAt":"2024-03-01T10:00:00.000Z","current":false})")),
            phone);
  for (const char* text : {R"({"id":"a","platform":"ios"})", R"({"id":"a","platform":"ios","createdAt":null})",
                           R"({"id":1,"platform":"ios","createdAt":"x"})"}) {
    EXPECT_THROW(decodeAs<Member>(JSONValue::parse(text)), DecodingError) << text;
  }
}

}  // namespace reminder_device_test
}  // namespace sorrelby::ReminderDevice
