#pragma once
// An in-memory system calendar for tests of the copy pass. It keeps the copies,
// records every call in order as a line of text, and can be told to refuse writes
// or moves, and to lose a copy or a whole calendar, as a user or a failing store
// would. A calendar it cannot read gives no copy and calendarVisible false, as
// every SystemAgenda must.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/calendar/SystemAgenda.h"

namespace sorrelby::testing {

class FakeSystemAgenda final : public SystemAgenda {
 public:
  struct Stored {
    std::optional<std::string> uid;
    std::string calendarId;
    CalendarDate date;
    std::optional<std::string> time;
    std::optional<std::string> modifiedAt;
    std::string title;
    friend bool operator==(const Stored&, const Stored&) = default;
  };

  explicit FakeSystemAgenda(std::set<std::string> calendars = {"cal"}) : calendars_(std::move(calendars)) {}

  // Lines such as "findCopy(local-1, uid-1, cal)", "writeCopy(e1, cal)",
  // "moveCopy(local-1, 2026-03-12, 09:30)", "removeCopy(local-1)"; "-" for absent.
  std::vector<std::string> calls;
  // The copies by local id.
  std::map<std::string, Stored> copies;
  // The modification stamp of every copy the fake writes or moves.
  std::string now = "2026-03-01T12:00:00.000Z";
  bool failWrites = false;
  bool failMoves = false;
  // Whether written copies get a uid.
  bool givesUids = true;

  // A copy that is already there (made on another device or an earlier run);
  // returns its local id.
  std::string addCopy(Stored copy);
  // The user moves a copy in a calendar application.
  void userMoves(const std::string& localId, CalendarDate date, std::optional<std::string> time,
                 std::string modifiedAt);
  // The copy is deleted behind the program's back.
  void loseCopy(const std::string& localId) { copies.erase(localId); }
  // The calendar cannot be read any more (deleted, account removed, access
  // withdrawn); its copies stay in the store, out of reach, until it is found again.
  void loseCalendar(const std::string& calendarId) { lost_.insert(calendarId); }
  void findCalendar(const std::string& calendarId) { lost_.erase(calendarId); }

  std::optional<CopyPass::Written> writeCopy(const Event& event, const std::string& calendarId) override;
  bool moveCopy(const std::string& localId, CalendarDate date, const std::optional<std::string>& time) override;
  void removeCopy(const std::string& localId) override;
  CopyPass::Found findCopy(const std::optional<std::string>& localId, const std::optional<std::string>& uid,
                           const std::optional<std::string>& calendarId) override;

 private:
  bool readable(const std::string& calendarId) const {
    return calendars_.contains(calendarId) && !lost_.contains(calendarId);
  }
  const Stored* reachable(const std::string& localId) const;

  std::set<std::string> calendars_;
  std::set<std::string> lost_;
  int serial_ = 0;
};

}  // namespace sorrelby::testing
