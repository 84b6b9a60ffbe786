#pragma once
// The lists of the user's things that the pile panel, the to-do list and the
// agenda show: ordered tracker ids, counts and the done list, all computed in
// one pass over one ordering of the things.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/engine/EngineInput.h"
#include "core/engine/ListedThing.h"
#include "core/layout/IdList.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

// One row of the done list. `id` is the occurrence's id for a real completion and
// "presumed-" + the tracker id for a presumed one. The texts are views into the texts
// the lists hold (Lists::doneTexts).
struct DoneTime {
  std::string_view id;
  std::string_view trackerId;
  CalendarDate day;
  bool isPresumed = false;

  friend bool operator==(const DoneTime&, const DoneTime&) = default;
};

// Every list holds tracker ids, in list order unless its comment says otherwise.
// The default value is the empty one. A copy shares the texts of the ids.
struct Lists {
  // Things coming later, in three horizons.
  struct Coming {
    IdList soon;
    IdList quarter;
    IdList later;

    // soon, then quarter, then later, as they are (no id removed).
    std::vector<std::string> all() const;

    friend bool operator==(const Coming&, const Coming&) = default;
  };

  // Things by urgency group: now holds late and now.
  struct Todo {
    IdList now;
    IdList month;
    IdList quarter;
    IdList later;

    friend bool operator==(const Todo&, const Todo&) = default;
  };

  struct Headline {
    std::int64_t toPlace = 0;
    // Things to place that are overdue (and so not snoozed).
    std::int64_t late = 0;
    // The thing of `upcoming` with the earliest action day, and that day.
    std::optional<std::string> nextId;
    std::optional<CalendarDate> nextDate;

    friend bool operator==(const Headline&, const Headline&) = default;
  };

  // To book, to do or overdue, and not snoozed.
  IdList toPlace;
  // Scheduled within the month, and to book, to do or overdue but snoozed.
  IdList upcoming;
  // toPlace then upcoming, the bookmarked ones first.
  IdList bands;
  Coming coming;
  // Completions of the last twelve months, the most recent first.
  std::vector<DoneTime> done;
  // The texts the done rows' views point into.
  SharedTexts doneTexts;
  // toPlace, then the things that need input.
  IdList moment;
  // Booked things by appointment day and time.
  IdList planned;
  // Coming things that are neither in moment nor booked.
  IdList estimated;
  Todo todo;
  // Every thing neither ended nor dismissed.
  IdList year;
  // The things that ask for the user now (Cycle::isActionable); the length of moment.
  std::int64_t actionable = 0;
  Headline headline;

  friend bool operator==(const Lists&, const Lists&) = default;
};

JSONValue toJSON(const DoneTime& row);
// The row's texts are kept by `texts`.
void fromJSON(const JSONValue& json, DoneTime& out, SharedTexts& texts);
JSONValue toJSON(const Lists::Coming& coming);
void fromJSON(const JSONValue& json, Lists::Coming& out);
JSONValue toJSON(const Lists::Todo& todo);
void fromJSON(const JSONValue& json, Lists::Todo& out);
JSONValue toJSON(const Lists::Headline& headline);
// "nextId" and "nextDate" may be missing; every other key is required.
void fromJSON(const JSONValue& json, Lists::Headline& out);
JSONValue toJSON(const Lists& lists);
// Every key is required.
void fromJSON(const JSONValue& json, Lists& out);

namespace Engine {

// The lists of the things, each with its cycle computed for `today`. Things are taken
// in list order (listOrder); a tracker id listed twice shows its first thing at both
// places. Never fails.
Lists lists(const std::vector<ListedThing>& things, CalendarDate today);
// The same with the things' list order already known: `orderOfThings`, the positions of
// `things` in the order listOrder(things) gives.
Lists lists(const std::vector<ListedThing>& things, CalendarDate today, std::span<const std::size_t> orderOfThings);

// The lists kept through updates that change a few things, rather than made again
// over every thing: each changed thing's part is taken out as it was listed and put
// in as it is now, then finish() sets what depends on every thing. Gives what lists()
// gives over the same things, as long as no tracker id is listed twice.
class ListsKeeper {
 public:
  // What the keeper reads of the other things: a listed thing by its tracker id and
  // its place in list order. During takeOut, as when the lists were made; during putIn
  // and finish, as they are now (the things taken out and not put back answer nothing).
  class Things {
   public:
    virtual const ListedThing& thing(std::string_view id) const = 0;
    virtual std::size_t place(std::string_view id) const = 0;

   protected:
    ~Things() = default;
  };

  ListsKeeper(Lists& lists, const Things& things, CalendarDate today);
  void takeOut(const ListedThing& thing);
  void putIn(const ListedThing& thing);
  void finish();

 private:
  // The part of `thing` put in, or taken out.
  void change(const ListedThing& thing, bool in);
  // The order of the planned list: appointment day, time text, place.
  std::tuple<CalendarDate, std::string_view, std::size_t> plannedKey(const Cycle& cycle, std::size_t place) const;
  // The done rows of one day and place.
  std::pair<std::vector<DoneTime>::iterator, std::vector<DoneTime>::iterator> doneRange(CalendarDate day,
                                                                                       std::size_t place);

  Lists& lists_;
  const Things& things_;
  CalendarDate today_;
  CalendarDate doneFrom_;
  // Whether the headline's next thing went out: it is looked for again in finish().
  bool nextLost_ = false;
};

// Lists::bands alone, for the agenda, which reads no other list: the same ids as
// lists(things, today).bands, without the work of the others.
IdList bandsList(const std::vector<ListedThing>& things);

// The lists straight from engine inputs, with today from the first input: an input whose
// cycle fails to compute is left out. No inputs give the empty lists.
Lists lists(const std::vector<EngineInput>& inputs);

}  // namespace Engine
}  // namespace sorrelby
