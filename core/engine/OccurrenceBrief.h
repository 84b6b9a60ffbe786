#pragma once
// What the cycle computation reads of every occurrence of a thing, in a few bytes
// beside the record it was read from: the outcome, the three days a closed cycle is
// counted by, and whether it closes another occurrence. A long history is walked
// through its briefs side by side rather than through records of some 500 bytes
// each, and only the open occurrence's record (or a rare rule's) is read in full.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/engine/Occurrence.h"
#include "core/values/CalendarDate.h"
#include "core/values/OptionalDate.h"

namespace sorrelby {

class OccurrenceBrief {
 public:
  OccurrenceBrief() = default;
  // The brief of `record`, which must outlive it.
  explicit OccurrenceBrief(const Occurrence& record) noexcept : record_(&record) {
    if (record.outcome) outcome_ = static_cast<std::uint8_t>(static_cast<unsigned>(*record.outcome) + 1);
    if (record.closes) flags_ |= closesFlag;
    keep(record.dueDate, dueDay_, hasDueFlag);
    keep(record.completedOn, completedDay_, hasCompletedFlag);
    keep(record.anchorValue, anchorDay_, hasAnchorFlag);
  }

  // The brief of `open` closed as done on `completedOn`, with `anchorValue` for its anchor
  // day, made without a closed copy of the record: none when a day lies beyond the days a
  // brief holds (those are read from a record). Its record is `open`.
  static std::optional<OccurrenceBrief> closedAsDone(const Occurrence& open, const std::optional<CalendarDate>& completedOn,
                                                     const std::optional<CalendarDate>& anchorValue) noexcept {
    OccurrenceBrief b;
    b.record_ = &open;
    b.outcome_ = static_cast<std::uint8_t>(static_cast<unsigned>(Outcome::done) + 1);
    if (open.closes) b.flags_ |= closesFlag;
    b.keep(open.dueDate, b.dueDay_, hasDueFlag);
    b.keep(completedOn, b.completedDay_, hasCompletedFlag);
    b.keep(anchorValue, b.anchorDay_, hasAnchorFlag);
    if (b.isWide()) return std::nullopt;
    return b;
  }

  const Occurrence& record() const noexcept { return *record_; }

  std::optional<Outcome> outcome() const noexcept {
    if (outcome_ == 0) return std::nullopt;
    return static_cast<Outcome>(outcome_ - 1);
  }
  bool isOpen() const noexcept { return outcome_ == 0; }
  bool isDone() const noexcept { return outcome_ == static_cast<unsigned>(Outcome::done) + 1; }
  bool isSkipped() const noexcept { return outcome_ == static_cast<unsigned>(Outcome::skipped) + 1; }
  // The record names another occurrence in `closes`.
  bool closesAnother() const noexcept { return (flags_ & closesFlag) != 0; }

  std::optional<CalendarDate> dueDate() const noexcept { return day(dueDay_, hasDueFlag, &Occurrence::dueDate); }
  std::optional<CalendarDate> completedOn() const noexcept {
    return day(completedDay_, hasCompletedFlag, &Occurrence::completedOn);
  }
  std::optional<CalendarDate> anchorValue() const noexcept {
    return day(anchorDay_, hasAnchorFlag, &Occurrence::anchorValue);
  }

  // The days as plain day numbers, for walks that count with them: valid where the
  // day is present, and when the brief is not wide (its days then come from the record).
  bool isWide() const noexcept { return (flags_ & wideFlag) != 0; }
  bool hasDueDate() const noexcept { return (flags_ & hasDueFlag) != 0; }
  bool hasCompletedOn() const noexcept { return (flags_ & hasCompletedFlag) != 0; }
  bool hasAnchorValue() const noexcept { return (flags_ & hasAnchorFlag) != 0; }
  std::int64_t dueDay() const noexcept { return dueDay_; }
  std::int64_t completedDay() const noexcept { return completedDay_; }
  std::int64_t anchorDay() const noexcept { return anchorDay_; }

  friend bool operator==(const OccurrenceBrief&, const OccurrenceBrief&) = default;

 private:
  enum : std::uint8_t {
    hasDueFlag = 1u << 0,
    hasCompletedFlag = 1u << 1,
    hasAnchorFlag = 1u << 2,
    closesFlag = 1u << 3,
    // A day lies beyond 32 bits of day numbers: the days are read from the record.
    wideFlag = 1u << 4,
  };

  void keep(OptionalDate day, std::int32_t& into, std::uint8_t flag) noexcept {
    if (!day) return;
    flags_ |= flag;
    const std::int64_t n = day->dayNumber();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
      flags_ |= wideFlag;
      return;
    }
    into = static_cast<std::int32_t>(n);
  }

  std::optional<CalendarDate> day(std::int32_t n, std::uint8_t flag,
                                  OptionalDate Occurrence::*field) const noexcept {
    if ((flags_ & flag) == 0) return std::nullopt;
    if ((flags_ & wideFlag) != 0) return record_->*field;
    return CalendarDate(n);
  }

  const Occurrence* record_ = nullptr;
  std::int32_t dueDay_ = 0;
  std::int32_t completedDay_ = 0;
  std::int32_t anchorDay_ = 0;
  std::uint8_t outcome_ = 0;  // 0 open, else 1 + the outcome
  std::uint8_t flags_ = 0;
};

static_assert(sizeof(OccurrenceBrief) <= 24);

// What the computation first gathers from a thing's briefs: the open occurrences and the
// latest closings (Engine::tally). A list of briefs that never changes keeps its tally
// beside it (the state's index does), so that a listing reads a few bytes per thing
// rather than walking every brief. The days the cycle reads of the open occurrence are
// kept here too: only a booked one's record (its time and place) is read in full.
struct BriefTally {
  // The record of the first open occurrence, and how many are open.
  const Occurrence* open = nullptr;
  std::uint32_t openCount = 0;
  bool anyDone = false;
  // Some done occurrence names another in `closes`.
  bool closesAnother = false;
  // Of the first open occurrence: bookmarked, its appointment day and its snooze.
  bool openBookmarked = false;
  OptionalDate openAppointmentDate;
  OptionalDate openSnoozedUntil;
  // The latest completion, and the latest completion or skipped due day.
  OptionalDate lastDoneOn;
  OptionalDate lastClosing;

  // What a season's window and an anchor day ask of the closed occurrences, kept as day
  // numbers when every brief holds its days (none is wide): `daysKept`. Then a seasonal
  // or anchor thing is computed from here without reading its briefs, in most cases.
  bool daysKept = false;
  // The closing days (completions and skipped due days): how many there are (at most
  // 255 told), and the latest ones, most recent first.
  static constexpr std::size_t keptClosings = 4;
  std::uint8_t closingCount = 0;
  std::int32_t latestClosings[keptClosings] = {};
  // The earliest and latest anchor day of a done occurrence, when some has one.
  bool anyDoneAnchor = false;
  std::int32_t firstDoneAnchor = 0;
  std::int32_t lastDoneAnchor = 0;

  friend bool operator==(const BriefTally&, const BriefTally&) = default;
};

static_assert(sizeof(BriefTally) <= 80);

}  // namespace sorrelby
