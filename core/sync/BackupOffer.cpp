#include "core/sync/BackupOffer.h"

#include <algorithm>

#include "core/values/JSONCoding.h"

namespace sorrelby::BackupOffer {
namespace {

// Declines counted so far; a negative count, which no answer writes, is none.
std::uint64_t counted(const Memory& memory) { return static_cast<std::uint64_t>(std::max<std::int64_t>(memory.declines, 0)); }

// Whether `today` is on or after `day` moved by `wait` days, decided exactly even
// where the sum leaves the 64-bit range: a wait that long never ends, and one that
// far into the past has always ended.
bool waitIsOver(CalendarDate day, std::int64_t wait, CalendarDate today) {
  std::int64_t end = 0;
  if (__builtin_add_overflow(day.dayNumber(), wait, &end)) return wait < 0;
  return today.dayNumber() >= end;
}

}  // namespace

JSONValue toJSON(const Memory& memory) {
  JSONObject object;
  put(object, "answered", memory.answered);
  put(object, "declines", memory.declines);
  put(object, "declinedOn", memory.declinedOn);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Memory& out) {
  const JSONObject& object = json.asObject();
  Memory memory;
  memory.answered = required<bool>(object, "answered");
  memory.declines = required<std::int64_t>(object, "declines");
  memory.declinedOn = optional<CalendarDate>(object, "declinedOn");
  out = memory;
}

std::string_view rawText(Next next) noexcept {
  switch (next) {
    case Next::signIn: return "signIn";
    case Next::none: return "none";
  }
  return "none";
}

std::optional<Next> nextFromRawText(std::string_view text) noexcept {
  for (Next next : {Next::signIn, Next::none}) {
    if (rawText(next) == text) return next;
  }
  return std::nullopt;
}

bool shouldOffer(const Memory& memory, bool backupOn, bool stopRecorded, std::int64_t activeThings,
                 std::int64_t thingsNeeded, const std::vector<std::int64_t>& waits, CalendarDate today) {
  const std::uint64_t declines = counted(memory);
  if (memory.answered) return false;
  if (declines > waits.size()) return false;
  if (backupOn || stopRecorded) return false;
  if (activeThings < thingsNeeded) return false;
  if (declines == 0 || !memory.declinedOn) return true;
  return waitIsOver(*memory.declinedOn, waits[declines - 1], today);
}

Outcome answer(bool accepted, const Memory& memory, const std::vector<std::int64_t>& waits, CalendarDate today) {
  Memory next = memory;
  if (accepted) {
    next.answered = true;
    return {next, Next::signIn};
  }
  if (!isFinalDecline(memory, waits)) {
    next.declines = static_cast<std::int64_t>(counted(memory)) + 1;
    next.declinedOn = today;
  } else {
    next.answered = true;
  }
  return {next, Next::none};
}

bool isFinalDecline(const Memory& memory, const std::vector<std::int64_t>& waits) {
  return counted(memory) >= waits.size();
}

bool showsReturningUser(std::int64_t things, bool backupOn, bool stopRecorded) {
  return things == 0 && !backupOn && !stopRecorded;
}

}  // namespace sorrelby::BackupOffer
