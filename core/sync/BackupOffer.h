#pragma once
// The invitation to turn on the backup service, shown to a user who keeps
// everything on one device once there is enough to lose. Each decline hides it for
// its own wait from the list of waits; once the user has declined as many times as
// there are waits, the next decline ends the offer for good. A user with no things
// at all, no backup and no recorded stop is taken for a returning user instead.
//
// The offer settings (how many active things before the first offer, the waits in
// days) come with the program's configuration and are passed in.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/values/CalendarDate.h"

namespace sorrelby {
class JSONValue;
}

namespace sorrelby::BackupOffer {

// What the program remembers of past answers.
struct Memory {
  bool answered = false;                  // settled: accepted, or declined for good
  std::int64_t declines = 0;              // declines counted so far
  std::optional<CalendarDate> declinedOn{};  // day of the last counted decline

  friend bool operator==(const Memory&, const Memory&) = default;
};

// {"answered": bool, "declines": integer, "declinedOn": "YYYY-MM-DD"}, the day
// left out when absent. Reading requires the first two keys.
JSONValue toJSON(const Memory& memory);
void fromJSON(const JSONValue& json, Memory& out);

// What follows an answer.
enum class Next {
  signIn,  // open the backup sign-in
  none,    // nothing more
};

// "signIn" or "none".
std::string_view rawText(Next next) noexcept;
std::optional<Next> nextFromRawText(std::string_view text) noexcept;

// Whether to show the offer card today. A count of declines below zero, which no
// answer writes, counts as none.
bool shouldOffer(const Memory& memory, bool backupOn, bool stopRecorded, std::int64_t activeThings,
                 std::int64_t thingsNeeded, const std::vector<std::int64_t>& waits, CalendarDate today);

struct Outcome {
  Memory memory;
  Next next = Next::none;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// What an answer of the card changes.
Outcome answer(bool accepted, const Memory& memory, const std::vector<std::int64_t>& waits, CalendarDate today);

// Whether a decline now ends the offer for good (the card's decline button then says so).
bool isFinalDecline(const Memory& memory, const std::vector<std::int64_t>& waits);

// Whether the returning-user block shows: no things of any state, backup off, no stop recorded.
bool showsReturningUser(std::int64_t things, bool backupOn, bool stopRecorded);

}  // namespace sorrelby::BackupOffer
