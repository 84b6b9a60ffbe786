#pragma once
// A calendar store in memory for tests of the calendar service and the model: the
// test gives its calendars and the occurrences of its events (one value each; the
// occurrences of a repeating event share an identifier), and looks at the calls
// made. It can refuse saves and removals, lose an event or a calendar behind the
// program's back, make an event unreadable, set the access status, hold the answer
// to an access request until the test gives it, and tell a change.
//
// It follows the contract of CalendarStore as VdirCalendarStore does: without
// access reads are empty and writes throw "no_access"; saves and removals post one
// onChange per burst through the main executor.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/calendars/CalendarStore.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

class FakeCalendarStore final : public CalendarStore {
 public:
  struct Call {
    enum class Kind { save, remove, requestAccess };
    Kind kind = Kind::save;
    std::optional<Event> event;  // what was handed to save or remove
    Span span = Span::thisEvent;
  };

  explicit FakeCalendarStore(MainExecutor& main, AuthorizationStatus status = AuthorizationStatus::fullAccess);
  ~FakeCalendarStore() override;

  // The world as the test sets it.
  void addSource(Source source);
  void addCalendar(Calendar calendar);
  // Stores one occurrence; an empty identifier gets a new one ("fake-1"...), an empty
  // uid one of its own, the occurrence date its start unless given. Gives the value
  // stored. No change is told.
  Event addEvent(Event event);
  // Gone without a change being told, as when another program deletes it.
  void loseEvent(const std::string& identifier);
  void loseCalendar(const std::string& identifier);
  // Reads of the event (by identifier, by uid, refresh) throw "unreadable".
  void setUnreadable(const std::string& identifier, bool unreadable = true);
  void setStatus(AuthorizationStatus status);
  // The modification time that saves give.
  void setNow(Instant now) { now_ = now; }

  // Access requests: answered on the next turn with `grant` (the default), or held
  // until answerAccess when `later`.
  void answerRequests(bool grant, bool later = false);
  // Answers the held requests; the status becomes fullAccess or denied.
  void answerAccess(bool granted);
  std::size_t heldRequests() const { return held_.size(); }

  // While set, every save (removal) throws CalendarStoreError with that code.
  void refuseSaves(std::optional<std::string> code) { refuseSaves_ = std::move(code); }
  void refuseRemovals(std::optional<std::string> code) { refuseRemovals_ = std::move(code); }

  // Tells observers of a change, on the next turn.
  void fireChange();

  const std::vector<Call>& calls() const { return calls_; }
  // Every stored occurrence, by start.
  std::vector<Event> storedEvents() const;

  AuthorizationStatus authorizationStatus() const override { return status_; }
  void requestFullAccess(std::function<void(bool granted)> done) override;
  std::vector<Source> sources() const override;
  std::vector<Calendar> calendars(const std::string& sourceIdentifier) const override;
  std::optional<Calendar> calendar(const std::string& identifier) const override;
  std::optional<Calendar> defaultCalendarForNewEvents() const override;
  std::optional<Event> event(const std::string& identifier) const override;
  std::vector<Event> eventsWithExternalIdentifier(const std::string& uid) const override;
  bool refresh(Event& event) const override;
  std::vector<Event> events(Instant start, Instant end) const override;
  Event save(const Event& event, Span span) override;
  void remove(const Event& event, Span span) override;
  Cancellable onChange(std::function<void()> changed) override;

 private:
  bool access() const { return status_ == AuthorizationStatus::fullAccess; }
  void readable(const std::string& identifier) const;
  std::vector<Event>::iterator find(const std::string& identifier, Instant occurrenceDate);
  void changed();

  MainExecutor& main_;
  AuthorizationStatus status_;
  std::vector<Source> sources_;
  std::vector<Calendar> calendars_;
  std::vector<Event> events_;  // one per occurrence
  std::set<std::string> unreadable_;
  std::vector<Call> calls_;
  std::vector<std::function<void(bool)>> held_;
  bool grant_ = true;
  bool later_ = false;
  std::optional<std::string> refuseSaves_;
  std::optional<std::string> refuseRemovals_;
  Instant now_;
  int nextId_ = 1;
  bool changePending_ = false;
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 0;
  std::shared_ptr<FakeCalendarStore*> self_;
};

}  // namespace sorrelby
