#include "tests/support/FakeCalendarStore.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace sorrelby {

namespace {

bool overlaps(const CalendarStore::Event& event, Instant from, Instant to) {
  return event.start < to && (event.end > from || (event.start == event.end && event.start >= from));
}

CalendarStore::Event stamped(CalendarStore::Event event) {
  event.loaded = event.fields();
  return event;
}

}  // namespace

FakeCalendarStore::FakeCalendarStore(MainExecutor& main, AuthorizationStatus status)
    : main_(main), status_(status), self_(std::make_shared<FakeCalendarStore*>(this)) {}

FakeCalendarStore::~FakeCalendarStore() { *self_ = nullptr; }

void FakeCalendarStore::addSource(Source source) { sources_.push_back(std::move(source)); }

void FakeCalendarStore::addCalendar(Calendar calendar) { calendars_.push_back(std::move(calendar)); }

CalendarStore::Event FakeCalendarStore::addEvent(Event event) {
  if (event.eventIdentifier.empty()) event.eventIdentifier = "fake-" + std::to_string(nextId_++);
  if (event.externalIdentifier.empty()) event.externalIdentifier = "uid-" + event.eventIdentifier;
  if (event.occurrenceDate == Instant{} && event.start != Instant{}) event.occurrenceDate = event.start;
  event = stamped(std::move(event));
  events_.push_back(event);
  return event;
}

void FakeCalendarStore::loseEvent(const std::string& identifier) {
  std::erase_if(events_, [&](const Event& e) { return e.eventIdentifier == identifier; });
}

void FakeCalendarStore::loseCalendar(const std::string& identifier) {
  std::erase_if(calendars_, [&](const Calendar& c) { return c.identifier == identifier; });
  std::erase_if(events_, [&](const Event& e) { return e.calendarIdentifier == identifier; });
}

void FakeCalendarStore::setUnreadable(const std::string& identifier, bool unreadable) {
  if (unreadable) unreadable_.insert(identifier);
  else unreadable_.erase(identifier);
}

void FakeCalendarStore::setStatus(AuthorizationStatus status) { status_ = status; }

void FakeCalendarStore::answerRequests(bool grant, bool later) {
  grant_ = grant;
  later_ = later;
}

void FakeCalendarStore::answerAccess(bool granted) {
  status_ = granted ? AuthorizationStatus::fullAccess : AuthorizationStatus::denied;
  auto held = std::exchange(held_, {});
  for (auto& done : held) {
    main_.post([done = std::move(done), granted] {
      if (done) done(granted);
    });
  }
}

void FakeCalendarStore::requestFullAccess(std::function<void(bool granted)> done) {
  calls_.push_back({Call::Kind::requestAccess, std::nullopt, Span::thisEvent});
  if (later_) {
    held_.push_back(std::move(done));
    return;
  }
  held_.push_back(std::move(done));
  answerAccess(grant_);
}

void FakeCalendarStore::fireChange() {
  main_.post([self = std::weak_ptr<FakeCalendarStore*>(self_)] {
    auto store = self.lock();
    if (!store || *store == nullptr) return;
    const auto observers = (*store)->observers_;
    for (const auto& [id, observer] : observers) {
      if (*store != nullptr && (*store)->observers_.contains(id)) observer();
    }
  });
}

void FakeCalendarStore::changed() {
  if (changePending_) return;
  changePending_ = true;
  main_.post([self = std::weak_ptr<FakeCalendarStore*>(self_)] {
    auto store = self.lock();
    if (!store || *store == nullptr) return;
    (*store)->changePending_ = false;
    const auto observers = (*store)->observers_;
    for (const auto& [id, observer] : observers) {
      if (*store != nullptr && (*store)->observers_.contains(id)) observer();
    }
  });
}

Cancellable FakeCalendarStore::onChange(std::function<void()> changed) {
  const int id = nextObserver_++;
  observers_.emplace(id, std::move(changed));
  return Cancellable([self = std::weak_ptr<FakeCalendarStore*>(self_), id] {
    if (auto store = self.lock(); store && *store != nullptr) (*store)->observers_.erase(id);
  });
}

std::vector<CalendarStore::Event> FakeCalendarStore::storedEvents() const {
  std::vector<Event> all = events_;
  std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
  return all;
}

std::vector<CalendarStore::Source> FakeCalendarStore::sources() const {
  return access() ? sources_ : std::vector<Source>{};
}

std::vector<CalendarStore::Calendar> FakeCalendarStore::calendars(const std::string& sourceIdentifier) const {
  std::vector<Calendar> found;
  if (!access()) return found;
  for (const Calendar& c : calendars_) {
    if (c.sourceIdentifier == sourceIdentifier) found.push_back(c);
  }
  return found;
}

std::optional<CalendarStore::Calendar> FakeCalendarStore::calendar(const std::string& identifier) const {
  if (!access()) return std::nullopt;
  for (const Calendar& c : calendars_) {
    if (c.identifier == identifier) return c;
  }
  return std::nullopt;
}

std::optional<CalendarStore::Calendar> FakeCalendarStore::defaultCalendarForNewEvents() const {
  if (!access()) return std::nullopt;
  std::optional<Calendar> best;
  for (const Calendar& c : calendars_) {
    if (c.allowsContentModifications && (!best || c.identifier < best->identifier)) best = c;
  }
  return best;
}

void FakeCalendarStore::readable(const std::string& identifier) const {
  if (unreadable_.contains(identifier)) throw CalendarStoreError(CalendarStoreError::unreadable, identifier);
}

std::optional<CalendarStore::Event> FakeCalendarStore::event(const std::string& identifier) const {
  if (!access()) return std::nullopt;
  readable(identifier);
  std::optional<Event> first;
  for (const Event& e : events_) {
    if (e.eventIdentifier == identifier && (!first || e.occurrenceDate < first->occurrenceDate)) first = e;
  }
  return first;
}

std::vector<CalendarStore::Event> FakeCalendarStore::eventsWithExternalIdentifier(const std::string& uid) const {
  std::vector<Event> found;
  if (!access()) return found;
  std::set<std::string> seen;
  for (const Event& e : storedEvents()) {
    if (e.externalIdentifier != uid || seen.contains(e.eventIdentifier)) continue;
    readable(e.eventIdentifier);
    seen.insert(e.eventIdentifier);
    found.push_back(*event(e.eventIdentifier));
  }
  return found;
}

bool FakeCalendarStore::refresh(Event& event) const {
  if (!access()) return false;
  readable(event.eventIdentifier);
  for (const Event& e : events_) {
    if (e.eventIdentifier != event.eventIdentifier) continue;
    if (e.hasRecurrenceRules && e.occurrenceDate != event.occurrenceDate) continue;
    event = e;
    return true;
  }
  return false;
}

std::vector<CalendarStore::Event> FakeCalendarStore::events(Instant start, Instant end) const {
  std::vector<Event> found;
  if (!access() || !(start < end)) return found;
  // Sorted as pointers and copied once: a window of thousands of events stays cheap.
  std::vector<const Event*> overlapping;
  for (const Event& e : events_) {
    if (overlaps(e, start, end)) overlapping.push_back(&e);
  }
  std::stable_sort(overlapping.begin(), overlapping.end(),
                   [](const Event* a, const Event* b) { return a->start < b->start; });
  found.reserve(overlapping.size());
  for (const Event* e : overlapping) found.push_back(*e);
  return found;
}

std::vector<CalendarStore::Event>::iterator FakeCalendarStore::find(const std::string& identifier,
                                                                    Instant occurrenceDate) {
  return std::find_if(events_.begin(), events_.end(), [&](const Event& e) {
    return e.eventIdentifier == identifier && (!e.hasRecurrenceRules || e.occurrenceDate == occurrenceDate);
  });
}

CalendarStore::Event FakeCalendarStore::save(const Event& event, Span span) {
  calls_.push_back({Call::Kind::save, event, span});
  if (!access()) throw CalendarStoreError(CalendarStoreError::noAccess, "calendars");
  if (refuseSaves_) throw CalendarStoreError(*refuseSaves_, "refused by the test");
  const auto target = calendar(event.calendarIdentifier);
  if (!target) throw CalendarStoreError(CalendarStoreError::calendarNotFound, event.calendarIdentifier);
  if (!target->allowsContentModifications) throw CalendarStoreError(CalendarStoreError::readOnly, target->identifier);
  if (!event.isAllDay && event.end < event.start) {
    throw CalendarStoreError(CalendarStoreError::invalidDates, "the end lies before the start");
  }
  Event saved = event;
  saved.lastModified = now_;
  if (event.eventIdentifier.empty()) {
    saved.externalIdentifier.clear();
    saved.occurrenceDate = Instant{};
    saved.hasRecurrenceRules = false;
    saved = addEvent(saved);
    changed();
    return saved;
  }
  readable(event.eventIdentifier);
  const auto it = find(event.eventIdentifier, event.occurrenceDate);
  if (it == events_.end()) throw CalendarStoreError(CalendarStoreError::eventNotFound, event.eventIdentifier);
  if (const auto where = calendar(it->calendarIdentifier); where && !where->allowsContentModifications) {
    throw CalendarStoreError(CalendarStoreError::readOnly, where->identifier);
  }
  if (!it->hasRecurrenceRules || span == Span::thisEvent) {
    saved.occurrenceDate = it->hasRecurrenceRules ? it->occurrenceDate : saved.start;
    saved.externalIdentifier = it->externalIdentifier;
    saved.hasRecurrenceRules = it->hasRecurrenceRules;
    *it = stamped(saved);
    changed();
    return *it;
  }
  // This and later occurrences: the start moves alike, the other fields are taken.
  const double shift = event.loaded ? event.loaded->start.secondsUntil(event.start) : 0;
  const double length = event.start.secondsUntil(event.end);
  const Instant from = it->occurrenceDate;
  std::optional<Event> first;
  for (Event& e : events_) {
    if (e.eventIdentifier != event.eventIdentifier || e.occurrenceDate < from) continue;
    Event next = saved;
    next.start = e.start.adding(shift);
    next.end = next.start.adding(length);
    next.occurrenceDate = e.occurrenceDate.adding(shift);
    next.externalIdentifier = e.externalIdentifier;
    next.hasRecurrenceRules = true;
    e = stamped(next);
    if (!first || e.occurrenceDate < first->occurrenceDate) first = e;
  }
  changed();
  return *first;
}

void FakeCalendarStore::remove(const Event& event, Span span) {
  calls_.push_back({Call::Kind::remove, event, span});
  if (!access()) throw CalendarStoreError(CalendarStoreError::noAccess, "calendars");
  if (refuseRemovals_) throw CalendarStoreError(*refuseRemovals_, "refused by the test");
  readable(event.eventIdentifier);
  const auto it = find(event.eventIdentifier, event.occurrenceDate);
  if (it == events_.end()) throw CalendarStoreError(CalendarStoreError::eventNotFound, event.eventIdentifier);
  const auto where = calendar(it->calendarIdentifier);
  if (where && !where->allowsContentModifications) throw CalendarStoreError(CalendarStoreError::readOnly, where->identifier);
  if (!it->hasRecurrenceRules) {
    loseEvent(event.eventIdentifier);
  } else if (span == Span::thisEvent) {
    events_.erase(it);
  } else {
    const Instant from = it->occurrenceDate;
    std::erase_if(events_, [&](const Event& e) {
      return e.eventIdentifier == event.eventIdentifier && e.occurrenceDate >= from;
    });
  }
  changed();
}

}  // namespace sorrelby
