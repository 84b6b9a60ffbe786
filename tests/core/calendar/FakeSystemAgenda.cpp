#include "tests/core/calendar/FakeSystemAgenda.h"

namespace sorrelby::testing {

namespace {

std::string text(const std::optional<std::string>& value) { return value.value_or("-"); }

}  // namespace

std::string FakeSystemAgenda::addCopy(Stored copy) {
  const std::string localId = "local-" + std::to_string(++serial_);
  copies[localId] = std::move(copy);
  return localId;
}

void FakeSystemAgenda::userMoves(const std::string& localId, CalendarDate date, std::optional<std::string> time,
                                 std::string modifiedAt) {
  Stored& copy = copies.at(localId);
  copy.date = date;
  copy.time = std::move(time);
  copy.modifiedAt = std::move(modifiedAt);
}

const FakeSystemAgenda::Stored* FakeSystemAgenda::reachable(const std::string& localId) const {
  const auto copy = copies.find(localId);
  return copy != copies.end() && readable(copy->second.calendarId) ? &copy->second : nullptr;
}

std::optional<CopyPass::Written> FakeSystemAgenda::writeCopy(const Event& event, const std::string& calendarId) {
  calls.push_back("writeCopy(" + event.id + ", " + calendarId + ")");
  if (failWrites || !readable(calendarId)) return std::nullopt;
  const int n = serial_ + 1;
  std::optional<std::string> uid;
  if (givesUids) uid = "uid-" + std::to_string(n);
  const std::string localId = addCopy(
      Stored{uid, calendarId, event.startDate, event.allDay ? std::nullopt : event.startTime, now, event.title});
  return CopyPass::Written{localId, uid, calendarId};
}

bool FakeSystemAgenda::moveCopy(const std::string& localId, CalendarDate date, const std::optional<std::string>& time) {
  calls.push_back("moveCopy(" + localId + ", " + date.description() + ", " + text(time) + ")");
  if (failMoves || !reachable(localId)) return false;
  Stored& copy = copies.at(localId);
  copy.date = date;
  copy.time = time;
  copy.modifiedAt = now;
  return true;
}

void FakeSystemAgenda::removeCopy(const std::string& localId) {
  calls.push_back("removeCopy(" + localId + ")");
  if (reachable(localId)) copies.erase(localId);
}

CopyPass::Found FakeSystemAgenda::findCopy(const std::optional<std::string>& localId,
                                           const std::optional<std::string>& uid,
                                           const std::optional<std::string>& calendarId) {
  calls.push_back("findCopy(" + text(localId) + ", " + text(uid) + ", " + text(calendarId) + ")");
  std::optional<std::string> found;
  if (localId && reachable(*localId)) found = localId;
  if (!found && uid) {
    for (const auto& [id, copy] : copies) {
      if (copy.uid == uid && reachable(id)) {
        found = id;
        break;
      }
    }
  }
  if (!found) return CopyPass::Found{std::nullopt, calendarId && readable(*calendarId)};
  const Stored& copy = copies.at(*found);
  return CopyPass::Found{CopyPass::Copy{*found, copy.uid, copy.calendarId, copy.date, copy.time, copy.modifiedAt},
                         true};
}

}  // namespace sorrelby::testing
