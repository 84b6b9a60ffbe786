#pragma once
// A journal storage for tests of the journal pass: the fake service's journal
// rules (FakeJournal) reached as one device, without HTTP or tokens, with a log
// of every call and failures scripted ahead. Several MemoryJournals over one
// FakeJournal are several devices of one account.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/journal/JournalStorage.h"
#include "core/values/CloudError.h"
#include "tests/support/FakeJournal.h"

namespace sorrelby::testing {

class MemoryJournal : public JournalStorage {
 public:
  enum class Kind { read, append, snapshot, putSnapshot };

  struct Call {
    Kind kind = Kind::read;
    // read: the position listed after; putSnapshot: the number the snapshot
    // covers; append: the size of the batch; snapshot: 0.
    std::int64_t number = 0;

    friend bool operator==(const Call&, const Call&) = default;
  };

  // Batches and snapshots arrive on `day`.
  MemoryJournal(FakeJournal& journal, std::string deviceId,
                CalendarDate day = CalendarDate::fromYearMonthDay(2026, 3, 2));

  JournalListing read(std::int64_t after, std::stop_token stop) const override;
  std::int64_t append(const std::string& batch, std::stop_token stop) const override;
  std::optional<JournalSnapshot> snapshot(std::stop_token stop) const override;
  void putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped, const std::string& data,
                   std::stop_token stop) const override;

  // Every call, in order, the failed ones too.
  const std::vector<Call>& calls() const noexcept { return calls_; }
  std::vector<Kind> kinds() const;
  void clearCalls() { calls_.clear(); }

  // The `nth` call of this kind from now on (1: the next one) throws `error`
  // and does not reach the journal.
  void failCall(Kind kind, int nth, CloudError error);
  // Changes each listing, with the position it was asked after, once the
  // journal's rules made it (a void entry still listed, a service date, a
  // journal that keeps moving).
  void editListings(std::function<void(std::int64_t after, JournalListing&)> edit) { edit_ = std::move(edit); }

 private:
  // Logs the call and throws its scripted failure, if any.
  void begin(Kind kind, std::int64_t number) const;

  FakeJournalStorage storage_;
  std::function<void(std::int64_t, JournalListing&)> edit_;
  mutable std::vector<Call> calls_;
  // Per kind: how many calls are still to pass before each scripted failure.
  mutable std::map<Kind, std::vector<std::pair<int, CloudError>>> failures_;
};

}  // namespace sorrelby::testing
