#include "core/layout/Lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/engine/Engine.h"
#include "core/engine/EngineConfig.h"
#include "core/engine/EngineError.h"
#include "core/engine/ListOrderKeys.h"
#include "core/layout/IdIndex.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::vector<std::string> Lists::Coming::all() const {
  std::vector<std::string> ids;
  ids.reserve(soon.size() + quarter.size() + later.size());
  ids.insert(ids.end(), soon.begin(), soon.end());
  ids.insert(ids.end(), quarter.begin(), quarter.end());
  ids.insert(ids.end(), later.begin(), later.end());
  return ids;
}

JSONValue toJSON(const DoneTime& row) {
  JSONObject o;
  put(o, "id", std::string(row.id));
  put(o, "trackerId", std::string(row.trackerId));
  put(o, "day", row.day);
  put(o, "isPresumed", row.isPresumed);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, DoneTime& out, SharedTexts& texts) {
  const JSONObject& o = json.asObject();
  std::string id = required<std::string>(o, "id");
  std::string trackerId = required<std::string>(o, "trackerId");
  const auto day = required<CalendarDate>(o, "day");
  const bool isPresumed = required<bool>(o, "isPresumed");
  const std::size_t idSize = id.size();
  const std::string_view both = texts.keep(std::move(id.append(trackerId)));
  out = DoneTime{both.substr(0, idSize), both.substr(idSize), day, isPresumed};
}

JSONValue toJSON(const Lists::Coming& coming) {
  JSONObject o;
  put(o, "soon", coming.soon.strings());
  put(o, "quarter", coming.quarter.strings());
  put(o, "later", coming.later.strings());
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Lists::Coming& out) {
  const JSONObject& o = json.asObject();
  out = Lists::Coming{IdList(required<std::vector<std::string>>(o, "soon")),
                      IdList(required<std::vector<std::string>>(o, "quarter")),
                      IdList(required<std::vector<std::string>>(o, "later"))};
}

JSONValue toJSON(const Lists::Todo& todo) {
  JSONObject o;
  put(o, "now", todo.now.strings());
  put(o, "month", todo.month.strings());
  put(o, "quarter", todo.quarter.strings());
  put(o, "later", todo.later.strings());
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Lists::Todo& out) {
  const JSONObject& o = json.asObject();
  out = Lists::Todo{
      IdList(required<std::vector<std::string>>(o, "now")), IdList(required<std::vector<std::string>>(o, "month")),
      IdList(required<std::vector<std::string>>(o, "quarter")), IdList(required<std::vector<std::string>>(o, "later"))};
}

JSONValue toJSON(const Lists::Headline& headline) {
  JSONObject o;
  put(o, "toPlace", headline.toPlace);
  put(o, "late", headline.late);
  put(o, "nextId", headline.nextId);
  put(o, "nextDate", headline.nextDate);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Lists::Headline& out) {
  const JSONObject& o = json.asObject();
  out = Lists::Headline{required<std::int64_t>(o, "toPlace"), required<std::int64_t>(o, "late"),
                        optional<std::string>(o, "nextId"), optional<CalendarDate>(o, "nextDate")};
}

JSONValue toJSON(const Lists& lists) {
  JSONObject o;
  put(o, "toPlace", lists.toPlace.strings());
  put(o, "upcoming", lists.upcoming.strings());
  put(o, "bands", lists.bands.strings());
  put(o, "coming", lists.coming);
  put(o, "done", lists.done);
  put(o, "moment", lists.moment.strings());
  put(o, "planned", lists.planned.strings());
  put(o, "estimated", lists.estimated.strings());
  put(o, "todo", lists.todo);
  put(o, "year", lists.year.strings());
  put(o, "actionable", lists.actionable);
  put(o, "headline", lists.headline);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Lists& out) {
  const JSONObject& o = json.asObject();
  Lists l;
  l.toPlace = IdList(required<std::vector<std::string>>(o, "toPlace"));
  l.upcoming = IdList(required<std::vector<std::string>>(o, "upcoming"));
  l.bands = IdList(required<std::vector<std::string>>(o, "bands"));
  l.coming = required<Lists::Coming>(o, "coming");
  const JSONValue& done = requiredMember(o, "done");
  try {
    for (const JSONValue& row : done.asArray()) fromJSON(row, l.done.emplace_back(), l.doneTexts);
  } catch (const DecodingError& error) {
    rethrowInMember(error, "done");
  }
  l.moment = IdList(required<std::vector<std::string>>(o, "moment"));
  l.planned = IdList(required<std::vector<std::string>>(o, "planned"));
  l.estimated = IdList(required<std::vector<std::string>>(o, "estimated"));
  l.todo = required<Lists::Todo>(o, "todo");
  l.year = IdList(required<std::vector<std::string>>(o, "year"));
  l.actionable = required<std::int64_t>(o, "actionable");
  l.headline = required<Lists::Headline>(o, "headline");
  out = std::move(l);
}

namespace Engine {
namespace {

// What one place of the ordering is in, told once from its thing's cycle. Two places
// with one tracker id hold the same thing, so a test by place is the test by id.
enum Mark : std::uint32_t {
  toPlaceMark = 1u << 0,
  upcomingMark = 1u << 1,
  soonMark = 1u << 2,
  quarterMark = 1u << 3,
  laterMark = 1u << 4,
  needsInputMark = 1u << 5,
  bookedMark = 1u << 6,
  estimatedMark = 1u << 7,
  yearMark = 1u << 8,
  bookmarkedMark = 1u << 9,
  actionableMark = 1u << 10,  // Cycle::isActionable
  lateMark = 1u << 11,        // to place and overdue
  todoNowMark = 1u << 12,
  todoMonthMark = 1u << 13,
  todoQuarterMark = 1u << 14,
  todoLaterMark = 1u << 15,
  markCount = 16,
};

std::uint32_t marksOf(const Cycle& c) {
  std::uint32_t m = 0;
  const bool actionableStatus = c.status == Status::toBook || c.status == Status::toDo || c.status == Status::overdue;
  if (actionableStatus && !c.snoozed) m |= toPlaceMark;
  if ((c.status == Status::scheduled && c.urgency == Urgency::month) || (actionableStatus && c.snoozed)) {
    m |= upcomingMark;
  }
  const bool coming = !(m & toPlaceMark) && (c.urgency || (m & upcomingMark));
  if (coming) {
    if ((m & upcomingMark) || (c.urgency && *c.urgency <= Urgency::month)) {
      m |= soonMark;
    } else if (c.urgency == Urgency::quarter) {
      m |= quarterMark;
    } else if (c.urgency == Urgency::later) {
      m |= laterMark;
    }
  }
  if (c.status == Status::needsInput) m |= needsInputMark;
  if (c.status == Status::booked) m |= bookedMark;
  if (coming && !(m & (toPlaceMark | needsInputMark | bookedMark))) m |= estimatedMark;
  if (c.status != Status::ended && c.status != Status::dismissed) m |= yearMark;
  if (c.bookmarked) m |= bookmarkedMark;
  if (c.isActionable()) m |= actionableMark;
  if ((m & toPlaceMark) && c.status == Status::overdue) m |= lateMark;
  if (c.urgency) {
    switch (*c.urgency) {
      case Urgency::late:
      case Urgency::now: m |= todoNowMark; break;
      case Urgency::month: m |= todoMonthMark; break;
      case Urgency::quarter: m |= todoQuarterMark; break;
      case Urgency::later: m |= todoLaterMark; break;
    }
  }
  return m;
}

// marksOf(c) read from a table: the marks depend on the status, the urgency, whether
// snoozed and whether bookmarked alone, and the table holds them for every such cycle.
std::uint32_t tabledMarksOf(const Cycle& c) {
  constexpr std::size_t statuses = static_cast<std::size_t>(Status::overdue) + 1;
  // The urgencies, and none.
  constexpr std::size_t urgencies = static_cast<std::size_t>(Urgency::later) + 2;
  const auto indexOf = [](Status status, std::optional<Urgency> urgency, bool snoozed, bool bookmarked) {
    const std::size_t u = urgency ? static_cast<std::size_t>(*urgency) : urgencies - 1;
    return ((static_cast<std::size_t>(status) * urgencies + u) * 2 + (snoozed ? 1 : 0)) * 2 + (bookmarked ? 1 : 0);
  };
  static const auto table = [&indexOf] {
    std::array<std::uint32_t, statuses * urgencies * 4> made{};
    for (std::size_t s = 0; s < statuses; ++s) {
      for (std::size_t u = 0; u < urgencies; ++u) {
        for (const bool snoozed : {false, true}) {
          for (const bool bookmarked : {false, true}) {
            Cycle one({}, static_cast<Status>(s));
            if (u + 1 < urgencies) one.urgency = static_cast<Urgency>(u);
            one.snoozed = snoozed;
            one.bookmarked = bookmarked;
            made[indexOf(one.status, one.urgency, snoozed, bookmarked)] = marksOf(one);
          }
        }
      }
    }
    return made;
  }();
  if (c.status > Status::overdue || (c.urgency && *c.urgency > Urgency::later)) return marksOf(c);
  return table[indexOf(c.status, c.urgency, c.snoozed, c.bookmarked)];
}

// One place of the ordering: its thing, what it is in, and its id read once.
struct Place {
  const ListedThing* thing;
  std::string_view id;
  std::uint32_t marks;
};

constexpr int noSegment = -1;

// Where a place stands in the bands: bookmarked to place, bookmarked upcoming, to place, upcoming.
int bandSegment(std::uint32_t marks) {
  const int base = (marks & bookmarkedMark) ? 0 : 2;
  if (marks & toPlaceMark) return base;
  if (marks & upcomingMark) return base + 1;
  return noSegment;
}

// Where a place stands in moment: to place, then needing input.
int momentSegment(std::uint32_t marks) {
  if (marks & toPlaceMark) return 0;
  if (marks & needsInputMark) return 1;
  return noSegment;
}

// One row of the done list, found before any view of it is made: its day, and where its
// id lies among the done rows' texts.
struct FoundDone {
  std::int64_t day;
  std::uint32_t textStart;
  std::uint32_t textSize;
  bool presumed;
};

constexpr std::string_view presumedPrefix = "presumed-";

// The day of the thing's presumed completion when it belongs in a done list from `from` on.
std::optional<CalendarDate> presumedDoneAfter(const Cycle& c, CalendarDate from) {
  if (c.presumedDone && c.presumedDoneOn && *c.presumedDoneOn > from) return c.presumedDoneOn;
  return std::nullopt;
}

// The places in list order, with a tracker id listed twice giving its first thing at both.
struct Ordering {
  std::vector<Place> places;
  // The position among the things of the thing each place shows.
  std::vector<std::size_t> thingAt;
  // Every thing's id side by side, in the things' order, in one block: the places' ids,
  // and every list's, point into it.
  SharedTexts texts;
  // How many places carry each mark, and stand in each segment of the bands and of moment.
  std::size_t markCounts[markCount] = {};
  std::size_t bandCounts[4] = {};
  std::size_t momentCounts[2] = {};

  // For the done list, when asked for: its rows in the things' order, each thing's rows
  // together, those of thing i from rowsOf[i] to rowsOf[i + 1]; their ids side by side;
  // the earliest and latest of their days. And the action day of each upcoming thing, for
  // the headline, by place.
  std::vector<FoundDone> found;
  std::vector<std::uint32_t> rowsOf;
  // The run of each thing's completions' ids that its rows name, and the size of all.
  std::vector<std::string_view> doneRuns;
  std::size_t doneBytes = 0;
  // Each thing's id, in the things' order.
  std::vector<std::string_view> ids;
  std::int64_t firstDoneDay = std::numeric_limits<std::int64_t>::max();
  std::int64_t lastDoneDay = std::numeric_limits<std::int64_t>::min();
  std::vector<std::int64_t> upcomingDays;
  // Whether each place shows the thing at its own position (no id is listed twice), so
  // that the places show every thing once.
  bool eachThingOnce = true;

  std::size_t count(std::uint32_t mark) const { return markCounts[std::countr_zero(mark)]; }
};

// How many places carry each distinct set of marks: an open-addressing table of the sets
// met, which are few, so that a place is counted with one step rather than one a mark.
class MarksTally {
 public:
  void add(std::uint32_t marks) {
    for (std::size_t slot = slotOf(marks);; slot = (slot + 1) % slotCount) {
      Slot& s = slots_[slot];
      if (s.count != 0 && s.marks == marks) {
        ++s.count;
        return;
      }
      if (s.count == 0) {
        s = {marks, 1};
        if (++used_ * 2 > slotCount) spill();
        return;
      }
    }
  }

  // Visits (marks, count) of every set met.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (const Slot& s : slots_) {
      if (s.count != 0) visit(s.marks, s.count);
    }
    for (const auto& [marks, count] : spilled_) visit(marks, count);
  }

 private:
  static constexpr std::size_t slotCount = 256;
  struct Slot {
    std::uint32_t marks = 0;
    std::size_t count = 0;
  };

  static std::size_t slotOf(std::uint32_t marks) { return (marks * 0x9E3779B1u) >> 24; }

  // More distinct sets than the table holds well: the table's are kept aside and it starts again.
  void spill() {
    for (Slot& s : slots_) {
      if (s.count != 0) spilled_.emplace_back(s.marks, s.count);
      s = Slot();
    }
    used_ = 0;
  }

  std::array<Slot, slotCount> slots_{};
  std::size_t used_ = 0;
  std::vector<std::pair<std::uint32_t, std::size_t>> spilled_;
};

// The first day of the done list and today, for the rows an ordering finds.
struct DoneWindow {
  CalendarDate from;
  CalendarDate today;
};

constexpr std::int64_t noDay = std::numeric_limits<std::int64_t>::max();

// The next thing's rows of the done list into the ordering's, from its completions of the
// window's days and its presumed completion. Their ids are not copied yet: the rows tell
// where they will lie, and the completions' ids are noted as the run of text they are.
void findDone(Ordering& o, const ListedThing& thing, const DoneWindow& window) {
  o.rowsOf.push_back(static_cast<std::uint32_t>(o.found.size()));
  const auto within = thing.completedWithin(window.from.dayNumber(), window.today.dayNumber());
  if (within.empty()) {
    o.doneRuns.emplace_back();
  } else {
    const std::size_t start = within.front().idStart, end = within.back().idStart + within.back().idSize;
    const std::size_t shift = o.doneBytes - start;
    for (const ListedThing::Completion& c : within) {
      o.found.push_back({c.day, static_cast<std::uint32_t>(shift + c.idStart), c.idSize, false});
    }
    o.doneRuns.push_back(std::string_view(thing.completionIds).substr(start, end - start));
    o.doneBytes += end - start;
    // By day: the first is the earliest.
    o.firstDoneDay = std::min(o.firstDoneDay, within.front().day);
    o.lastDoneDay = std::max(o.lastDoneDay, within.back().day);
  }
  if (const auto day = presumedDoneAfter(thing.cycle, window.from)) {
    const std::size_t size = presumedPrefix.size() + thing.tracker.id.size();
    o.found.push_back({day->dayNumber(), static_cast<std::uint32_t>(o.doneBytes), static_cast<std::uint32_t>(size), true});
    o.doneBytes += size;
    o.firstDoneDay = std::min(o.firstDoneDay, day->dayNumber());
    o.lastDoneDay = std::max(o.lastDoneDay, day->dayNumber());
  }
}

// The done rows' ids, side by side in one block of their exact size, where the rows found say.
std::string doneTextsOf(const Ordering& o) {
  std::string block;
  block.reserve(o.doneBytes);
  const std::size_t n = o.doneRuns.size();
  constexpr std::size_t ahead = 8;
  for (std::size_t i = 0; i < std::min(n, ahead); ++i) __builtin_prefetch(o.doneRuns[i].data());
  for (std::size_t i = 0; i < n; ++i) {
    if (i + ahead < n) __builtin_prefetch(o.doneRuns[i + ahead].data());
    block.append(o.doneRuns[i]);
    const std::uint32_t end = o.rowsOf[i + 1];
    if (end > o.rowsOf[i] && o.found[end - 1].presumed) block.append(presumedPrefix).append(o.ids[i]);
  }
  return block;
}

// The things' own memory is read in one walk, in its order: their ids, their marks, their
// upcoming action days and, with a window, their done rows; without `given`, their keys of
// the list order too. `given`: the things' positions in list order (listOrder's).
Ordering ordering(const std::vector<ListedThing>& things, const std::span<const std::size_t>* given,
                  const DoneWindow* window = nullptr) {
  Ordering o;
  std::optional<ListOrderKeys> keys;
  if (given == nullptr) keys.emplace(things.size());
  // Each id lives in its own allocation somewhere in the things' memory, and every list
  // copies it again: the ids are gathered once into one buffer, so that the index and
  // the lists read them from the caches, one after another, rather than from memory.
  // Its room is guessed from the first id, as ids are mostly of one form, rather than
  // summed in a walk of its own over every thing; an odd long first id guesses no more
  // than a usual one, and the block grows past the guess.
  constexpr std::size_t usualIdSize = 64;
  std::string block;
  if (!things.empty()) block.reserve(things.size() * (std::min(things.front().tracker.id.size(), usualIdSize) + 8));
  if (window != nullptr) {
    // A few rows a thing: the room grows past that.
    o.found.reserve(4 * things.size());
    o.rowsOf.reserve(things.size() + 1);
    o.doneRuns.reserve(things.size());
  }
  std::vector<std::uint32_t> marks;
  std::vector<std::int64_t> upcomingDays;
  // Where each id ends in the block.
  std::vector<std::size_t> idEnds;
  idEnds.reserve(things.size());
  marks.reserve(things.size());
  if (window != nullptr) upcomingDays.reserve(things.size());
  // The lines of each thing read here, and the texts and completions read through
  // them, are asked for some things ahead.
  constexpr std::size_t ahead = 8;
  const std::size_t n = things.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 2 * ahead < n) {
      const ListedThing& later = things[i + 2 * ahead];
      __builtin_prefetch(&later.cycle.status);
      __builtin_prefetch(&later.cycle.urgency);
      __builtin_prefetch(&later.completions);
      __builtin_prefetch(&later.tracker.id);
      if (keys) {
        __builtin_prefetch(&later.tracker.title);
        __builtin_prefetch(&later.tracker.contactId);
        __builtin_prefetch(&later.cycle.dueDate);
      }
    }
    if (i + ahead < n) {
      const ListedThing& near = things[i + ahead];
      __builtin_prefetch(near.tracker.id.data());
      // The latest completions, at the end, are those of the done list.
      if (window != nullptr && !near.completions.empty()) __builtin_prefetch(&near.completions.back());
      if (keys) {
        __builtin_prefetch(near.tracker.title.data());
        // The person's text lives in a block of its own, apart from the thing.
        if (near.tracker.contactId) {
          __builtin_prefetch(near.tracker.contactId.operator->());
        } else if (near.tracker.groupId) {
          __builtin_prefetch(near.tracker.groupId.operator->());
        }
      }
    }
    const ListedThing& thing = things[i];
    block.append(thing.tracker.id);
    idEnds.push_back(block.size());
    if (keys) keys->add(thing.tracker, thing.cycle, thing.personHash, thing.titleHash);
    const std::uint32_t m = tabledMarksOf(thing.cycle);
    marks.push_back(m);
    if (window == nullptr) continue;
    findDone(o, thing, *window);
    const std::optional<CalendarDate>& day = thing.cycle.actionDate;
    upcomingDays.push_back((m & upcomingMark) && day ? day->dayNumber() : noDay);
  }
  std::vector<std::string_view>& ids = o.ids;
  ids.reserve(n);
  const std::string_view all = o.texts.keep(std::move(block));
  std::size_t start = 0;
  for (const std::size_t end : idEnds) {
    ids.push_back(all.substr(start, end - start));
    start = end;
  }
  const layout::IdIndex index(ids);
  std::vector<std::size_t> keyedOrder;
  if (keys) keyedOrder = keys->order();
  const std::span<const std::size_t> order = keys ? std::span<const std::size_t>(keyedOrder) : *given;
  // The list order made here holds each position once; a given one is not relied on to.
  o.eachThingOnce = keys.has_value();
  o.places.reserve(order.size());
  o.thingAt.reserve(order.size());
  if (window != nullptr) o.upcomingDays.reserve(order.size());
  // The places are tallied by their marks, of which few are distinct, and the counts of
  // each mark and segment are summed from the tally.
  MarksTally tally;
  for (const std::size_t i : order) {
    const std::size_t shown = index.firstWithIdOf(i);
    if (shown != i) o.eachThingOnce = false;
    const std::uint32_t m = marks[shown];
    o.places.push_back({&things[shown], ids[shown], m});
    o.thingAt.push_back(shown);
    if (window != nullptr) o.upcomingDays.push_back(upcomingDays[shown]);
    tally.add(m);
  }
  tally.forEach([&o](std::uint32_t m, std::size_t count) {
    for (std::uint32_t rest = m; rest != 0; rest &= rest - 1) o.markCounts[std::countr_zero(rest)] += count;
    if (const int segment = bandSegment(m); segment != noSegment) o.bandCounts[segment] += count;
    if (const int segment = momentSegment(m); segment != noSegment) o.momentCounts[segment] += count;
  });
  if (window != nullptr) o.rowsOf.push_back(static_cast<std::uint32_t>(o.found.size()));
  return o;
}

// A list made in segments: each segment's ids written in turn into its own stretch of
// one list, whose lengths are known before.
template <std::size_t segments>
class SegmentedIds {
 public:
  explicit SegmentedIds(const std::size_t (&counts)[segments]) {
    std::size_t total = 0;
    for (std::size_t s = 0; s < segments; ++s) total += counts[s];
    ids_.resize(total);
    std::size_t start = 0;
    for (std::size_t s = 0; s < segments; ++s) {
      next_[s] = ids_.data() + start;
      start += counts[s];
    }
  }

  void add(int segment, std::string_view id) {
    if (segment != noSegment) *next_[segment]++ = id;
  }

  std::vector<std::string_view> take() { return std::move(ids_); }

 private:
  std::vector<std::string_view> ids_;
  std::string_view* next_[segments] = {};
};

// The lists of the places that carry each of some marks, in order, each made in room of
// its known length: a place's id is written into the lists of the marks it carries alone.
class MarkedIds {
 public:
  MarkedIds(const Ordering& o, std::uint32_t marks) : marks_(marks) {
    for (std::uint32_t rest = marks; rest != 0; rest &= rest - 1) {
      const int mark = std::countr_zero(rest);
      ids_[mark].reserve(o.markCounts[mark]);
    }
  }

  void add(std::uint32_t marks, std::string_view id) {
    for (std::uint32_t rest = marks & marks_; rest != 0; rest &= rest - 1) ids_[std::countr_zero(rest)].push_back(id);
  }

  IdList take(std::uint32_t mark, const SharedTexts& texts) { return IdList(std::move(ids_[std::countr_zero(mark)]), texts); }

 private:
  std::uint32_t marks_;
  std::vector<std::string_view> ids_[markCount];
};

// toPlace then upcoming, the bookmarked ones first.
IdList bandIds(const Ordering& o) {
  SegmentedIds<4> bands(o.bandCounts);
  for (const Place& p : o.places) bands.add(bandSegment(p.marks), p.id);
  return IdList(bands.take(), o.texts);
}

// A booked thing as the planned list sorts it: its appointment's day, its time's first
// eight bytes in one number ordered as the bytes are (zeros past its end), its time, its id.
struct Planned {
  std::int64_t day;
  std::uint64_t timeStart;
  std::string_view time;
  std::string_view id;
};

// The booked things stably sorted by time, when their times are all of at most eight bytes
// and few distinct: such a time is told from another by its first eight bytes, then by its
// size (the shorter, all zeros past it, comes first), so each distinct time takes a rank and
// the things are placed by it in one counting pass. Nothing when the times are not such.
std::vector<Planned> sortedByFewShortTimes(const std::vector<Planned>& planned) {
  constexpr std::size_t mostTimes = 16;
  struct Time {
    std::uint64_t start;
    std::size_t size;
    auto operator<=>(const Time&) const = default;
  };
  std::array<Time, mostTimes> times{};
  std::size_t timeCount = 0;
  std::vector<std::uint8_t> slotOf(planned.size());
  for (std::size_t i = 0; i < planned.size(); ++i) {
    const Planned& p = planned[i];
    if (p.time.size() > 8) return {};
    const Time time{p.timeStart, p.time.size()};
    std::size_t slot = 0;
    while (slot < timeCount && times[slot] != time) ++slot;
    if (slot == timeCount) {
      if (timeCount == mostTimes) return {};
      times[timeCount++] = time;
    }
    slotOf[i] = static_cast<std::uint8_t>(slot);
  }
  // Each slot's rank among the distinct times, then where each rank's run starts.
  std::array<std::uint8_t, mostTimes> bySlot{};
  for (std::size_t slot = 0; slot < timeCount; ++slot) bySlot[slot] = static_cast<std::uint8_t>(slot);
  std::sort(bySlot.begin(), bySlot.begin() + static_cast<std::ptrdiff_t>(timeCount),
            [&times](std::uint8_t a, std::uint8_t b) { return times[a] < times[b]; });
  std::array<std::uint32_t, mostTimes + 1> starts{};
  std::array<std::uint8_t, mostTimes> rankOf{};
  for (std::size_t rank = 0; rank < timeCount; ++rank) rankOf[bySlot[rank]] = static_cast<std::uint8_t>(rank);
  for (const std::uint8_t slot : slotOf) ++starts[rankOf[slot] + 1u];
  for (std::size_t r = 1; r <= timeCount; ++r) starts[r] += starts[r - 1];
  std::vector<Planned> sorted(planned.size());
  for (std::size_t i = 0; i < planned.size(); ++i) sorted[starts[rankOf[slotOf[i]]]++] = planned[i];
  return sorted;
}

IdList plannedIds(const std::vector<const Place*>& booked, const SharedTexts& texts, CalendarDate today) {
  // By appointment day (today when absent), then time text (empty when absent), then place.
  // Each booked thing's day and time are read once, then sorted side by side.
  // A time's first eight bytes tell most times apart; only times equal in them are
  // compared as texts.
  const auto startOf = [](std::string_view time) {
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      start = start << 8 | (i < time.size() ? static_cast<unsigned char>(time[i]) : 0u);
    }
    return start;
  };
  std::vector<Planned> planned;
  planned.reserve(booked.size());
  std::int64_t firstDay = std::numeric_limits<std::int64_t>::max(), lastDay = std::numeric_limits<std::int64_t>::min();
  // The booked things lie all over memory, in list order: their times are asked for ahead.
  constexpr std::size_t ahead = 8;
  for (std::size_t i = 0; i < booked.size(); ++i) {
    if (i + ahead < booked.size()) {
      const Cycle& later = booked[i + ahead]->thing->cycle;
      __builtin_prefetch(&later.appointmentDate);
      __builtin_prefetch(&later.appointmentTime);
    }
    const Place* p = booked[i];
    const Cycle& c = p->thing->cycle;
    const std::string_view time = c.appointmentTime ? std::string_view(*c.appointmentTime) : std::string_view();
    const std::int64_t day = c.appointmentDate.value_or(today).dayNumber();
    planned.push_back({day, startOf(time), time, p->id});
    firstDay = std::min(firstDay, day);
    lastDay = std::max(lastDay, day);
  }
  const auto byTime = [](const Planned& a, const Planned& b) {
    if (a.timeStart != b.timeStart) return a.timeStart < b.timeStart;
    return a.time < b.time;
  };
  const std::size_t count = planned.size();
  std::vector<std::string_view> ids;
  ids.reserve(count);
  // Appointments lie mostly in the next weeks: a stable counting sort by day, then each
  // day's by time. Days spread far apart (stored oddities) are sorted as they come.
  if (count > 0 && static_cast<std::uint64_t>(lastDay) - static_cast<std::uint64_t>(firstDay) <= 4 * count + 1024) {
    // Most times are a few short texts: then the booked things are first sorted by time, by
    // counting, and the sort by day keeps that order within each day.
    const std::vector<Planned> byTimeFirst = sortedByFewShortTimes(planned);
    const std::vector<Planned>& source = byTimeFirst.empty() ? planned : byTimeFirst;
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(lastDay - firstDay) + 2, 0);
    for (const Planned& p : source) ++starts[static_cast<std::size_t>(p.day - firstDay) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    std::vector<Planned> sorted(count);
    for (const Planned& p : source) sorted[starts[static_cast<std::size_t>(p.day - firstDay)]++] = p;
    // starts[b] now ends day b's run.
    if (byTimeFirst.empty()) {
      std::size_t from = 0;
      for (const std::uint32_t end : starts) {
        if (end > from + 1) std::stable_sort(sorted.begin() + from, sorted.begin() + end, byTime);
        from = end;
      }
    }
    for (const Planned& p : sorted) ids.push_back(p.id);
  } else {
    std::stable_sort(planned.begin(), planned.end(), [&byTime](const Planned& a, const Planned& b) {
      if (a.day != b.day) return a.day < b.day;
      return byTime(a, b);
    });
    for (const Planned& p : planned) ids.push_back(p.id);
  }
  return IdList(std::move(ids), texts);
}

// The done list into `lists` from the rows the ordering found, its texts kept in
// lists.doneTexts with the ordering's ids: by day, the most recent first, then by place,
// the rows of one day and place in the order they were found. Each place lists the rows
// of the thing it shows.
void doneRows(Lists& lists, Ordering& o) {
  const std::vector<FoundDone>& found = o.found;
  const std::size_t placeCount = o.places.size();
  // Each place's rows, in list order: those of the thing it shows.
  const auto forEachRow = [&o, placeCount](auto&& visit) {
    for (std::size_t p = 0; p < placeCount; ++p) {
      const std::size_t thing = o.thingAt[p];
      for (std::uint32_t row = o.rowsOf[thing]; row < o.rowsOf[thing + 1]; ++row) visit(row, p);
    }
  };
  // When each thing has a place of its own, the places list every row found once.
  std::size_t total = o.eachThingOnce ? found.size() : 0;
  if (!o.eachThingOnce) {
    for (std::size_t p = 0; p < placeCount; ++p) total += o.rowsOf[o.thingAt[p] + 1] - o.rowsOf[o.thingAt[p]];
  }
  struct Placed {
    std::uint32_t row;
    std::uint32_t place;
  };
  // Every place is written below: the room is not cleared first.
  const auto sorted = std::make_unique_for_overwrite<Placed[]>(total);
  const std::int64_t last = o.lastDoneDay;
  // A stable counting sort by day, over the rows in list order; days spread far apart
  // (wrong clocks, stored oddities) are sorted as they come.
  if (total > 0 && static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(o.firstDoneDay) <= 4 * total + 1024) {
    const auto bucketOf = [last, &found](std::uint32_t row) {
      return static_cast<std::size_t>(last - found[row].day);
    };
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(last - o.firstDoneDay) + 2, 0);
    // The days are counted in the rows' own order where it holds the same rows.
    if (o.eachThingOnce) {
      for (const FoundDone& f : found) ++starts[static_cast<std::size_t>(last - f.day) + 1];
    } else {
      forEachRow([&](std::uint32_t row, std::size_t) { ++starts[bucketOf(row) + 1]; });
    }
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    forEachRow([&](std::uint32_t row, std::size_t p) {
      sorted[starts[bucketOf(row)]++] = {row, static_cast<std::uint32_t>(p)};
    });
  } else if (total > 0) {
    std::size_t next = 0;
    forEachRow([&](std::uint32_t row, std::size_t p) { sorted[next++] = {row, static_cast<std::uint32_t>(p)}; });
    std::stable_sort(sorted.get(), sorted.get() + total,
                     [&found](const Placed& a, const Placed& b) { return found[a.row].day > found[b.row].day; });
  }
  // The tracker ids' views point into the ordering's block.
  lists.doneTexts = o.texts;
  const std::string_view all = lists.doneTexts.keep(doneTextsOf(o));
  lists.done.reserve(total);
  for (const Placed& s : std::span<const Placed>(sorted.get(), total)) {
    const FoundDone& f = found[s.row];
    // The rows were found within the texts' block: no bounds to check again.
    lists.done.push_back(DoneTime{std::string_view(all.data() + f.textStart, f.textSize), o.places[s.place].id,
                                  CalendarDate(f.day), f.presumed});
  }
}

// The lists, in the order given or, without one, in list order.
Lists listsOf(const std::vector<ListedThing>& things, CalendarDate today, const std::span<const std::size_t>* given) {
  Lists result;
  if (things.empty()) return result;
  const DoneWindow window{today.addingMonths(-EngineConfig::doneListMonths), today};
  Ordering order = ordering(things, given, &window);
  doneRows(result, order);

  // Every list is filled in one pass over the places, each id written straight into its
  // place in the lists it is in.
  MarkedIds marked(order, toPlaceMark | upcomingMark | soonMark | quarterMark | laterMark | estimatedMark |
                             todoNowMark | todoMonthMark | todoQuarterMark | todoLaterMark | yearMark);
  SegmentedIds<4> bands(order.bandCounts);
  SegmentedIds<2> moment(order.momentCounts);
  std::vector<const Place*> booked;
  booked.reserve(order.count(bookedMark));
  const Place* next = nullptr;
  for (const Place& p : order.places) {
    const std::uint32_t m = p.marks;
    const std::string_view id = p.id;
    marked.add(m, id);
    bands.add(bandSegment(m), id);
    moment.add(momentSegment(m), id);
    if (m & bookedMark) booked.push_back(&p);
  }
  // The headline's next thing: the first place with the earliest upcoming action day.
  const auto earliest = std::min_element(order.upcomingDays.begin(), order.upcomingDays.end());
  if (earliest != order.upcomingDays.end() && *earliest != noDay) {
    next = &order.places[static_cast<std::size_t>(earliest - order.upcomingDays.begin())];
  }
  const SharedTexts& texts = order.texts;
  result.toPlace = marked.take(toPlaceMark, texts);
  result.upcoming = marked.take(upcomingMark, texts);
  result.bands = IdList(bands.take(), texts);
  result.coming.soon = marked.take(soonMark, texts);
  result.coming.quarter = marked.take(quarterMark, texts);
  result.coming.later = marked.take(laterMark, texts);
  result.moment = IdList(moment.take(), texts);
  result.planned = plannedIds(booked, texts, today);
  result.estimated = marked.take(estimatedMark, texts);
  result.todo.now = marked.take(todoNowMark, texts);
  result.todo.month = marked.take(todoMonthMark, texts);
  result.todo.quarter = marked.take(todoQuarterMark, texts);
  result.todo.later = marked.take(todoLaterMark, texts);
  result.year = marked.take(yearMark, texts);
  result.actionable = static_cast<std::int64_t>(order.count(actionableMark));
  result.headline.toPlace = static_cast<std::int64_t>(result.toPlace.size());
  result.headline.late = static_cast<std::int64_t>(order.count(lateMark));
  if (next != nullptr) {
    result.headline.nextId = std::string(next->id);
    result.headline.nextDate = next->thing->cycle.actionDate;
  }
  return result;
}

}  // namespace

Lists lists(const std::vector<ListedThing>& things, CalendarDate today) { return listsOf(things, today, nullptr); }

Lists lists(const std::vector<ListedThing>& things, CalendarDate today, std::span<const std::size_t> orderOfThings) {
  return listsOf(things, today, &orderOfThings);
}

IdList bandsList(const std::vector<ListedThing>& things) {
  if (things.empty()) return {};
  return bandIds(ordering(things, nullptr));
}

namespace {

// Each list of the places of one mark, in list order.
template <class Visit>
void forEachMarkedList(Lists& l, Visit&& visit) {
  visit(toPlaceMark, l.toPlace);
  visit(upcomingMark, l.upcoming);
  visit(soonMark, l.coming.soon);
  visit(quarterMark, l.coming.quarter);
  visit(laterMark, l.coming.later);
  visit(estimatedMark, l.estimated);
  visit(todoNowMark, l.todo.now);
  visit(todoMonthMark, l.todo.month);
  visit(todoQuarterMark, l.todo.quarter);
  visit(todoLaterMark, l.todo.later);
  visit(yearMark, l.year);
}

// Past this many blocks of the done rows' texts, they are gathered again into one.
constexpr std::size_t mostDoneBlocks = 64;

// The first id whose key is not before `key`.
template <class Key, class KeyOf>
IdList::const_iterator firstNotBefore(const IdList& ids, const Key& key, KeyOf&& keyOf) {
  return std::partition_point(ids.begin(), ids.end(), [&](std::string_view other) { return keyOf(other) < key; });
}

template <class Key, class KeyOf>
void takeOutId(IdList& ids, std::string_view id, const Key& key, KeyOf&& keyOf) {
  auto at = firstNotBefore(ids, key, keyOf);
  if (at == ids.end() || *at != id) at = std::find(ids.begin(), ids.end(), id);
  if (at != ids.end()) ids.erase(at);
}

template <class Key, class KeyOf>
void putInId(IdList& ids, std::string_view id, const Key& key, KeyOf&& keyOf) {
  ids.insert(firstNotBefore(ids, key, keyOf), id);
}

}  // namespace

ListsKeeper::ListsKeeper(Lists& lists, const Things& things, CalendarDate today)
    : lists_(lists), things_(things), today_(today), doneFrom_(today.addingMonths(-EngineConfig::doneListMonths)) {}

void ListsKeeper::takeOut(const ListedThing& thing) { change(thing, false); }

void ListsKeeper::putIn(const ListedThing& thing) { change(thing, true); }

void ListsKeeper::change(const ListedThing& thing, bool in) {
  const std::string& id = thing.tracker.id;
  const std::uint32_t marks = marksOf(thing.cycle);
  const std::size_t place = things_.place(id);
  const auto apply = [&](IdList& ids, const auto& key, const auto& keyOf) {
    if (in) {
      putInId(ids, id, key, keyOf);
    } else {
      takeOutId(ids, id, key, keyOf);
    }
  };
  const auto placeOf = [this](std::string_view other) { return things_.place(other); };
  forEachMarkedList(lists_, [&](std::uint32_t mark, IdList& ids) {
    if (marks & mark) apply(ids, place, placeOf);
  });
  const auto segmentedKey = [this](int (*segment)(std::uint32_t)) {
    return [this, segment](std::string_view other) {
      return std::pair(segment(marksOf(things_.thing(other).cycle)), things_.place(other));
    };
  };
  if (const int segment = bandSegment(marks); segment != noSegment) {
    apply(lists_.bands, std::pair(segment, place), segmentedKey(bandSegment));
  }
  if (const int segment = momentSegment(marks); segment != noSegment) {
    apply(lists_.moment, std::pair(segment, place), segmentedKey(momentSegment));
  }
  if (marks & bookedMark) {
    apply(lists_.planned, plannedKey(thing.cycle, place), [this](std::string_view other) {
      return plannedKey(things_.thing(other).cycle, things_.place(other));
    });
  }
  const auto doneRow = [&](CalendarDate day, std::string_view rowId, bool presumed) {
    const auto [from, to] = doneRange(day, place);
    if (!in) {
      lists_.done.erase(from, to);
      return;
    }
    // After the rows of the same day and place: those of this thing found before it.
    const std::string_view texts = lists_.doneTexts.keep(std::string(rowId).append(id));
    lists_.done.insert(to, DoneTime{texts.substr(0, rowId.size()), texts.substr(rowId.size()), day, presumed});
  };
  for (const ListedThing::Completion& c : thing.completedWithin(doneFrom_.dayNumber(), today_.dayNumber())) {
    doneRow(CalendarDate(c.day), thing.idOf(c), false);
  }
  if (const auto day = presumedDoneAfter(thing.cycle, doneFrom_)) doneRow(*day, std::string(presumedPrefix) + id, true);
  const int by = in ? 1 : -1;
  if (marks & actionableMark) lists_.actionable += by;
  if (marks & lateMark) lists_.headline.late += by;
  if (!in) {
    if (lists_.headline.nextId == id) nextLost_ = true;
    return;
  }
  const std::optional<CalendarDate>& day = thing.cycle.actionDate;
  if (!nextLost_ && (marks & upcomingMark) && day &&
      (!lists_.headline.nextDate || *day < *lists_.headline.nextDate ||
       (*day == *lists_.headline.nextDate && place < things_.place(*lists_.headline.nextId)))) {
    lists_.headline.nextId = id;
    lists_.headline.nextDate = day;
  }
}

void ListsKeeper::finish() {
  lists_.headline.toPlace = static_cast<std::int64_t>(lists_.toPlace.size());
  // Each row put in keeps a block of its own: past some, the rows' texts are gathered again.
  if (lists_.doneTexts.blocks() > mostDoneBlocks) {
    std::string block;
    for (const DoneTime& row : lists_.done) block.append(row.id).append(row.trackerId);
    SharedTexts texts;
    const std::string_view all = texts.keep(std::move(block));
    std::size_t start = 0;
    for (DoneTime& row : lists_.done) {
      const std::size_t idSize = row.id.size(), trackerIdSize = row.trackerId.size();
      row.id = all.substr(start, idSize);
      row.trackerId = all.substr(start + idSize, trackerIdSize);
      start += idSize + trackerIdSize;
    }
    lists_.doneTexts = std::move(texts);
  }
  if (!nextLost_) return;
  nextLost_ = false;
  lists_.headline.nextId.reset();
  lists_.headline.nextDate.reset();
  for (std::string_view id : lists_.upcoming) {
    const std::optional<CalendarDate>& day = things_.thing(id).cycle.actionDate;
    if (day && (!lists_.headline.nextDate || *day < *lists_.headline.nextDate)) {
      lists_.headline.nextId = std::string(id);
      lists_.headline.nextDate = day;
    }
  }
}

std::tuple<CalendarDate, std::string_view, std::size_t> ListsKeeper::plannedKey(const Cycle& cycle,
                                                                                std::size_t place) const {
  return {cycle.appointmentDate.value_or(today_),
          cycle.appointmentTime ? std::string_view(*cycle.appointmentTime) : std::string_view(), place};
}

std::pair<std::vector<DoneTime>::iterator, std::vector<DoneTime>::iterator> ListsKeeper::doneRange(
    CalendarDate day, std::size_t place) {
  // Most recent first, then by place.
  auto& done = lists_.done;
  const auto from = std::partition_point(done.begin(), done.end(), [&](const DoneTime& row) {
    return row.day > day || (row.day == day && things_.place(row.trackerId) < place);
  });
  const auto to = std::partition_point(from, done.end(), [&](const DoneTime& row) {
    return row.day == day && things_.place(row.trackerId) == place;
  });
  return {from, to};
}

Lists lists(const std::vector<EngineInput>& inputs) {
  if (inputs.empty()) return Lists{};
  std::vector<ListedThing> things;
  things.reserve(inputs.size());
  for (const EngineInput& input : inputs) {
    try {
      Cycle cycle = computeCycle(input);
      things.emplace_back(input.tracker, std::move(cycle), input.occurrences);
    } catch (const EngineError&) {
      // A thing whose stored data cannot be evaluated is left out of the lists.
    }
  }
  return lists(things, inputs.front().today);
}

}  // namespace Engine
}  // namespace sorrelby
