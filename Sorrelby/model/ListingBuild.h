#pragma once
// The two records the views read the user's things from, built as pure functions of
// what they read so that each can be tested and measured without a model: the
// listing (every thing with its current cycle, the lists, the display of booked
// appointments, the next times) and the derived agenda record (open bookings and
// their lookups, hidden and linked events, slots and done slots by day). The model
// caches both (AppModelListing.cpp, AppModelDerived.cpp).

#include <map>
#include <string>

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

// What the agenda draws of the listed things. The revisions of the result are left
// at 0: the model sets them to its own.
AppModelTypes::Derived buildDerived(const GlobalState& state, const AppModelTypes::Listing& listing,
                                    const std::map<std::string, AppModelTypes::BookingLink>& bookingLinks,
                                    const CopyPass::Links& copyLinks, const SlotRules& slotRules,
                                    CalendarDate today);

}  // namespace sorrelby
