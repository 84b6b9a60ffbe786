#include "core/layout/Lists.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/engine/Engine.h"
#include "core/engine/EngineConfig.h"
#include "core/engine/EngineError.h"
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

// One place of the ordering: its thing, what it is in, and its id read once.
struct Place {
  const ListedThing* thing;
  std::string_view id;
  std::uint32_t marks;
};

// The places in list order, with a tracker id listed twice giving its first thing at both.
struct Ordering {
  std::vector<Place> places;
  // The position of each thing among the things, and whether each thing stands at exactly
  // one place (no tracker id listed twice).
  std::vector<std::size_t> thingAt;
  bool oneThingPerPlace = true;
  // Every thing's id side by side, in the things' order, in one block: the places' ids,
  // and every list's, point into it.
  SharedTexts texts;
};

// `order`: the things' positions in list order (listOrder's).
Ordering ordering(const std::vector<ListedThing>& things, std::span<const std::size_t> order) {
  Ordering o;
  // Each id lives in its own allocation somewhere in the things' memory, and every list
  // copies it again: the ids are gathered once into one buffer, so that the index and
  // the lists read them from the caches, one after another, rather than from memory.
  std::size_t idBytes = 0;
  for (const ListedThing& thing : things) idBytes += thing.tracker.id.size();
  std::string block;
  block.reserve(idBytes);
  constexpr std::size_t idsAhead = 8;
  for (std::size_t i = 0; i < things.size(); ++i) {
    if (i + idsAhead < things.size()) __builtin_prefetch(things[i + idsAhead].tracker.id.data());
    block.append(things[i].tracker.id);
  }
  std::vector<std::string_view> ids;
  ids.reserve(things.size());
  const std::string_view all = o.texts.keep(std::move(block));
  std::size_t start = 0;
  for (const ListedThing& thing : things) {
    ids.push_back(all.substr(start, thing.tracker.id.size()));
    start += thing.tracker.id.size();
  }
  const layout::IdIndex index(ids);
  o.places.reserve(things.size());
  o.thingAt.reserve(things.size());
  // The things are visited in list order, all over their memory: the two lines of each
  // one's cycle that its marks read are asked for some places ahead.
  constexpr std::size_t ahead = 8;
  for (std::size_t p = 0; p < std::min(order.size(), ahead); ++p) {
    __builtin_prefetch(&things[order[p]].cycle.status);
    __builtin_prefetch(&things[order[p]].cycle.urgency);
  }
  for (std::size_t p = 0; p < order.size(); ++p) {
    if (p + ahead < order.size()) {
      __builtin_prefetch(&things[order[p + ahead]].cycle.status);
      __builtin_prefetch(&things[order[p + ahead]].cycle.urgency);
    }
    const std::size_t i = order[p];
    const std::size_t shown = index.firstWithIdOf(i);
    const ListedThing& thing = things[shown];
    o.places.push_back({&thing, ids[shown], marksOf(thing.cycle)});
    o.thingAt.push_back(shown);
    o.oneThingPerPlace = o.oneThingPerPlace && shown == i;
  }
  return o;
}

class Lister {
 public:
  Lister(std::vector<Place> places, SharedTexts texts) : places_(std::move(places)), texts_(std::move(texts)) {
    for (const Place& p : places_) {
      for (unsigned bit = 0; bit < markCount; ++bit) counts_[bit] += (p.marks >> bit) & 1u;
    }
  }

  std::size_t count(std::uint32_t mark) const { return counts_[std::countr_zero(mark)]; }

  // Appends the ids of the places marked with all of `mark`, in order.
  void appendIds(std::vector<std::string_view>& ids, std::uint32_t mark) const {
    for (const Place& p : places_) {
      if ((p.marks & mark) == mark) ids.push_back(p.id);
    }
  }

  IdList ids(std::uint32_t mark) const {
    std::vector<std::string_view> out;
    out.reserve(count(mark));
    appendIds(out, mark);
    return list(std::move(out));
  }

  // The list of `ids`, views into the texts of the places' ids.
  IdList list(std::vector<std::string_view> ids) const { return IdList(std::move(ids), texts_); }

  const std::vector<Place>& places() const { return places_; }

 private:
  std::vector<Place> places_;
  SharedTexts texts_;
  std::size_t counts_[markCount] = {};
};

// toPlace then upcoming, the bookmarked ones first.
IdList bandIds(const Lister& lister) {
  std::vector<std::string_view> ids;
  ids.reserve(lister.count(toPlaceMark) + lister.count(upcomingMark));
  lister.appendIds(ids, toPlaceMark | bookmarkedMark);
  lister.appendIds(ids, upcomingMark | bookmarkedMark);
  for (const Place& p : lister.places()) {
    if ((p.marks & toPlaceMark) && !(p.marks & bookmarkedMark)) ids.push_back(p.id);
  }
  for (const Place& p : lister.places()) {
    if ((p.marks & upcomingMark) && !(p.marks & bookmarkedMark)) ids.push_back(p.id);
  }
  return lister.list(std::move(ids));
}

IdList plannedIds(const Lister& lister, CalendarDate today) {
  std::vector<const Place*> booked;
  booked.reserve(lister.count(bookedMark));
  for (const Place& p : lister.places()) {
    if (p.marks & bookedMark) booked.push_back(&p);
  }
  // By appointment day (today when absent), then time text (empty when absent), then place.
  std::stable_sort(booked.begin(), booked.end(), [today](const Place* a, const Place* b) {
    const Cycle& x = a->thing->cycle;
    const Cycle& y = b->thing->cycle;
    const CalendarDate dayX = x.appointmentDate.value_or(today), dayY = y.appointmentDate.value_or(today);
    if (dayX != dayY) return dayX < dayY;
    const std::string_view timeX = x.appointmentTime ? std::string_view(*x.appointmentTime) : std::string_view();
    const std::string_view timeY = y.appointmentTime ? std::string_view(*y.appointmentTime) : std::string_view();
    return timeX < timeY;
  });
  std::vector<std::string_view> ids;
  ids.reserve(booked.size());
  for (const Place* p : booked) ids.push_back(p->id);
  return lister.list(std::move(ids));
}

// One row of the done list, found before any text of it is made: the occurrence
// done on `day`, or, without one, the presumed completion of the place's thing.
struct FoundDone {
  CalendarDate day;
  std::size_t place;
  const Occurrence* occurrence;
};

void findDone(std::vector<FoundDone>& found, const Place& place, std::size_t placeIndex, CalendarDate from,
              CalendarDate today) {
  // The completions side by side, not the large records: only a row's record is read, later.
  const std::int64_t after = from.dayNumber(), until = today.dayNumber();
  for (const ListedThing::Completion& completion : place.thing->completions) {
    if (completion.day > after && completion.day <= until) {
      found.push_back({CalendarDate(completion.day), placeIndex, &place.thing->occurrences[completion.at]});
    }
  }
  const Cycle& c = place.thing->cycle;
  if (c.presumedDone && c.presumedDoneOn && *c.presumedDoneOn > from) {
    found.push_back({*c.presumedDoneOn, placeIndex, nullptr});
  }
}

// Sorts the rows by day, most recent first, then by place, rows equal in both kept in
// their order: what a stable sort by those keys gives, done as two stable counting
// sorts, by place then by day, since the days of a year's completions are few.
void sortByDayThenPlace(std::vector<FoundDone>& found, std::size_t placeCount, bool byPlaceAlready) {
  if (found.size() < 2) return;
  const auto [earliest, latest] = std::minmax_element(
      found.begin(), found.end(), [](const FoundDone& a, const FoundDone& b) { return a.day < b.day; });
  const std::int64_t first = earliest->day.dayNumber(), last = latest->day.dayNumber();
  // Days spread far apart (wrong clocks, stored oddities) are sorted as they come.
  if (static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first) > 4 * found.size() + 1024) {
    std::stable_sort(found.begin(), found.end(), [](const FoundDone& a, const FoundDone& b) {
      if (a.day != b.day) return a.day > b.day;
      return a.place < b.place;
    });
    return;
  }
  std::vector<FoundDone> sorted(found.size());
  const auto countingSort = [&sorted, &found](std::size_t buckets, auto bucketOf) {
    std::vector<std::size_t> starts(buckets + 1, 0);
    for (const FoundDone& f : found) ++starts[bucketOf(f) + 1];
    for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
    for (const FoundDone& f : found) sorted[starts[bucketOf(f)]++] = f;
    found.swap(sorted);
  };
  if (!byPlaceAlready) countingSort(placeCount, [](const FoundDone& f) { return f.place; });
  countingSort(static_cast<std::size_t>(last - first) + 1,
               [last](const FoundDone& f) { return static_cast<std::size_t>(last - f.day.dayNumber()); });
}

// The done list into `lists`, its texts kept in lists.doneTexts with the ordering's ids.
void doneRows(Lists& lists, const Ordering& ordering, std::size_t thingCount, CalendarDate today) {
  const CalendarDate from = today.addingMonths(-EngineConfig::doneListMonths);
  // The rows are found with the index of their place, sorted by day, most recent
  // first, then place, and only then made, each once and in its final place.
  std::vector<FoundDone> found;
  // Each thing's completions are an allocation of their own: the thing's line that holds
  // them is asked for some things ahead, the completions themselves half as far.
  const auto walk = [&](std::size_t n, const auto& placeAt) {
    constexpr std::size_t ahead = 8;
    for (std::size_t k = 0; k < n; ++k) {
      if (k + 2 * ahead < n) __builtin_prefetch(&ordering.places[placeAt(k + 2 * ahead)].thing->completions);
      if (k + ahead < n) __builtin_prefetch(ordering.places[placeAt(k + ahead)].thing->completions.data());
      const std::size_t p = placeAt(k);
      findDone(found, ordering.places[p], p, from, today);
    }
  };
  if (ordering.oneThingPerPlace) {
    // The things are walked in their own order, which is the order of their memory.
    std::vector<std::size_t> placeOf(thingCount);
    for (std::size_t p = 0; p < ordering.places.size(); ++p) placeOf[ordering.thingAt[p]] = p;
    walk(thingCount, [&placeOf](std::size_t t) { return placeOf[t]; });
  } else {
    walk(ordering.places.size(), [](std::size_t p) { return p; });
  }
  // Rows of one place were found together, in stored order, which the sort keeps.
  sortByDayThenPlace(found, ordering.places.size(), !ordering.oneThingPerPlace);
  // The rows' ids are copied side by side into one block, the tracker ids' views point
  // into the ordering's block.
  constexpr std::string_view presumedPrefix = "presumed-";
  std::string block;
  block.reserve(found.size() * 40);
  std::vector<std::size_t> ends;
  ends.reserve(found.size());
  // The rows' occurrences, and their ids each in its own allocation, lie in the order of
  // the things rather than of the rows: the occurrence is asked for some rows ahead, its
  // id's text half as far ahead, so that the copies overlap their waits on memory.
  constexpr std::size_t idsAhead = 16;
  for (std::size_t row = 0; row < std::min(found.size(), 2 * idsAhead); ++row) {
    if (found[row].occurrence != nullptr) __builtin_prefetch(found[row].occurrence);
  }
  for (std::size_t row = 0; row < found.size(); ++row) {
    const std::size_t occurrenceAhead = row + 2 * idsAhead, idAhead = row + idsAhead;
    if (occurrenceAhead < found.size() && found[occurrenceAhead].occurrence != nullptr) {
      __builtin_prefetch(found[occurrenceAhead].occurrence);
    }
    if (idAhead < found.size() && found[idAhead].occurrence != nullptr) {
      __builtin_prefetch(found[idAhead].occurrence->id.data());
    }
    const FoundDone& f = found[row];
    if (f.occurrence != nullptr) {
      block.append(f.occurrence->id);
    } else {
      block.append(presumedPrefix).append(ordering.places[f.place].id);
    }
    ends.push_back(block.size());
  }
  lists.doneTexts = ordering.texts;
  const std::string_view all = lists.doneTexts.keep(std::move(block));
  lists.done.reserve(found.size());
  std::size_t start = 0;
  for (std::size_t row = 0; row < found.size(); ++row) {
    const FoundDone& f = found[row];
    lists.done.push_back(
        DoneTime{all.substr(start, ends[row] - start), ordering.places[f.place].id, f.day, f.occurrence == nullptr});
    start = ends[row];
  }
}

}  // namespace

Lists lists(const std::vector<ListedThing>& things, CalendarDate today) {
  return lists(things, today, listOrder(things));
}

Lists lists(const std::vector<ListedThing>& things, CalendarDate today, std::span<const std::size_t> orderOfThings) {
  Lists result;
  if (things.empty()) return result;
  Ordering order = ordering(things, orderOfThings);
  doneRows(result, order, things.size(), today);
  const Lister lister(std::move(order.places), std::move(order.texts));

  result.toPlace = lister.ids(toPlaceMark);
  result.upcoming = lister.ids(upcomingMark);
  result.bands = bandIds(lister);
  result.coming.soon = lister.ids(soonMark);
  result.coming.quarter = lister.ids(quarterMark);
  result.coming.later = lister.ids(laterMark);
  std::vector<std::string_view> moment;
  moment.reserve(lister.count(toPlaceMark) + lister.count(needsInputMark));
  lister.appendIds(moment, toPlaceMark);
  lister.appendIds(moment, needsInputMark);
  result.moment = lister.list(std::move(moment));
  result.planned = plannedIds(lister, today);
  result.estimated = lister.ids(estimatedMark);
  result.todo.now = lister.ids(todoNowMark);
  result.todo.month = lister.ids(todoMonthMark);
  result.todo.quarter = lister.ids(todoQuarterMark);
  result.todo.later = lister.ids(todoLaterMark);
  result.year = lister.ids(yearMark);
  result.actionable = static_cast<std::int64_t>(lister.count(actionableMark));
  result.headline.toPlace = static_cast<std::int64_t>(result.toPlace.size());
  result.headline.late = static_cast<std::int64_t>(lister.count(lateMark));
  for (const Place& p : lister.places()) {
    const std::optional<CalendarDate>& day = p.thing->cycle.actionDate;
    if ((p.marks & upcomingMark) && day && (!result.headline.nextDate || *day < *result.headline.nextDate)) {
      result.headline.nextId = std::string(p.id);
      result.headline.nextDate = day;
    }
  }
  return result;
}

IdList bandsList(const std::vector<ListedThing>& things) {
  if (things.empty()) return {};
  Ordering order = ordering(things, listOrder(things));
  return bandIds(Lister(std::move(order.places), std::move(order.texts)));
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

constexpr int noSegment = -1;

// Past this many blocks of the done rows' texts, they are gathered again into one.
constexpr std::size_t mostDoneBlocks = 64;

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
  std::vector<FoundDone> found;
  findDone(found, Place{&thing, id, marks}, place, doneFrom_, today_);
  for (const FoundDone& row : found) {
    const auto [from, to] = doneRange(row.day, place);
    if (!in) {
      lists_.done.erase(from, to);
    } else {
      // After the rows of the same day and place: those of this thing found before it.
      const bool presumed = row.occurrence == nullptr;
      const std::string rowId = presumed ? "presumed-" + id : row.occurrence->id;
      const std::string_view texts = lists_.doneTexts.keep(rowId + id);
      lists_.done.insert(to, DoneTime{texts.substr(0, rowId.size()), texts.substr(rowId.size()), row.day, presumed});
    }
  }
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
