#include "Sorrelby/resources/DemoData.h"

#include <map>
#include <optional>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/values/DataText.h"
#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

// One event of "agenda", its times still texts.
struct EventFixture {
  DataText::Table title;
  std::int64_t weekday = 0;
  std::string start;
  std::string end;
};

EventFixture eventFixture(const JSONValue& json) {
  const JSONObject& object = json.asObject();
  return EventFixture{required<DataText::Table>(object, "title"), required<std::int64_t>(object, "weekday"),
                      required<std::string>(object, "start"), required<std::string>(object, "end")};
}

// The fixtures read only to check the file's form: each throws where the form breaks.
void checkOccurrenceFixture(const JSONValue& json) {
  const JSONObject& object = json.asObject();
  optional<Outcome>(object, "outcome");
  for (const char* day : {"completedOn", "dueDate", "bookedOn", "appointmentDate", "snoozedUntil"}) {
    optional<std::int64_t>(object, day);
  }
  optional<std::string>(object, "appointmentTime");
  optional<std::string>(object, "appointmentPlace");
}

void checkTrackerFixture(const JSONValue& json) {
  const JSONObject& object = json.asObject();
  required<std::string>(object, "id");
  optional<bool>(object, "custom");
  required<DataText::Table>(object, "title");
  required<std::string>(object, "category");
  optional<std::string>(object, "contactId");
  required<std::int64_t>(object, "startDate");
  optional<std::int64_t>(object, "leadTimeDays");
  required<Rule>(object, "rule");
  if (const auto occurrences = optional<std::vector<JSONValue>>(object, "occurrences")) {
    for (const auto& occurrence : *occurrences) checkOccurrenceFixture(occurrence);
  }
}

void checkContactFixture(const JSONValue& json) {
  const JSONObject& object = json.asObject();
  required<std::string>(object, "id");
  optional<std::vector<std::string>>(object, "groups");
  required<DataText::Table>(object, "firstName");
  optional<std::string>(object, "lastName");
  optional<std::string>(object, "location");
}

// The events of a file of the whole form; throws where the form breaks.
std::vector<EventFixture> agendaOf(const JSONValue& json) {
  const JSONObject& object = json.asObject();
  std::vector<EventFixture> events;
  for (const auto& event : required<std::vector<JSONValue>>(object, "agenda")) events.push_back(eventFixture(event));
  for (const auto& tracker : required<std::vector<JSONValue>>(object, "trackers")) checkTrackerFixture(tracker);
  if (const auto contacts = optional<std::vector<JSONValue>>(object, "contacts")) {
    for (const auto& contact : *contacts) checkContactFixture(contact);
  }
  optional<std::map<std::string, std::int64_t>>(object, "anchors");
  return events;
}

}  // namespace

DemoData DemoData::load(const ResourceBundle& bundle) { return load(bundle, resolveAppLanguage()); }

DemoData DemoData::load(const ResourceBundle& bundle, std::string_view language) {
  const auto bytes = bundle.contents("demo", "json");
  if (!bytes) return {};
  std::vector<EventFixture> events;
  try {
    events = agendaOf(JSONValue::parse(*bytes));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return {};
  }
  DemoData data;
  for (const auto& event : events) {
    const auto start = wallTimeFromText(event.start);
    const auto end = wallTimeFromText(event.end);
    if (!start || !end) continue;
    data.weeklyAgenda.push_back(WeeklyEvent{DataText::text(event.title, language, {}, nonBreakingSpacesByLanguage()),
                                            event.weekday, *start, *end});
  }
  return data;
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::WeeklyEvent>::operator()(const sorrelby::WeeklyEvent& event) const noexcept {
  return sorrelby::detail::hashFields(event.title, event.weekday, event.start, event.end);
}
