#pragma once
// The mass-deletion guard: before a journal pass reads or sends anything, the
// device's book is compared with the account (the book as the journal holds
// it). When the book deletes many of the account's records, in number and as a
// share of the account, the deletion is held for the user's answer instead of
// being sent: send it anyway, or put the records back.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/journal/JournalSettings.h"
#include "core/state/GlobalState.h"

namespace sorrelby {

class MassDeletion {
 public:
  // The counts the backup tab phrases its question with.
  struct Summary {
    // Keys of `lines` in "trackers", "contacts" and "events".
    std::int64_t things = 0;
    std::int64_t contacts = 0;
    std::int64_t events = 0;
    // All keys of `lines` when the three counts above are 0; else 0.
    std::int64_t others = 0;

    friend bool operator==(const Summary&, const Summary&) = default;
  };

  // `held` always holds `lines`.
  MassDeletion(std::set<std::string> lines, std::set<std::string> held)
      : lines_(std::move(lines)), held_(std::move(held)) {}

  // The keys of the records the book deletes and of which the account holds no
  // tombstone: the deletion as the user sees it.
  const std::set<std::string>& lines() const noexcept { return lines_; }
  // Every key whose deletion the book brings to the account and the account
  // does not hold yet: the deletion as it would be sent.
  const std::set<std::string>& held() const noexcept { return held_; }

  // The deletion the book brings to the account, when it reaches both
  // thresholds of the settings: at least massDeletionLines lines, and lines
  // making at least massDeletionShare of the account's record keys joined
  // with the lines. Reads no other setting; never fails.
  static std::optional<MassDeletion> check(const GlobalState& book, const GlobalState& account,
                                           const JournalSettings& settings);
  // What check would hold as `lines`, without the thresholds. (deletedLines(by:from:))
  static std::set<std::string> deletedLines(const GlobalState& book, const GlobalState& account);
  // `state` with each of the keys made what `source` holds there (copyLine):
  // record, carried row and tombstone set where the source has them, removed
  // where it has none. Other keys stay as they are.
  static GlobalState putBack(const std::set<std::string>& keys, GlobalState state,
                             const GlobalState& source);  // putBack(_:in:from:)

  // Table name (the text before the first "/", or the whole key) -> keys of `lines`.
  std::map<std::string, std::int64_t> countsByTable() const;
  // The counts of `lines`; `held` is not looked at.
  Summary summary() const;

  friend bool operator==(const MassDeletion&, const MassDeletion&) = default;

 private:
  std::set<std::string> lines_;
  std::set<std::string> held_;
};

}  // namespace sorrelby
