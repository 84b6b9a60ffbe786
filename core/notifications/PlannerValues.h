#pragma once
// The values that cross the notification planner's boundary: the things to remind
// about, the people's notify modes, the reminder settings and the caps going in;
// the dated plan of requests coming out. Every value has a JSON form.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/EngineConfig.h"
#include "core/engine/EngineInput.h"
#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/state/NotifyMode.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {
class JSONValue;
}

namespace sorrelby::NotificationPlanner {

// The profile id of the user themself: the owner of a thing that has no contact and no group.
inline constexpr std::string_view selfProfileId = "me";

// How pressing one reminder is.
enum class Tone { gentle, soon, overdue };

std::string_view rawText(Tone tone) noexcept;
std::optional<Tone> toneFromRawText(std::string_view text);

// One reminder step of a thing.
struct Step {
  CalendarDate date{};
  Tone tone = Tone::gentle;

  friend bool operator==(const Step&, const Step&) = default;
};

// One thing as the planner sees it.
struct Thing {
  // The tracker id.
  std::string id{};
  std::string title{};
  // A contact id, a group id, or selfProfileId.
  std::string profileId{selfProfileId};
  Mode mode = Mode::appointment;
  Status status = Status::scheduled;
  // The current window: reminders start on bookFrom (unless snoozed) and are toned against momentEnd.
  std::optional<CalendarDate> bookFrom{};
  std::optional<CalendarDate> momentEnd{};
  // A seasonal thing is not reminded of after momentEnd.
  bool seasonal = false;
  // Present only while snoozed: the day from which reminders resume.
  std::optional<CalendarDate> snoozedUntil{};
  // Present only while booked.
  std::optional<CalendarDate> appointmentDate{};
  // "HH:MM", absent when the appointment has no time.
  std::optional<std::string> appointmentTime{};
  // Present only when the engine presumes the thing done.
  std::optional<CalendarDate> presumedDoneOn{};
  // The current appointment occurrence was already told as presumed done: no presumed-done request.
  bool told = false;
  // Present only while the thing waits for the user's answer.
  std::optional<CalendarDate> needsInputSince{};

  // The thing of a tracker with its current cycle, its occurrences and the ids of the
  // occurrences already told as presumed done. Never fails.
  static Thing forTracker(const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence> occurrences,
                          const std::set<std::string>& told);
  // The same over occurrences read in place (the state's index), none copied.
  static Thing forTracker(const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence* const> occurrences,
                          const std::set<std::string>& told);
  // forTracker of the input's tracker with Engine::computeCycle of the input; throws that
  // computation's EngineError unchanged.
  static Thing forInput(const EngineInput& input, const std::set<std::string>& told);

  friend bool operator==(const Thing&, const Thing&) = default;
};

// One person's or group's notify mode. A thing whose profile has none is notified as individual.
struct Profile {
  std::string id{};
  NotifyMode notifyMode = NotifyMode::individual;

  friend bool operator==(const Profile&, const Profile&) = default;
};

// The digest setting. A value made with no arguments is the default: weekly on Mondays.
struct Digest {
  enum class Frequency { weekly, monthly, off };

  Frequency frequency = Frequency::weekly;
  // For a weekly digest: 1 = Monday ... 7 = Sunday.
  std::optional<std::int64_t> weekday = 1;
  // For a monthly digest: 1 ... 28.
  std::optional<std::int64_t> monthday{};

  static const Digest& defaults();

  friend bool operator==(const Digest&, const Digest&) = default;
};

std::string_view rawText(Digest::Frequency frequency) noexcept;
std::optional<Digest::Frequency> frequencyFromRawText(std::string_view text);

// The appointment reminder setting. A value made with no arguments is the default.
struct AppointmentReminders {
  // "HH:MM" on the day before an appointment; absent turns that reminder off.
  std::optional<std::string> dayBefore{std::string(EngineConfig::defaultAppointmentDayBefore)};
  // Also remind seven days before, at the reminder time.
  bool weekBefore = false;

  static const AppointmentReminders& defaults();

  friend bool operator==(const AppointmentReminders&, const AppointmentReminders&) = default;
};

// The user's reminder settings. A value made with no arguments is the default.
struct Settings {
  // "HH:MM" at which reminders, waiting-for-answer, presumed-done, week-before and digest requests fire.
  std::string reminderTime{EngineConfig::defaultReminderTime};
  Digest digest{};
  AppointmentReminders appointmentReminders{};

  // Built once, on first use.
  static const Settings& defaults();
  // The settings unchanged when they are valid; else throws CoreError::invalidSetting naming
  // the first bad value: "reminderTime <text>", "dayBefore <text>", "digest weekday" or
  // "digest monthday".
  static Settings validate(Settings settings);

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The planner's caps. Non-negative by contract; the planner counts a negative one as 0.
struct Limits {
  // Reminder and waiting-for-answer requests on one day; a day with more gets one overall request.
  std::int64_t maxPerDay = EngineConfig::maxNotificationsPerDay;
  // Requests in a plan, the sentinel included.
  std::int64_t maxPending = EngineConfig::maxPendingNotifications;
  // The earliest this-many appointment requests keep their place when a plan is cut.
  std::int64_t reservedAppointments = EngineConfig::reservedAppointmentNotifications;
  // The plan reaches through the day now.date + horizonDays.
  std::int64_t horizonDays = EngineConfig::notificationHorizonDays;

  static const Limits& defaults();

  friend bool operator==(const Limits&, const Limits&) = default;
};

struct Input {
  // Nothing at or before this moment is planned.
  LocalDateTime now{};
  // In any order.
  std::vector<Thing> things{};
  // When two share an id, the first counts.
  std::vector<Profile> profiles{};
  Settings settings{};
  Limits limits{};

  friend bool operator==(const Input&, const Input&) = default;
};

// The kind of a planned notification; its raw text is stored with the system notification.
enum class Kind { reminder, needsInput, appointment, presumedDone, digest, sentinel };

// Snake case: "reminder", "needs_input", "appointment", "presumed_done", "digest", "sentinel".
std::string_view rawText(Kind kind) noexcept;
std::optional<Kind> kindFromRawText(std::string_view text);

// What a notification says: a text key and named parameters ("title", "date", "time", "count").
struct Message {
  std::string key{};
  std::map<std::string, std::string> params{};

  friend bool operator==(const Message&, const Message&) = default;
};

// One planned notification; its key is unique within a plan and identifies it to the system.
struct Request {
  std::string key{};
  LocalDateTime fireAt{};
  Kind kind = Kind::reminder;
  // Absent for overall, digest and sentinel requests.
  std::optional<std::string> profileId{};
  // Empty for the sentinel.
  std::vector<std::string> trackerIds{};
  Message message{};

  friend bool operator==(const Request&, const Request&) = default;
};

struct Plan {
  // Ordered by fireAt, then by key.
  std::vector<Request> requests{};
  // More requests were planned than maxPending allowed, and the plan was cut.
  bool truncated = false;

  friend bool operator==(const Plan&, const Plan&) = default;
};

// JSON forms: objects keyed by the field names, enumerations as their raw texts, absent
// optionals left out. Reading tolerates these missing keys and fails on any other
// (DecodingError, or the day readers' CoreError):
//   Thing: "profileId" (selfProfileId), "mode" (appointment), "seasonal" and "told" (false),
//          every optional day or time;
//   Settings: each key, as in its defaults;   Digest: "weekday", "monthday";
//   AppointmentReminders: "dayBefore";        Limits: each key, as in its defaults;
//   Input: "things", "profiles" (empty), "settings", "limits" (defaults);
//   Request: "profileId".
JSONValue toJSON(Tone tone);
void fromJSON(const JSONValue& json, Tone& out);
JSONValue toJSON(const Step& step);
void fromJSON(const JSONValue& json, Step& out);
JSONValue toJSON(const Thing& thing);
void fromJSON(const JSONValue& json, Thing& out);
JSONValue toJSON(const Profile& profile);
void fromJSON(const JSONValue& json, Profile& out);
JSONValue toJSON(Digest::Frequency frequency);
void fromJSON(const JSONValue& json, Digest::Frequency& out);
JSONValue toJSON(const Digest& digest);
void fromJSON(const JSONValue& json, Digest& out);
JSONValue toJSON(const AppointmentReminders& reminders);
void fromJSON(const JSONValue& json, AppointmentReminders& out);
JSONValue toJSON(const Settings& settings);
void fromJSON(const JSONValue& json, Settings& out);
JSONValue toJSON(const Limits& limits);
void fromJSON(const JSONValue& json, Limits& out);
JSONValue toJSON(const Input& input);
void fromJSON(const JSONValue& json, Input& out);
JSONValue toJSON(Kind kind);
void fromJSON(const JSONValue& json, Kind& out);
JSONValue toJSON(const Message& message);
void fromJSON(const JSONValue& json, Message& out);
JSONValue toJSON(const Request& request);
void fromJSON(const JSONValue& json, Request& out);
JSONValue toJSON(const Plan& plan);
void fromJSON(const JSONValue& json, Plan& out);

}  // namespace sorrelby::NotificationPlanner

// The enumerations are hashed by their raw texts.
template <>
struct std::hash<sorrelby::NotificationPlanner::Tone> {
  std::size_t operator()(sorrelby::NotificationPlanner::Tone tone) const noexcept {
    return std::hash<std::string_view>{}(sorrelby::NotificationPlanner::rawText(tone));
  }
};
template <>
struct std::hash<sorrelby::NotificationPlanner::Digest::Frequency> {
  std::size_t operator()(sorrelby::NotificationPlanner::Digest::Frequency frequency) const noexcept {
    return std::hash<std::string_view>{}(sorrelby::NotificationPlanner::rawText(frequency));
  }
};
template <>
struct std::hash<sorrelby::NotificationPlanner::Kind> {
  std::size_t operator()(sorrelby::NotificationPlanner::Kind kind) const noexcept {
    return std::hash<std::string_view>{}(sorrelby::NotificationPlanner::rawText(kind));
  }
};
