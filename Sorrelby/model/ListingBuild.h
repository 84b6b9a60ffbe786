#pragma once
// The two records the views read the user's things from, built as pure functions of
// what they read so that each can be tested and measured without a model: the
// listing (every thing with its current cycle, the lists, the display of booked
// appointments, the next times) and the derived agenda record (open bookings and
// their lookups, hidden and linked events, slots and done slots by day). The model
// caches both (AppModelListing.cpp, AppModelDerived.cpp).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/resources/SlotRules.h"
#include "core/calendar/CopyPass.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

// Every tracker of the state, taken in id order, with its cycle for `today` and `now`.
// A tracker whose cycle fails is left out of everything and named in `failures`; a
// booked tracker whose next cycle fails or ends is listed without a next time.
AppModelTypes::Listing buildListing(const GlobalState& state, CalendarDate today, LocalDateTime now);

// The listing kept from one state to the next. Each thing's cycle, next time and
// counted occurrences are kept with the very records they were worked out from (the
// tracker row, and the state they were read from): an update works out again only
// the things whose tracker row, occurrence or anchor records that state does not
// share. What depends on every thing is then made again from the kept things: the
// list order, the lists, the booking display and the lookups. A new today, or
// `forget` (the model calls it when a planned moment passed), works out every thing
// again. Gives what buildListing gives for the same state.
class ListingKeeper {
 public:
  ListingKeeper();
  ~ListingKeeper();
  ListingKeeper(ListingKeeper&&) noexcept;
  ListingKeeper& operator=(ListingKeeper&&) noexcept;

  // `previous`, the listing the last update gave, given back as it was: the entries of
  // the things that did not change are taken from it instead of made again. Any other
  // listing is not read.
  AppModelTypes::Listing update(const GlobalState& state, CalendarDate today, LocalDateTime now,
                                AppModelTypes::Listing previous = {});
  void forget();
  // How many things the last update worked out.
  std::size_t workedOut() const noexcept { return workedOut_; }
  // How many updates made the lists and the display again over every thing (a new
  // today, a forget, changed tracker rows, many changed things, a listing not given back).
  std::size_t builds() const noexcept { return builds_; }

  // What is kept of one thing (ListingBuild.cpp).
  struct Kept;

 private:
  static constexpr std::size_t noRank = static_cast<std::size_t>(-1);
  // Over the same things as the last update and its listing, a few of them changed:
  // their parts of the listing are taken out and put back in.
  // The tracker rows that changed since the held state: positions among the kept things.
  struct TrackerChanges {
    std::vector<std::pair<std::size_t, const Stamped<Tracker>*>> replaced;
    std::vector<std::size_t> removed;
    // In id order.
    std::vector<const Stamped<Tracker>*> added;
  };
  // False when more than `most` rows changed, or a change would list an id twice.
  bool readTrackerChanges(const GlobalState& state, std::size_t most, TrackerChanges& changes) const;
  AppModelTypes::Listing updateFew(const GlobalState& state, LocalDateTime now,
                                   const std::set<std::string, std::less<>>& touched, const TrackerChanges& changes,
                                   AppModelTypes::Listing previous);
  AppModelTypes::Listing rebuild(const GlobalState& state, LocalDateTime now,
                                 const std::set<std::string, std::less<>>& touched, bool given,
                                 AppModelTypes::Listing previous);

  // The state the kept things were worked out from: it holds the tracker rows they
  // point to, and the next update reads what changed against it.
  GlobalState held_;
  std::optional<CalendarDate> today_;
  std::vector<Kept> kept_;
  // The list order the last update made, as positions in kept_, and each thing's place
  // in it (noRank: not listed), which is where its entry lies.
  std::vector<std::size_t> order_;
  std::vector<std::size_t> rank_;
  bool orderKept_ = false;
  // Whether no two kept things share an id.
  bool idsUnique_ = false;
  // Whether no occurrence id is masked by two things in the display the last update gave.
  bool maskedOnce_ = false;
  std::size_t workedOut_ = 0;
  std::size_t builds_ = 0;
  // The entries the last update gave, known by where they lie, to know them given back.
  const void* givenEntries_ = nullptr;
  std::size_t givenCount_ = 0;
};

// What the agenda draws of the listed things. The revisions of the result are left
// at 0: the model sets them to its own.
AppModelTypes::Derived buildDerived(const GlobalState& state, const AppModelTypes::Listing& listing,
                                    const std::map<std::string, AppModelTypes::BookingLink>& bookingLinks,
                                    const CopyPass::Links& copyLinks, const SlotRules& slotRules,
                                    CalendarDate today);

// The derived record kept from one state to the next. Of the occurrences, it reads
// only those booked, or linked to an event or a calendar uid: they are kept in table
// order, and an update reads again only the occurrence rows that the state does not
// share with the one before. The record is then made from them, the listing, the
// events and the links, which every answer of it may depend on.
// Gives what buildDerived gives for the same arguments.
class DerivedKeeper {
 public:
  DerivedKeeper();
  ~DerivedKeeper();
  DerivedKeeper(DerivedKeeper&&) noexcept;
  DerivedKeeper& operator=(DerivedKeeper&&) noexcept;

  AppModelTypes::Derived update(const GlobalState& state, const AppModelTypes::Listing& listing,
                                const std::map<std::string, AppModelTypes::BookingLink>& bookingLinks,
                                const CopyPass::Links& copyLinks, const SlotRules& slotRules, CalendarDate today);
  // Reads the occurrences of `state` ahead of the first update over it, which then
  // reads only what changed since: the thread that read the book does, while it works
  // out the listing.
  void prime(const GlobalState& state) { read(state); }
  // How many occurrence rows the last update read.
  std::size_t rowsRead() const noexcept { return rowsRead_; }

 private:
  void read(const GlobalState& state);

  GlobalState held_;
  bool primed_ = false;
  // By the occurrences table's order (the composed row id).
  std::map<std::string, const Stamped<OccurrenceRecord>*, std::less<>> kept_;
  std::size_t rowsRead_ = 0;
};

// The day and the minute a listing is worked out for (the model's today() and now()).
struct ListingMoment {
  CalendarDate today;
  LocalDateTime now;
  friend bool operator==(const ListingMoment&, const ListingMoment&) = default;
};

// The listing of a stored state worked out before the model has it, on the thread
// that read the book: the state as the model installs it (GlobalState::migrated), the
// moment it was worked out for, and the keeper that gave it, handed to the model
// whole. The model takes it when its own moment is the same, else works it out again.
// Beside it, the derived record's keeper primed with the same state.
struct PreparedListing {
  GlobalState state;
  ListingMoment moment;
  ListingKeeper keeper;
  AppModelTypes::Listing listing;
  DerivedKeeper derived;
};

// `stored` migrated, and its listing at `moment`; the derived keeper is primed on a
// thread of its own meanwhile.
PreparedListing prepareListing(const GlobalState& stored, ListingMoment moment);

}  // namespace sorrelby
