#include "core/notifications/PlannerValues.h"

#include "core/engine/RawText.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby::NotificationPlanner {
namespace {

// A day-before reminder may fire at any minute outside the quiet hours (08:00 to 20:59).
constexpr EngineConfig::MinuteRange dayBeforeRange{.lowerBound = EngineConfig::quietHours.end,
                                                  .upperBound = EngineConfig::quietHours.start - 1};

bool readsWithin(std::string_view text, EngineConfig::MinuteRange range) {
  const auto minutes = LocalDateTime::minutesOf(text);
  return minutes && range.contains(*minutes);
}

bool within(const std::optional<std::int64_t>& value, std::int64_t lowest, std::int64_t highest) {
  return value && *value >= lowest && *value <= highest;
}

}  // namespace

std::string_view rawText(Tone tone) noexcept {
  switch (tone) {
    case Tone::gentle: return "gentle";
    case Tone::soon: return "soon";
    case Tone::overdue: return "overdue";
  }
  return "gentle";
}

std::optional<Tone> toneFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Tone::gentle, Tone::soon, Tone::overdue});
}

std::string_view rawText(Digest::Frequency frequency) noexcept {
  switch (frequency) {
    case Digest::Frequency::weekly: return "weekly";
    case Digest::Frequency::monthly: return "monthly";
    case Digest::Frequency::off: return "off";
  }
  return "off";
}

std::optional<Digest::Frequency> frequencyFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Digest::Frequency::weekly, Digest::Frequency::monthly, Digest::Frequency::off});
}

std::string_view rawText(Kind kind) noexcept {
  switch (kind) {
    case Kind::reminder: return "reminder";
    case Kind::needsInput: return "needs_input";
    case Kind::appointment: return "appointment";
    case Kind::presumedDone: return "presumed_done";
    case Kind::digest: return "digest";
    case Kind::sentinel: return "sentinel";
  }
  return "reminder";
}

std::optional<Kind> kindFromRawText(std::string_view text) {
  return detail::caseWithRawText(
      text, {Kind::reminder, Kind::needsInput, Kind::appointment, Kind::presumedDone, Kind::digest, Kind::sentinel});
}

const Digest& Digest::defaults() {
  static const Digest value{};
  return value;
}

const AppointmentReminders& AppointmentReminders::defaults() {
  static const AppointmentReminders value{};
  return value;
}

const Settings& Settings::defaults() {
  static const Settings value{};
  return value;
}

const Limits& Limits::defaults() {
  static const Limits value{};
  return value;
}

Settings Settings::validate(Settings settings) {
  if (!readsWithin(settings.reminderTime, EngineConfig::reminderTimeRange)) {
    throw CoreError::invalidSetting("reminderTime " + settings.reminderTime);
  }
  if (const auto& dayBefore = settings.appointmentReminders.dayBefore;
      dayBefore && !readsWithin(*dayBefore, dayBeforeRange)) {
    throw CoreError::invalidSetting("dayBefore " + *dayBefore);
  }
  switch (settings.digest.frequency) {
    case Digest::Frequency::weekly:
      if (!within(settings.digest.weekday, 1, 7)) throw CoreError::invalidSetting("digest weekday");
      break;
    case Digest::Frequency::monthly:
      if (!within(settings.digest.monthday, 1, 28)) throw CoreError::invalidSetting("digest monthday");
      break;
    case Digest::Frequency::off: break;
  }
  return settings;
}

// ---- JSON ----

JSONValue toJSON(Tone tone) { return JSONValue(rawText(tone)); }
void fromJSON(const JSONValue& json, Tone& out) { out = detail::decodeRawText(json, &toneFromRawText, "tone"); }

JSONValue toJSON(Digest::Frequency frequency) { return JSONValue(rawText(frequency)); }
void fromJSON(const JSONValue& json, Digest::Frequency& out) {
  out = detail::decodeRawText(json, &frequencyFromRawText, "digest frequency");
}

JSONValue toJSON(Kind kind) { return JSONValue(rawText(kind)); }
void fromJSON(const JSONValue& json, Kind& out) {
  out = detail::decodeRawText(json, &kindFromRawText, "notification kind");
}

JSONValue toJSON(const Step& step) {
  JSONObject o;
  put(o, "date", step.date);
  put(o, "tone", step.tone);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Step& out) {
  const JSONObject& o = json.asObject();
  out = Step{.date = required<CalendarDate>(o, "date"), .tone = required<Tone>(o, "tone")};
}

JSONValue toJSON(const Thing& thing) {
  JSONObject o;
  put(o, "id", thing.id);
  put(o, "title", thing.title);
  put(o, "profileId", thing.profileId);
  put(o, "mode", thing.mode);
  put(o, "status", thing.status);
  put(o, "bookFrom", thing.bookFrom);
  put(o, "momentEnd", thing.momentEnd);
  put(o, "seasonal", thing.seasonal);
  put(o, "snoozedUntil", thing.snoozedUntil);
  put(o, "appointmentDate", thing.appointmentDate);
  put(o, "appointmentTime", thing.appointmentTime);
  put(o, "presumedDoneOn", thing.presumedDoneOn);
  put(o, "told", thing.told);
  put(o, "needsInputSince", thing.needsInputSince);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Thing& out) {
  const JSONObject& o = json.asObject();
  Thing thing;
  thing.id = required<std::string>(o, "id");
  thing.title = required<std::string>(o, "title");
  thing.profileId = optional<std::string>(o, "profileId").value_or(std::string(selfProfileId));
  thing.mode = optional<Mode>(o, "mode").value_or(Mode::appointment);
  thing.status = required<Status>(o, "status");
  thing.bookFrom = optional<CalendarDate>(o, "bookFrom");
  thing.momentEnd = optional<CalendarDate>(o, "momentEnd");
  thing.seasonal = optional<bool>(o, "seasonal").value_or(false);
  thing.snoozedUntil = optional<CalendarDate>(o, "snoozedUntil");
  thing.appointmentDate = optional<CalendarDate>(o, "appointmentDate");
  thing.appointmentTime = optional<std::string>(o, "appointmentTime");
  thing.presumedDoneOn = optional<CalendarDate>(o, "presumedDoneOn");
  thing.told = optional<bool>(o, "told").value_or(false);
  thing.needsInputSince = optional<CalendarDate>(o, "needsInputSince");
  out = std::move(thing);
}

JSONValue toJSON(const Profile& profile) {
  JSONObject o;
  put(o, "id", profile.id);
  put(o, "notifyMode", profile.notifyMode);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Profile& out) {
  const JSONObject& o = json.asObject();
  out = Profile{.id = required<std::string>(o, "id"), .notifyMode = required<NotifyMode>(o, "notifyMode")};
}

JSONValue toJSON(const Digest& digest) {
  JSONObject o;
  put(o, "frequency", digest.frequency);
  put(o, "weekday", digest.weekday);
  put(o, "monthday", digest.monthday);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Digest& out) {
  const JSONObject& o = json.asObject();
  out = Digest{.frequency = required<Digest::Frequency>(o, "frequency"),
               .weekday = optional<std::int64_t>(o, "weekday"),
               .monthday = optional<std::int64_t>(o, "monthday")};
}

JSONValue toJSON(const AppointmentReminders& reminders) {
  JSONObject o;
  put(o, "dayBefore", reminders.dayBefore);
  put(o, "weekBefore", reminders.weekBefore);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, AppointmentReminders& out) {
  const JSONObject& o = json.asObject();
  out = AppointmentReminders{.dayBefore = optional<std::string>(o, "dayBefore"),
                             .weekBefore = required<bool>(o, "weekBefore")};
}

JSONValue toJSON(const Settings& settings) {
  JSONObject o;
  put(o, "reminderTime", settings.reminderTime);
  put(o, "digest", settings.digest);
  put(o, "appointmentReminders", settings.appointmentReminders);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Settings& out) {
  const JSONObject& o = json.asObject();
  const Settings& defaults = Settings::defaults();
  out = Settings{
      .reminderTime = optional<std::string>(o, "reminderTime").value_or(defaults.reminderTime),
      .digest = optional<Digest>(o, "digest").value_or(defaults.digest),
      .appointmentReminders =
          optional<AppointmentReminders>(o, "appointmentReminders").value_or(defaults.appointmentReminders)};
}

JSONValue toJSON(const Limits& limits) {
  JSONObject o;
  put(o, "maxPerDay", limits.maxPerDay);
  put(o, "maxPending", limits.maxPending);
  put(o, "reservedAppointments", limits.reservedAppointments);
  put(o, "horizonDays", limits.horizonDays);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Limits& out) {
  const JSONObject& o = json.asObject();
  const Limits& defaults = Limits::defaults();
  out = Limits{
      .maxPerDay = optional<std::int64_t>(o, "maxPerDay").value_or(defaults.maxPerDay),
      .maxPending = optional<std::int64_t>(o, "maxPending").value_or(defaults.maxPending),
      .reservedAppointments = optional<std::int64_t>(o, "reservedAppointments").value_or(defaults.reservedAppointments),
      .horizonDays = optional<std::int64_t>(o, "horizonDays").value_or(defaults.horizonDays)};
}

JSONValue toJSON(const Input& input) {
  JSONObject o;
  put(o, "now", input.now);
  put(o, "things", input.things);
  put(o, "profiles", input.profiles);
  put(o, "settings", input.settings);
  put(o, "limits", input.limits);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Input& out) {
  const JSONObject& o = json.asObject();
  out = Input{.now = required<LocalDateTime>(o, "now"),
              .things = optional<std::vector<Thing>>(o, "things").value_or(std::vector<Thing>{}),
              .profiles = optional<std::vector<Profile>>(o, "profiles").value_or(std::vector<Profile>{}),
              .settings = optional<Settings>(o, "settings").value_or(Settings::defaults()),
              .limits = optional<Limits>(o, "limits").value_or(Limits::defaults())};
}

JSONValue toJSON(const Message& message) {
  JSONObject o;
  put(o, "key", message.key);
  put(o, "params", message.params);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Message& out) {
  const JSONObject& o = json.asObject();
  out = Message{.key = required<std::string>(o, "key"),
                .params = required<std::map<std::string, std::string>>(o, "params")};
}

JSONValue toJSON(const Request& request) {
  JSONObject o;
  put(o, "key", request.key);
  put(o, "fireAt", request.fireAt);
  put(o, "kind", request.kind);
  put(o, "profileId", request.profileId);
  put(o, "trackerIds", request.trackerIds);
  put(o, "message", request.message);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Request& out) {
  const JSONObject& o = json.asObject();
  out = Request{.key = required<std::string>(o, "key"),
                .fireAt = required<LocalDateTime>(o, "fireAt"),
                .kind = required<Kind>(o, "kind"),
                .profileId = optional<std::string>(o, "profileId"),
                .trackerIds = required<std::vector<std::string>>(o, "trackerIds"),
                .message = required<Message>(o, "message")};
}

JSONValue toJSON(const Plan& plan) {
  JSONObject o;
  put(o, "requests", plan.requests);
  put(o, "truncated", plan.truncated);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Plan& out) {
  const JSONObject& o = json.asObject();
  out = Plan{.requests = required<std::vector<Request>>(o, "requests"), .truncated = required<bool>(o, "truncated")};
}

}  // namespace sorrelby::NotificationPlanner
