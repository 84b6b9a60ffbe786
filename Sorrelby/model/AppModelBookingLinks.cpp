// The model's memories of this computer about calendar events, kept in the user
// defaults beside the synced state:
//
// | key                      | stored as                                              |
// |--------------------------|--------------------------------------------------------|
// | "agenda.bookingLinks"    | data: JSON object, occurrence id -> booking link       |
// | "agenda.copyLinks"       | data: JSON object, own event id -> copy link           |
// | "agenda.announcedDone"   | list of texts, ascending                               |
// | "agenda.bookingEventIds" | the old dictionary occurrence id -> event id; read once |
//
// Each save rewrites its whole key and raises linksRevision first, so that even a
// failed write rebuilds what was derived from the links. Reading goes entry by
// entry: one entry that does not read is left out alone (and is gone at the next
// save), never the whole memory with it.

#include <cmath>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/BookingLinkCoding.h"
#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/merge/LocalWrite.h"
#include "core/merge/StateEdits.h"
#include "core/values/Checked.h"
#include "core/values/JSONCoding.h"
#include "platform/Diagnostics.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {
namespace {

// The JSON object stored as data under `key`; none when the key holds no data or
// data that is not a JSON object.
std::optional<JSONValue> storedObject(const UserDefaults& defaults, const char* key) {
  const auto data = defaults.data(key);
  if (!data) return std::nullopt;
  try {
    JSONValue json = JSONValue::parse(*data);
    if (json.isObject()) return json;
  } catch (const std::exception&) {
    // Not JSON: as if nothing were stored.
  }
  return std::nullopt;
}

// Every entry of the object that reads as T; each one left out is told once.
template <class T>
std::map<std::string, T> readEntries(const JSONValue& object, std::string_view what) {
  std::map<std::string, T> entries;
  std::size_t leftOut = 0;
  for (const auto& [key, value] : object.asObject()) {
    try {
      T entry{};
      fromJSON(value, entry);
      entries.emplace(key, std::move(entry));
    } catch (const std::exception&) {
      ++leftOut;
    }
  }
  if (leftOut > 0) {
    say("AppModel: stored " + std::string(what) + " left out, unreadable: " + std::to_string(leftOut));
  }
  return entries;
}

template <class T>
void store(UserDefaults& defaults, const char* key, const std::map<std::string, T>& entries) {
  try {
    defaults.set(key, DefaultsValue::Data{toJSON(entries).canonical()});
  } catch (const std::exception&) {
    defaults.remove(key);  // a value that cannot be written is not left stale
  }
}

}  // namespace

void AppModel::saveBookingLinks() {
  linksRevision_ = checkedAdd(linksRevision_, 1);
  if (deferLinksWrite_) {
    linksWriteDeferred_ = true;
    return;
  }
  storeBookingLinks();
}

void AppModel::writeDeferredBookingLinks() {
  if (!linksWriteDeferred_) return;
  linksWriteDeferred_ = false;
  storeBookingLinks();
}

void AppModel::storeBookingLinks() {
  try {
    if (!storedBookingLinks_ || storedBookingLinks_->first != bookingLinks_) {
      storedBookingLinks_.reset();
      std::string text = toJSON(bookingLinks_).canonical();
      storedBookingLinks_.emplace(bookingLinks_, std::move(text));
    }
    defaults_.set(bookingLinksKey, DefaultsValue::Data{storedBookingLinks_->second});
  } catch (const std::exception&) {
    storedBookingLinks_.reset();
    defaults_.remove(bookingLinksKey);  // a value that cannot be written is not left stale
  }
}

void AppModel::saveCopyLinks() {
  linksRevision_ = checkedAdd(linksRevision_, 1);
  store(defaults_, copyLinksKey, copyLinks_);
}

void AppModel::saveAnnouncedDone() {
  writeIdSet(announcedDoneKey, announcedDone_);  // ascending
  scheduleNotificationRefresh();
}

std::map<std::string, AppModel::BookingLink> AppModel::loadBookingLinks() {
  if (const auto stored = storedObject(defaults_, bookingLinksKey)) {
    return readEntries<BookingLink>(*stored, "booking links");
  }
  std::optional<std::map<std::string, std::string>> migrated;
  if (const auto old = defaults_.persistentValue(oldBookingEventIdsKey)) {
    if (const auto* dictionary = old->get<DefaultsValue::Dictionary>()) migrated = migrateBookingEventIds(*dictionary);
  }
  defaults_.remove(oldBookingEventIdsKey);
  std::map<std::string, BookingLink> links;
  if (migrated) {
    for (auto& [occurrenceId, eventId] : *migrated) {
      BookingLink link;
      link.eventId = std::move(eventId);
      links.emplace(occurrenceId, std::move(link));
    }
  }
  return links;  // written under the new key with the next save
}

CopyPass::Links AppModel::loadCopyLinks() {
  if (const auto stored = storedObject(defaults_, copyLinksKey)) {
    return readEntries<CopyPass::Link>(*stored, "copy links");
  }
  return {};
}

std::optional<std::map<std::string, std::string>> AppModel::migrateBookingEventIds(
    const DefaultsValue::Dictionary& old) {
  std::map<std::string, std::string> result;
  for (const auto& [occurrenceId, value] : old) {
    const auto* eventId = value.get<std::string>();
    if (eventId == nullptr) return std::nullopt;
    result.emplace(occurrenceId, *eventId);
  }
  return result;
}

std::optional<BookingEvent> AppModel::refreshBookingLink(const std::string& occurrenceId, const UidChoice& uid) {
  std::optional<std::string> wanted = uid.chosen();
  if (!uid.isChosen()) {
    if (const auto* record = state_.occurrences.lookup(occurrenceId)) wanted = record->value.occurrence.calendarEventUid;
  }
  const auto current = bookingLinks_.find(occurrenceId);
  const std::optional<std::string> linkedId =
      current == bookingLinks_.end() ? std::nullopt : std::optional(current->second.eventId);
  std::optional<BookingEvent> event = calendar_.findBookingEvent(linkedId, wanted);
  if (!event) return std::nullopt;

  // The link takes the event's id, and its calendar when the event tells one; saved
  // only when that changed it.
  if (current == bookingLinks_.end()) {
    BookingLink link;
    link.eventId = event->id;
    link.calendarId = event->calendarId;
    bookingLinks_.emplace(occurrenceId, std::move(link));
    saveBookingLinks();
  } else if (BookingLink& link = current->second;
             link.eventId != event->id || (event->calendarId && link.calendarId != event->calendarId)) {
    link.eventId = event->id;
    if (event->calendarId) link.calendarId = event->calendarId;
    saveBookingLinks();
  }
  return event;
}

void AppModel::linkBookingEvent(const std::string& occurrenceId, const BookingEvent& event) {
  std::optional<BookingFollow::Agreement> agreement;
  if (const auto* record = state_.occurrences.lookup(occurrenceId)) {
    const Occurrence& occurrence = record->value.occurrence;
    if (occurrence.appointmentDate) {
      agreement = BookingFollow::Agreement{{*occurrence.appointmentDate, occurrence.appointmentTime},
                                           bookingEventMoment(event)};
    }
  }
  bookingLinks_[occurrenceId] = BookingLink{event.id, event.calendarId, agreement, std::nullopt};
  saveBookingLinks();
  commitLinkEdit([&](GlobalState& state, const std::string& at, const std::string& by) {
    setCalendarEventUid(state, event.uid, occurrenceId, at, by);
  });
}

BookingFollow::Moment AppModel::bookingEventMoment(const BookingEvent& event) {
  return bookingEventMoment(event, Calendar::current());
}

BookingFollow::Moment AppModel::bookingEventMoment(const BookingEvent& event, const Calendar& calendar) {
  const DayAndTime start = dayAndTimeOf(event.start, calendar);
  BookingFollow::Moment moment{start.day, std::nullopt};
  if (!event.isAllDay) moment.time = wallTimeText(start.time);
  return moment;
}

void AppModel::commitLinkEdit(
    const std::function<void(GlobalState&, const std::string&, const std::string&)>& edit) {
  // The least local commit; the undoable commit path takes this over.
  const std::string at = commitStamp();
  const std::string& by = stateStore_.deviceId();
  GlobalState edited = state_;
  edit(edited, at, by);
  setState(LocalWrite::settle(edited, state_, at, by));
  (void)stateStore_.database().writeBookAsync(state_);
  stateStore_.setLastSavedAt(commitStamp());
  cloud_.noteChange();
}

}  // namespace sorrelby
