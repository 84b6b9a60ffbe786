#pragma once
// Which one device of a backup account posts the reminders, so that the user is
// reminded once, not on every device. The user's pick is a synced setting; without
// a pick (or when the picked device left the account) the oldest phone of the
// account posts them, else the oldest device. Pure: no clock, no state, no platform.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {
class JSONValue;
}

namespace sorrelby::ReminderDevice {

// One device of the account, as far as the choice needs it.
struct Member {
  // The id under which the device is registered with the backup service.
  std::string id;
  // The platform word the device reported: "ios", "android", "linux", ...
  std::string platform;
  // When the device joined the account, as the service wrote it; compared as text.
  std::string createdAt;

  friend bool operator==(const Member&, const Member&) = default;
};

// {"id", "platform", "createdAt"}, all required texts; other members are ignored
// (the account's device records carry more).
JSONValue toJSON(const Member& member);
void fromJSON(const JSONValue& json, Member& out);

// The synced setting that holds the chosen device's id as plain text.
inline constexpr std::string_view settingKey = "reminders.device";

// The platform words of phones, matched exactly (case counts). A constant built by
// the compiler, so any thread may read it at any time.
inline constexpr std::array<std::string_view, 2> phonePlatforms = {"android", "ios"};

inline bool isPhone(std::string_view platform) {
  return std::ranges::find(phonePlatforms, platform) != phonePlatforms.end();
}

// a before b: the earlier createdAt, then the smaller id. Texts are ordered by their
// scalars after canonical composition (byte order for ASCII), so ISO-8601 stamps of
// one form order by time.
bool memberOrder(const Member& a, const Member& b);

// The id of the device that posts reminders (ReminderDevice.choose):
// - no device list, or an empty one: `thisDevice`;
// - `chosen` names a listed device (canonically equal id): `chosen`, whatever its platform;
// - otherwise the first phone in member order, else the first member in member order.
// The result may be another device than this one, and does not depend on the order
// of `devices`. Never fails.
std::string sender(const std::optional<std::string>& chosen, const std::optional<std::vector<Member>>& devices,
                   const std::string& thisDevice);

}  // namespace sorrelby::ReminderDevice
