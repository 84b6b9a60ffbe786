#include "Sorrelby/model/ListingBuild.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/store/TaskPool.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineConfig.h"
#include "core/engine/EngineError.h"
#include "core/engine/ListedThing.h"
#include "core/values/CoreError.h"
#include "core/values/CowTableDiff.h"

namespace sorrelby {

using Entry = AppModelTypes::Entry;
using Listing = AppModelTypes::Listing;
using Derived = AppModelTypes::Derived;
using OpenBooking = AppModelTypes::OpenBooking;

namespace {

std::string coreErrorCode(const CoreError& error) {
  switch (error.errorCase()) {
    case CoreError::Case::invalidDate: return "invalid_date";
    case CoreError::Case::invalidDuration: return "invalid_duration";
    case CoreError::Case::invalidSetting: return "invalid_setting";
  }
  return "core_error";
}

}  // namespace

struct ListingKeeper::Kept {
  // The tracker row the thing was worked out from.
  const Stamped<Tracker>* row = nullptr;
  // Whether it was worked out from the state the keeper holds.
  bool worked = false;
  // None when the cycle failed, with the error's code in `failure`.
  std::optional<Engine::ListedThing> listed;
  // Only booked things have one: kept apart, so that the others carry a pointer.
  std::unique_ptr<const Cycle> next;
  std::string failure;
  // The moment its part of the booking display was made at.
  LocalDateTime shownAt;
};

namespace {

using Kept = ListingKeeper::Kept;

// The ids of the trackers whose records differ between two versions of a table of
// records filed by tracker: read off the rows the versions do not share.
template <class Record>
void addTouchedTrackers(const StampedTable<Record>& newer, const StampedTable<Record>& older,
                        std::set<std::string, std::less<>>& touched) {
  forEachRowChange(newer, older, [&touched](const auto* mine, const auto* theirs) {
    if (mine != nullptr) touched.insert(mine->second.value.trackerId);
    if (theirs != nullptr) touched.insert(theirs->second.value.trackerId);
    return true;
  });
}

void workOut(Kept& kept, const GlobalState& state, CalendarDate today, LocalDateTime now) {
  const Tracker& tracker = kept.row->value;
  const OccurrenceIndex::Range occurrences = state.occurrenceRangeOf(tracker.id);
  kept.worked = true;
  kept.listed.reset();
  kept.next.reset();
  kept.failure.clear();
  // Read off the state's indexes: only this thing's records are walked.
  EngineInput input{.today = today,
                    .tracker = tracker,
                    .occurrences = occurrences.copies(),
                    .anchors = state.anchorsOf(tracker.id),
                    .now = now};
  std::optional<Cycle> cycle;
  try {
    cycle = Engine::computeCycle(input);
  } catch (const EngineError& error) {
    kept.failure = std::string(error.code());
    return;
  } catch (const CoreError& error) {
    kept.failure = coreErrorCode(error);
    return;
  }
  try {
    if (std::optional<Cycle> next = Engine::next(input)) kept.next = std::make_unique<const Cycle>(std::move(*next));
  } catch (const EngineError&) {
    // No next time: the thing is listed all the same.
  } catch (const CoreError&) {
  }
  kept.listed.emplace(tracker, std::move(*cycle), std::move(input.occurrences));
  // Kept for the lists and the booking display only: of a long history, what they read
  // (the booked occurrences, the completions of the done list's months, those done by
  // someone), so that the kept things stay small.
  const CalendarDate doneFrom = today.addingMonths(-EngineConfig::doneListMonths);
  kept.listed->keepOccurrences([doneFrom](const Occurrence& o) {
    return o.appointmentDate || (o.isDone() && o.completedOn && (o.doneBy || *o.completedOn > doneFrom));
  });
}

// Works out the things at `indexes`: many of them are cut into runs worked out side by
// side on helper threads (each thing reads only its own rows).
void workOutAll(std::vector<Kept>& kept, const std::vector<std::size_t>& indexes, const GlobalState& state,
                CalendarDate today, LocalDateTime now) {
  constexpr std::size_t thingsPerRun = 1024;
  const std::size_t runs = std::min(usableCores(), std::max<std::size_t>(1, indexes.size() / thingsPerRun));
  std::vector<std::exception_ptr> errors(runs);
  const auto workRun = [&](std::size_t run) {
    try {
      for (std::size_t i = indexes.size() * run / runs; i < indexes.size() * (run + 1) / runs; ++i) {
        workOut(kept[indexes[i]], state, today, now);
      }
    } catch (...) {
      errors[run] = std::current_exception();  // only running out of memory gets here
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t run = 1; run < runs; ++run) helpers.emplace_back(workRun, run);
    workRun(0);
  }  // the helpers join here
  for (const auto& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

// The listed things by id, as positions of their entries (`rank`: each thing's place in
// list order, `unlisted` for none); of an id listed twice, the first in list order.
// Things lie in id order, so one walk gives the id order. `byId` is the lookup made
// before, whose room is used again.
constexpr std::size_t unlisted = static_cast<std::size_t>(-1);  // the keeper's noRank

std::vector<std::size_t> lookup(const std::vector<Kept>& things, const std::vector<std::size_t>& rank,
                                std::vector<std::size_t> byId) {
  byId.clear();
  byId.reserve(things.size());
  const std::string* last = nullptr;
  for (std::size_t i = 0; i < things.size(); ++i) {
    if (rank[i] == unlisted) continue;
    const std::string& id = things[i].row->value.id;
    if (last != nullptr && *last == id) {
      byId.back() = std::min(byId.back(), rank[i]);
      continue;
    }
    byId.push_back(rank[i]);
    last = &id;
  }
  return byId;
}

// Puts the listed things of `stale` in their places in `order` (positions in `things`,
// in list order): the engine's order, ties in position order, as a stable sort leaves them.
void putInOrder(std::vector<std::size_t>& order, const std::vector<Kept>& things,
                const std::vector<std::size_t>& stale) {
  const auto before = [&things](std::size_t a, std::size_t b) {
    const Engine::ListedThing& x = *things[a].listed;
    const Engine::ListedThing& y = *things[b].listed;
    if (Engine::thingOrder(x.tracker, x.cycle, y.tracker, y.cycle)) return true;
    if (Engine::thingOrder(y.tracker, y.cycle, x.tracker, x.cycle)) return false;
    return a < b;
  };
  for (const std::size_t i : stale) {
    if (things[i].listed) order.insert(std::ranges::lower_bound(order, i, before), i);
  }
}

// The kept things as the lists keeper reads them: by tracker id (the things lie in id
// order, no id twice) and by their place in list order.
class KeptThings final : public Engine::ListsKeeper::Things {
 public:
  KeptThings(const std::vector<Kept>& things, const std::vector<std::size_t>& rank) : things_(things), rank_(rank) {}
  const Engine::ListedThing& thing(std::string_view id) const override { return *things_[at(id)].listed; }
  std::size_t place(std::string_view id) const override { return rank_[at(id)]; }
  std::size_t at(std::string_view id) const {
    return static_cast<std::size_t>(
        std::ranges::partition_point(things_, [id](const Kept& kept) { return kept.row->value.id < id; }) -
        things_.begin());
  }

 private:
  const std::vector<Kept>& things_;
  const std::vector<std::size_t>& rank_;
};

}  // namespace

ListingKeeper::ListingKeeper() = default;
ListingKeeper::~ListingKeeper() = default;
ListingKeeper::ListingKeeper(ListingKeeper&&) noexcept = default;
ListingKeeper& ListingKeeper::operator=(ListingKeeper&&) noexcept = default;

void ListingKeeper::forget() {
  kept_.clear();
  order_.clear();
  rank_.clear();
  orderKept_ = false;
  idsUnique_ = false;
  maskedOnce_ = false;
  held_ = GlobalState{};
  today_.reset();
  givenEntries_ = nullptr;
  givenCount_ = 0;
}

PreparedListing prepareListing(const GlobalState& stored, ListingMoment moment) {
  PreparedListing prepared{.state = stored.migrated(), .moment = moment, .keeper = {}, .listing = {}, .derived = {}};
  {
    // Both only read the state; the thread is joined before the listing's failure, if any, goes on.
    const std::jthread priming([&prepared] { prepared.derived.prime(prepared.state); });
    prepared.listing = prepared.keeper.update(prepared.state, moment.today, moment.now);
  }
  return prepared;
}

Listing ListingKeeper::update(const GlobalState& state, CalendarDate today, LocalDateTime now, Listing previous) {
  if (today_ != today) forget();
  today_ = today;
  // The listing the last update gave, unless another one came.
  const bool given =
      givenEntries_ != nullptr && previous.entries.data() == givenEntries_ && previous.entries.size() == givenCount_;
  givenEntries_ = nullptr;
  givenCount_ = 0;
  try {
    // Kept things were worked out from held_ (a failed update forgets them all).
    const bool primed = !kept_.empty();
    const bool sameRows = state.trackers.sharesRowsWith(held_.trackers);
    // The things worked out from the held state whose occurrence or anchor records
    // changed since: read off the rows the two states do not share, so an edit of one
    // thing reads that thing's paths of the tables, not every record.
    std::set<std::string, std::less<>> touched;
    if (primed) {
      addTouchedTrackers(state.occurrences, held_.occurrences, touched);
      addTouchedTrackers(state.anchors, held_.anchors, touched);
    }
    // A few things changed, over the things of the last update and its listing: their
    // parts are taken out and put back in. Many changed things, or ids listed twice, are
    // made again over every thing.
    const std::size_t most = std::max<std::size_t>(8, kept_.size() / 256);
    TrackerChanges changes;
    if (given && primed && orderKept_ && idsUnique_ && maskedOnce_ && touched.size() <= most &&
        (sameRows || readTrackerChanges(state, most - touched.size(), changes))) {
      return updateFew(state, now, touched, changes, std::move(previous));
    }
    return rebuild(state, now, touched, given, std::move(previous));
  } catch (...) {
    forget();  // what was lent may be lost: everything is worked out again next time
    throw;
  }
}

bool ListingKeeper::readTrackerChanges(const GlobalState& state, std::size_t most, TrackerChanges& changes) const {
  const KeptThings things(kept_, rank_);
  std::size_t count = 0;
  const bool few = forEachRowChange(state.trackers, held_.trackers, [&](const auto* mine, const auto* theirs) {
    if (++count > most) return false;
    if (theirs != nullptr) {
      const std::size_t at = things.at(theirs->second.value.id);
      if (at == kept_.size() || kept_[at].row != &theirs->second) return false;
      if (mine != nullptr && mine->second.value.id == theirs->second.value.id) {
        changes.replaced.emplace_back(at, &mine->second);
        return true;
      }
      changes.removed.push_back(at);
    }
    if (mine != nullptr) changes.added.push_back(&mine->second);
    return true;
  });
  if (!few) return false;
  // A new thing whose id another thing keeps would list the id twice.
  std::ranges::sort(changes.added, {}, [](const Stamped<Tracker>* row) -> const std::string& { return row->value.id; });
  for (std::size_t i = 0; i < changes.added.size(); ++i) {
    const std::string& id = changes.added[i]->value.id;
    if (i > 0 && changes.added[i - 1]->value.id == id) return false;
    const std::size_t at = things.at(id);
    if (at < kept_.size() && kept_[at].row->value.id == id && std::ranges::find(changes.removed, at) == changes.removed.end()) {
      return false;
    }
  }
  return true;
}

Listing ListingKeeper::updateFew(const GlobalState& state, LocalDateTime now,
                                 const std::set<std::string, std::less<>>& touched, const TrackerChanges& changes,
                                 Listing previous) {
  std::vector<Kept>& things = kept_;
  const CalendarDate today = *today_;
  const KeptThings before(things, rank_);
  // The things that change, as positions among the kept things before the new and
  // removed ones come and go.
  std::vector<std::size_t> stale;
  for (const std::string& id : touched) {
    const std::size_t at = before.at(id);
    if (at < things.size() && things[at].row->value.id == id) stale.push_back(at);
  }
  for (const auto& [at, row] : changes.replaced) stale.push_back(at);
  stale.insert(stale.end(), changes.removed.begin(), changes.removed.end());
  std::ranges::sort(stale);
  stale.erase(std::ranges::unique(stale).begin(), stale.end());
  Listing built = std::move(previous);
  // Each changed thing's part of the lists, the display and the entries goes out as
  // it was listed, and comes back in as it is now.
  Engine::ListsKeeper lists(built.lists, before, today);
  std::vector<std::size_t> entriesOut;
  for (const std::size_t i : stale) {
    const Kept& kept = things[i];
    if (!kept.listed) continue;
    lists.takeOut(*kept.listed);
    BookingEvents::takeOut(built.display, BookingEvents::displayOf(*kept.listed, today, kept.shownAt));
    entriesOut.push_back(rank_[i]);
  }
  // The list order the last update made, without them.
  std::vector<bool> isStale(things.size());
  for (const std::size_t i : stale) isStale[i] = true;
  std::erase_if(order_, [&isStale](std::size_t i) { return isStale[i]; });
  const auto dropListed = [&built](const std::string& id) {
    built.nextTimes.erase(id);
    const auto failed = std::ranges::lower_bound(built.failures, id, {}, [](const auto& f) -> const std::string& {
      return f.first;
    });
    if (failed != built.failures.end() && failed->first == id) built.failures.erase(failed);
  };

  // Changed tracker rows: a row replaced in place, removed and new things taken out
  // and put in by id, the positions of the others moved along.
  for (const auto& [at, row] : changes.replaced) things[at].row = row;
  if (!changes.removed.empty() || !changes.added.empty()) {
    std::vector<bool> removed(things.size());
    for (const std::size_t at : changes.removed) {
      removed[at] = true;
      dropListed(things[at].row->value.id);
    }
    std::vector<std::size_t> newAt(things.size(), noRank);
    std::vector<Kept> moved;
    moved.reserve(things.size() - changes.removed.size() + changes.added.size());
    std::vector<std::size_t> added;
    auto next = changes.added.begin();
    for (std::size_t i = 0; i <= things.size(); ++i) {
      while (next != changes.added.end() && (i == things.size() || (*next)->value.id < things[i].row->value.id)) {
        added.push_back(moved.size());
        moved.emplace_back().row = *next++;
      }
      if (i == things.size()) break;
      if (removed[i]) continue;
      newAt[i] = moved.size();
      moved.push_back(std::move(things[i]));
    }
    things = std::move(moved);
    for (std::size_t& i : order_) i = newAt[i];
    std::vector<std::size_t> movedStale = std::move(added);
    for (const std::size_t i : stale) {
      if (newAt[i] != noRank) movedStale.push_back(newAt[i]);
    }
    std::ranges::sort(movedStale);
    stale = std::move(movedStale);
    rank_.assign(things.size(), noRank);
  }
  workedOut_ = stale.size();

  workOutAll(things, stale, state, today, now);

  // The things worked out again are put back in the order in their places (with the
  // engine's order, ties in position order, as a stable sort would leave them).
  putInOrder(order_, things, stale);
  std::ranges::fill(rank_, noRank);
  for (std::size_t place = 0; place < order_.size(); ++place) rank_[order_[place]] = place;

  bool maskedOnce = true;
  std::vector<std::size_t> entriesIn;
  for (const std::size_t i : stale) {
    Kept& kept = things[i];
    const std::string& id = kept.row->value.id;
    dropListed(id);
    if (!kept.listed) {
      built.failures.emplace(std::ranges::lower_bound(built.failures, id, {}, [](const auto& f) -> const std::string& {
        return f.first;
      }), id, kept.failure);
      continue;
    }
    if (kept.next) built.nextTimes.emplace(id, *kept.next);
    lists.putIn(*kept.listed);
    kept.shownAt = now;
    maskedOnce = BookingEvents::putIn(built.display, BookingEvents::displayOf(*kept.listed, today, now)) && maskedOnce;
    entriesIn.push_back(i);
  }
  lists.finish();
  auto& entries = built.entries;
  const auto entryAt = [&entries](std::size_t at) { return entries.begin() + static_cast<std::ptrdiff_t>(at); };
  if (entriesOut.size() == 1 && entriesIn.size() == 1) {
    // One thing moved: only the entries between its two places move, by one.
    const std::size_t from = entriesOut.front(), to = rank_[entriesIn.front()];
    if (from < to) std::move(entryAt(from + 1), entryAt(to + 1), entryAt(from));
    if (to < from) std::move_backward(entryAt(to), entryAt(from), entryAt(from + 1));
    const Engine::ListedThing& listed = *things[entriesIn.front()].listed;
    entries[to] = Entry{.tracker = listed.tracker, .cycle = listed.cycle};
  } else {
    std::ranges::sort(entriesOut, std::greater<>());
    for (const std::size_t at : entriesOut) entries.erase(entryAt(at));
    std::ranges::sort(entriesIn, {}, [this](std::size_t i) { return rank_[i]; });
    for (const std::size_t i : entriesIn) {
      const Engine::ListedThing& listed = *things[i].listed;
      entries.insert(entryAt(rank_[i]), Entry{.tracker = listed.tracker, .cycle = listed.cycle});
    }
  }
  built.byId = lookup(things, rank_, std::move(built.byId));
  maskedOnce_ = maskedOnce;
  held_ = state;
  givenEntries_ = built.entries.data();
  givenCount_ = built.entries.size();
  return built;
}

Listing ListingKeeper::rebuild(const GlobalState& state, LocalDateTime now,
                               const std::set<std::string, std::less<>>& touched, bool given, Listing previous) {
  const CalendarDate today = *today_;
  ++builds_;
  const bool primed = !kept_.empty();
  // The things in tracker id order, rows of one id in table order; each keeps what
  // was worked out for its row, and where its entry lay in the listing given back.
  std::vector<Kept> things;
  std::vector<std::size_t> entryAt;
  const bool sameRows = state.trackers.sharesRowsWith(held_.trackers);
  if (sameRows) {
    things = std::move(kept_);
    entryAt = std::move(rank_);
  } else {
    std::vector<const Stamped<Tracker>*> rows;
    rows.reserve(state.trackers.size());
    for (const auto& [rowId, row] : state.trackers) rows.push_back(&row);
    std::ranges::stable_sort(rows, [](const Stamped<Tracker>* a, const Stamped<Tracker>* b) {
      return a->value.id < b->value.id;
    });
    std::unordered_map<const Stamped<Tracker>*, std::size_t> keptAt;
    keptAt.reserve(kept_.size());
    for (std::size_t i = 0; i < kept_.size(); ++i) keptAt.emplace(kept_[i].row, i);
    things.reserve(rows.size());
    entryAt.reserve(rows.size());
    for (const Stamped<Tracker>* row : rows) {
      if (const auto found = keptAt.find(row); found != keptAt.end()) {
        things.push_back(std::move(kept_[found->second]));
        entryAt.push_back(found->second < rank_.size() ? rank_[found->second] : noRank);
      } else {
        things.emplace_back().row = row;
        entryAt.push_back(noRank);
      }
    }
  }
  kept_.clear();
  rank_.clear();
  entryAt.resize(things.size(), noRank);

  std::vector<std::size_t> stale;
  for (std::size_t i = 0; i < things.size(); ++i) {
    const Kept& kept = things[i];
    if (!kept.worked || (!touched.empty() && touched.contains(kept.row->value.id))) stale.push_back(i);
  }
  workOutAll(things, stale, state, today, now);
  workedOut_ = stale.size();
  // A thing worked out again, or new, takes no entry of the listing given back.
  for (const std::size_t i : stale) entryAt[i] = noRank;
  if (!given) std::ranges::fill(entryAt, noRank);

  // The list order, as positions in `things`. Over the same things as the last
  // update, the order it made is kept and only the things worked out again are
  // taken out and put back in their places (with the engine's order, ties in
  // position order, as a stable sort would leave them).
  std::vector<std::size_t> order;
  const bool sameThings = primed && sameRows && orderKept_;
  if (sameThings) {
    std::vector<bool> isStale(things.size());
    for (const std::size_t i : stale) isStale[i] = true;
    order.reserve(order_.size() + stale.size());
    for (const std::size_t i : order_) {
      if (!isStale[i]) order.push_back(i);
    }
    putInOrder(order, things, stale);
  }

  Listing built;
  // The listed things are lent to the lists and given back after.
  std::vector<Engine::ListedThing> listed;
  std::vector<std::size_t> lentFrom;
  listed.reserve(things.size());
  lentFrom.reserve(things.size());
  for (std::size_t i = 0; i < things.size(); ++i) {
    Kept& kept = things[i];
    const std::string& id = kept.row->value.id;
    kept.shownAt = now;
    if (!kept.listed) {
      built.failures.emplace_back(id, kept.failure);
      continue;
    }
    if (kept.next) built.nextTimes.emplace(id, *kept.next);
    listed.push_back(std::move(*kept.listed));
    lentFrom.push_back(i);
  }
  if (!sameThings) {
    for (const std::size_t index : Engine::listOrder(listed)) order.push_back(lentFrom[index]);
  }
  std::vector<std::size_t> listedAt(things.size());
  for (std::size_t index = 0; index < lentFrom.size(); ++index) listedAt[lentFrom[index]] = index;
  // The order again, as positions in `listed`, for the lists.
  std::vector<std::size_t> listedOrder;
  listedOrder.reserve(order.size());
  for (const std::size_t thing : order) listedOrder.push_back(listedAt[thing]);
  built.entries.reserve(listed.size());
  std::vector<std::size_t> rank(things.size(), noRank);
  for (const std::size_t thing : order) {
    const std::size_t index = listedAt[thing];
    const Kept& kept = things[thing];
    const std::size_t at = entryAt[thing];
    if (at < previous.entries.size() && previous.entries[at].tracker.id == kept.row->value.id) {
      built.entries.push_back(std::move(previous.entries[at]));
    } else {
      built.entries.push_back(Entry{.tracker = listed[index].tracker, .cycle = listed[index].cycle});
    }
    rank[thing] = built.entries.size() - 1;
  }
  built.lists = Engine::lists(listed, today, listedOrder);
  built.display = BookingEvents::display(listed, today, now, &maskedOnce_);
  for (std::size_t i = 0; i < listed.size(); ++i) things[lentFrom[i]].listed.emplace(std::move(listed[i]));
  built.byId = lookup(things, rank, std::move(previous.byId));
  idsUnique_ = std::ranges::adjacent_find(things, [](const Kept& a, const Kept& b) {
                 return a.row->value.id == b.row->value.id;
               }) == things.end();

  order_ = std::move(order);
  rank_ = std::move(rank);
  orderKept_ = true;
  kept_ = std::move(things);
  held_ = state;
  givenEntries_ = built.entries.data();
  givenCount_ = built.entries.size();
  return built;
}

Listing buildListing(const GlobalState& state, CalendarDate today, LocalDateTime now) {
  ListingKeeper keeper;
  return keeper.update(state, today, now);
}

namespace {

// What the derived record reads of an occurrence: its booking, its event, its uid.
bool readByDerived(const Occurrence& occurrence) {
  return (occurrence.isOpen() && occurrence.appointmentDate) || occurrence.eventId || occurrence.calendarEventUid;
}

}  // namespace

DerivedKeeper::DerivedKeeper() = default;
DerivedKeeper::~DerivedKeeper() = default;
DerivedKeeper::DerivedKeeper(DerivedKeeper&&) noexcept = default;
DerivedKeeper& DerivedKeeper::operator=(DerivedKeeper&&) noexcept = default;

void DerivedKeeper::read(const GlobalState& state) {
  rowsRead_ = 0;
  try {
    const auto keep = [this](const std::string& rowId, const Stamped<OccurrenceRecord>& row) {
      if (!readByDerived(row.value.occurrence)) return;
      std::string composed = detail::composedKeyIfDifferent(rowId);
      kept_.insert_or_assign(composed.empty() ? rowId : std::move(composed), &row);
    };
    if (!primed_) {
      kept_.clear();
      for (const auto& [rowId, row] : state.occurrences) keep(rowId, row);
      rowsRead_ = state.occurrences.size();
    } else {
      // Only the rows the two states do not share: a row put in again, even equal,
      // lies elsewhere, and the one before goes with the state before.
      forEachRowChange(state.occurrences, held_.occurrences, [&](const auto* mine, const auto* theirs) {
        ++rowsRead_;
        if (theirs != nullptr) {
          const std::string composed = detail::composedKeyIfDifferent(theirs->first);
          kept_.erase(composed.empty() ? theirs->first : composed);
        }
        if (mine != nullptr) keep(mine->first, mine->second);
        return true;
      });
    }
    held_ = state;
    primed_ = true;
  } catch (...) {
    // Read everything again next time.
    kept_.clear();
    primed_ = false;
    held_ = GlobalState{};
    throw;
  }
}

Derived DerivedKeeper::update(const GlobalState& state, const Listing& listing,
                              const std::map<std::string, AppModelTypes::BookingLink>& bookingLinks,
                              const CopyPass::Links& copyLinks, const SlotRules& slotRules, CalendarDate today) {
  read(state);
  Derived derived;
  derived.today = today;

  const auto copyLocalId = [&](const std::optional<std::string>& eventId) -> const std::string* {
    if (!eventId) return nullptr;
    const auto link = copyLinks.find(*eventId);
    if (link == copyLinks.end() || !link->second.localId) return nullptr;
    return &*link->second.localId;
  };

  // Open bookings and their lookups; a later booking replaces an earlier one under one key.
  for (const auto& [key, row] : kept_) {
    const Occurrence& occurrence = row->value.occurrence;
    if (!occurrence.isOpen() || !occurrence.appointmentDate) continue;
    const auto* tracker = state.trackers.lookup(row->value.trackerId);
    if (!tracker || tracker->value.state != TrackerState::active) continue;
    OpenBooking booking{.trackerId = row->value.trackerId, .occurrence = occurrence, .updatedAt = row->updatedAt};
    derived.bookingByTracker.insert_or_assign(booking.trackerId, booking);
    if (occurrence.eventId) {
      derived.bookingByEventId.insert_or_assign(*occurrence.eventId, booking);
      if (const std::string* localId = copyLocalId(occurrence.eventId)) {
        derived.bookingByEventId.insert_or_assign(*localId, booking);
      }
      if (const auto* event = state.events.lookup(*occurrence.eventId); event && event->value.copyUid) {
        derived.bookingByUid.insert_or_assign(*event->value.copyUid, booking);
      }
    }
    if (const auto link = bookingLinks.find(occurrence.id); link != bookingLinks.end()) {
      derived.bookingByEventId.insert_or_assign(link->second.eventId, booking);
    }
    if (occurrence.calendarEventUid) derived.bookingByUid.insert_or_assign(*occurrence.calendarEventUid, booking);
    derived.openBookings.push_back(std::move(booking));
  }

  // Events the agenda draws itself, as slots and done slots.
  // Only masked occurrences that name an event or a uid, and their events, count
  // there: the others are not copied.
  const std::unordered_set<std::string_view> masked(listing.display.masked.begin(), listing.display.masked.end());
  std::vector<Occurrence> maskedOccurrences;
  std::unordered_set<std::string_view> maskedEventIds;
  for (const auto& [key, row] : kept_) {
    const Occurrence& occurrence = row->value.occurrence;
    if ((!occurrence.eventId && !occurrence.calendarEventUid) || !masked.contains(occurrence.id)) continue;
    maskedOccurrences.push_back(occurrence);
    if (occurrence.eventId) maskedEventIds.insert(*occurrence.eventId);
  }
  std::vector<Event> maskedEvents;
  for (const auto& [rowId, row] : state.events) {
    if (maskedEventIds.contains(row.value.id)) maskedEvents.push_back(row.value);
  }
  const BookingEvents::Hidden hidden = BookingEvents::hidden(listing.display, maskedOccurrences, maskedEvents, {});
  derived.hiddenIds.insert(hidden.events.begin(), hidden.events.end());
  derived.hiddenUids.insert(hidden.uids.begin(), hidden.uids.end());
  for (const std::string& occurrenceId : listing.display.masked) {
    if (const auto* row = state.occurrences.lookup(occurrenceId)) {
      if (const std::string* localId = copyLocalId(row->value.occurrence.eventId)) derived.hiddenIds.insert(*localId);
    }
    if (const auto link = bookingLinks.find(occurrenceId); link != bookingLinks.end()) {
      derived.hiddenIds.insert(link->second.eventId);
    }
  }

  // Slots: the current appointment of each listed thing, in list order.
  for (const Entry& entry : listing.entries) {
    if (!entry.cycle.appointmentDate) continue;
    const std::optional<WallTime> time = wallTimeFromText(entry.cycle.appointmentTime);
    derived.slotsByDay[*entry.cycle.appointmentDate].push_back(AppModelTypes::Slot{
        .entry = entry,
        .day = *entry.cycle.appointmentDate,
        .start = time.value_or(slotRules.defaultStart),
        .isWholeDay = !time.has_value(),
    });
  }

  // Done slots, in the display's order; markers of unknown trackers are skipped.
  for (const BookingEvents::Done& marker : listing.display.done) {
    const auto* row = state.trackers.lookup(marker.trackerId);
    if (!row) continue;
    const Tracker& tracker = row->value;
    AppModelTypes::DoneSlot slot{
        .trackerId = tracker.id,
        .occurrenceId = marker.occurrenceId,
        .title = tracker.title,
        .category = tracker.category,
        .once = tracker.rule.happensOnce(),
        .day = marker.day,
        .start = wallTimeFromText(marker.time),
    };
    derived.doneById.emplace(slot.occurrenceId, slot);
    derived.doneByDay[slot.day].push_back(std::move(slot));
  }

  // Every event linked to a thing.
  for (const auto& [occurrenceId, link] : bookingLinks) derived.linkedIds.insert(link.eventId);
  for (const auto& [eventId, link] : copyLinks) {
    if (link.localId) derived.linkedIds.insert(*link.localId);
  }
  for (const auto& [rowId, row] : state.events) {
    if (!row.value.copyUid) continue;
    derived.linkedIds.insert(row.value.id);
    derived.linkedUids.insert(*row.value.copyUid);
  }
  for (const auto& [key, row] : kept_) {
    if (row->value.occurrence.calendarEventUid) derived.linkedUids.insert(*row->value.occurrence.calendarEventUid);
  }
  return derived;
}

Derived buildDerived(const GlobalState& state, const Listing& listing,
                     const std::map<std::string, AppModelTypes::BookingLink>& bookingLinks,
                     const CopyPass::Links& copyLinks, const SlotRules& slotRules, CalendarDate today) {
  DerivedKeeper keeper;
  return keeper.update(state, listing, bookingLinks, copyLinks, slotRules, today);
}

}  // namespace sorrelby
