#pragma once
// The pile's done view as plain decisions: the done items grouped by month, newest
// month first, and what each row says (the day it was done, what comes next) and does
// when it is marked not done.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/theme/TextRuns.h"
#include "Sorrelby/model/AppModelTypes.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class AppModel;

namespace DoneList {

// year × 12 + month (1 to 12) of the civil calendar.
std::int64_t monthKey(CalendarDate day);

struct Section {
  std::int64_t key = 0;
  // The month and year of the section's first item (formatMonthRange of its day).
  std::string title;
  bool isFirst = false;
  // In the order given.
  std::vector<AppModelTypes::DoneItem> items;
  friend bool operator==(const Section&, const Section&) = default;
};

// The items by month key, the highest first; none for no item.
std::vector<Section> sections(const std::vector<AppModelTypes::DoneItem>& items);

}  // namespace DoneList

namespace DoneRow {

// "pile.doneOn" for a recorded item; for a presumed one "pile.presumedDoneOnTask" (a
// task) or "pile.presumedDoneOn" (an appointment); with the weekday phrase of its day.
std::string doneOnText(const AppModelTypes::DoneItem& item);

// On the thing's newest done item only (its first done time in the listing):
// "pile.doneOnce" for a thing that happens once; else "repeat" and, for an estimated
// thing, "pile.nextDay" or "pile.next" with its coming-back day (none without one), for
// any other its status phrase. Petrol.
std::optional<TextRuns> nextLine(AppModel& model, const AppModelTypes::DoneItem& item);

// A presumed item: notDone without occurrence on the thing; a recorded one: the model's
// markDoneItemNotDone of its id. True when the change applied.
bool markNotDone(AppModel& model, const AppModelTypes::DoneItem& item);

}  // namespace DoneRow
}  // namespace sorrelby
