#include "tests/support/DemoState.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/state/Category.h"
#include "core/state/Contact.h"
#include "core/state/TrackerRecords.h"
#include "core/values/DataText.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby::DemoState {
namespace {

constexpr const char* stamp = "2025-01-01T09:00:00.000Z";
constexpr const char* device = "demo";

template <class T>
void put(StampedTable<T>& table, const std::string& id, T record) {
  table.set(id, Stamped<T>(std::move(record), stamp, device));
}

JSONValue readDemoFile() {
  std::ifstream file(std::string(SORRELBY_SOURCE_DIR) + "/resources/demo.json", std::ios::binary);
  if (!file) throw std::runtime_error("DemoState: resources/demo.json cannot be read");
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return JSONValue::parse(bytes.str());
}

std::optional<CalendarDate> dayAt(const JSONObject& object, std::string_view key, CalendarDate today) {
  const auto offset = optional<std::int64_t>(object, key);
  if (!offset) return std::nullopt;
  return today.adding(*offset);
}

// Things of our own: every status beside those of the file.
struct OwnThing {
  const char* id;
  const char* fr;
  const char* en;
  const char* category;
  Status status;
};

// A language's text of a two-language pair.
std::string pick(std::string_view language, const char* fr, const char* en) { return language == "en" ? en : fr; }

Tracker thing(const std::string& id, std::string title, std::string category, CalendarDate start, Rule rule) {
  Tracker tracker;
  tracker.id = id;
  tracker.title = std::move(title);
  tracker.category = std::move(category);
  tracker.startDate = start;
  tracker.rule = std::move(rule);
  return tracker;
}

Rule rule(Schedule schedule, Mode mode, std::int64_t wait = 0) {
  Rule made;
  made.schedule = std::move(schedule);
  made.mode = mode;
  made.typicalWaitDays = wait;
  return made;
}

void occurrence(GlobalState& state, const std::string& trackerId, const std::string& id, Occurrence value) {
  value.id = id;
  put(state.occurrences, trackerId + "." + id, OccurrenceRecord{trackerId, std::move(value)});
}

Occurrence doneOn(CalendarDate day) {
  Occurrence done;
  done.outcome = Outcome::done;
  done.completedOn = day;
  return done;
}

}  // namespace

GlobalState make(CalendarDate today, std::string_view language) {
  GlobalState state;
  const JSONValue file = readDemoFile();
  const JSONObject& root = file.asObject();
  const auto text = [&](const DataText::Table& table) { return DataText::text(table, language, {}, {}); };

  // The file's things, contacts and anchor days.
  for (const JSONValue& json : required<std::vector<JSONValue>>(root, "trackers")) {
    const JSONObject& object = json.asObject();
    Tracker tracker = thing(required<std::string>(object, "id"), text(required<DataText::Table>(object, "title")),
                            required<std::string>(object, "category"),
                            today.adding(required<std::int64_t>(object, "startDate")), required<Rule>(object, "rule"));
    tracker.contactId = optional<std::string>(object, "contactId");
    tracker.leadTimeDays = optional<std::int64_t>(object, "leadTimeDays");
    int index = 0;
    for (const JSONValue& each : optional<std::vector<JSONValue>>(object, "occurrences").value_or(std::vector<JSONValue>{})) {
      const JSONObject& fields = each.asObject();
      Occurrence cycle;
      cycle.outcome = optional<Outcome>(fields, "outcome");
      cycle.completedOn = dayAt(fields, "completedOn", today);
      cycle.dueDate = dayAt(fields, "dueDate", today);
      cycle.bookedOn = dayAt(fields, "bookedOn", today);
      cycle.appointmentDate = dayAt(fields, "appointmentDate", today);
      cycle.snoozedUntil = dayAt(fields, "snoozedUntil", today);
      cycle.appointmentTime = optional<std::string>(fields, "appointmentTime");
      cycle.appointmentPlace = optional<std::string>(fields, "appointmentPlace");
      occurrence(state, tracker.id, tracker.id + "-" + std::to_string(++index), std::move(cycle));
    }
    const std::string id = tracker.id;
    put(state.trackers, id, std::move(tracker));
  }
  for (const JSONValue& json : optional<std::vector<JSONValue>>(root, "contacts").value_or(std::vector<JSONValue>{})) {
    const JSONObject& object = json.asObject();
    Contact contact;
    contact.id = required<std::string>(object, "id");
    contact.firstName = text(required<DataText::Table>(object, "firstName"));
    contact.lastName = optional<std::string>(object, "lastName");
    contact.location = optional<std::string>(object, "location");
    for (const auto& group : optional<std::vector<std::string>>(object, "groups").value_or(std::vector<std::string>{})) {
      GroupMember member{group, contact.id};
      put(state.groupMembers, member.id(), member);
    }
    const std::string id = contact.id;
    put(state.contacts, id, std::move(contact));
  }
  const auto anchors = optional<std::map<std::string, std::int64_t>>(root, "anchors").value_or(std::map<std::string, std::int64_t>{});
  // An anchor day belongs to each of the file's things whose schedule names its key.
  for (const auto& [id, stamped] : state.trackers) {
    const auto* anchor = stamped.value.rule.schedule.ifAnchor();
    if (!anchor) continue;
    const auto day = anchors.find(anchor->key);
    if (day == anchors.end()) continue;
    put(state.anchors, id + "." + anchor->key, AnchorRecord{id, anchor->key, today.adding(day->second)});
  }

  // Our own, beside them.
  const auto title = [&](const char* fr, const char* en) { return pick(language, fr, en); };
  const auto monthly = [](std::int64_t months) { return Schedule::interval(DateDuration(0, months, 0, 0)); };
  const auto weekly = [](std::int64_t weeks) { return Schedule::interval(DateDuration(0, 0, weeks, 0)); };

  // To do: a monthly task last done 25 days ago.
  put(state.trackers, "demo-plants",
      thing("demo-plants", title("Engrais pour les plantes", "Feed the plants"), "garden", today.adding(-400),
            rule(monthly(1), Mode::task)));
  occurrence(state, "demo-plants", "demo-plants-1", doneOn(today.adding(-25)));
  // Late: a weekly task last done three weeks ago.
  put(state.trackers, "demo-sheets",
      thing("demo-sheets", title("Changer les draps", "Change the bed sheets"), "home", today.adding(-400),
            rule(weekly(1), Mode::task)));
  occurrence(state, "demo-sheets", "demo-sheets-1", doneOn(today.adding(-21)));
  // To book, bookmarked: a yearly appointment for the family, due in about forty days.
  Tracker eyes = thing("demo-eyes", title("Ophtalmologiste", "Eye doctor"), "health", today.adding(-800),
                       rule(monthly(12), Mode::appointment, 30));
  eyes.groupId = std::string(ContactGroup::familyId);
  put(state.trackers, "demo-eyes", std::move(eyes));
  occurrence(state, "demo-eyes", "demo-eyes-1", doneOn(today.adding(-325)));
  Occurrence marked;
  marked.bookmarkedOn = today.adding(-2);
  marked.dueDate = today.adding(-325).addingMonths(12);
  occurrence(state, "demo-eyes", "demo-eyes-2", marked);
  // Scheduled: the car's service, done ten days ago, again in a year.
  put(state.trackers, "demo-car",
      thing("demo-car", title("Révision de la voiture", "Car service"), "car", today.adding(-800),
            rule(monthly(12), Mode::appointment, 14)));
  occurrence(state, "demo-car", "demo-car-1", doneOn(today.adding(-10)));
  // Seasonal: the tyres, from March to April.
  put(state.trackers, "demo-tyres",
      thing("demo-tyres", title("Pneus d’été", "Summer tyres"), "car", today.adding(-800),
            rule(Schedule::seasonal(MonthDay::fromMonthDay(3, 1), MonthDay::fromMonthDay(4, 30)), Mode::task)));
  // Ended: a once thing, done.
  put(state.trackers, "demo-insurance",
      thing("demo-insurance", title("Résilier l’ancienne assurance", "Cancel the old insurance"), "papers",
            today.adding(-60), rule(Schedule::once(), Mode::task)));
  occurrence(state, "demo-insurance", "demo-insurance-1", doneOn(today.adding(-5)));
  // Needs input: an anchor thing whose anchor day was never given.
  put(state.trackers, "demo-id-card",
      thing("demo-id-card", title("Carte d’identité", "Identity card"), "papers", today.adding(-30),
            rule(Schedule::anchor("idExpiry", DateDuration(0, 3, 0, 0, true), true), Mode::task)));
  // Paused and dismissed.
  Tracker piano = thing("demo-piano", title("Accorder le piano", "Tune the piano"), "home", today.adding(-500),
                        rule(monthly(12), Mode::appointment, 20));
  piano.state = TrackerState::paused;
  put(state.trackers, "demo-piano", std::move(piano));
  Tracker gutter = thing("demo-gutter", title("Nettoyer les gouttières", "Clean the gutters"), "home",
                         today.adding(-500), rule(monthly(6), Mode::task));
  gutter.state = TrackerState::dismissed;
  put(state.trackers, "demo-gutter", std::move(gutter));

  // The user's own category.
  Category garden;
  garden.id = "garden";
  garden.label = title("Jardin", "Garden");
  garden.color = "paletteOlive";
  garden.sortOrder = 1;
  put(state.categories, "garden", garden);
  return state;
}

std::vector<Promise> promises() {
  return {
      {"demo-dentist", Status::overdue},  {"demo-boiler", Status::booked},     {"demo-passport", Status::scheduled},
      {"demo-plants", Status::toDo},      {"demo-sheets", Status::overdue},    {"demo-eyes", Status::toBook},
      {"demo-car", Status::scheduled},    {"demo-tyres", Status::toDo},        {"demo-insurance", Status::ended},
      {"demo-id-card", Status::needsInput}, {"demo-piano", Status::paused},    {"demo-gutter", Status::dismissed},
  };
}

}  // namespace sorrelby::DemoState
