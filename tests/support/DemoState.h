#pragma once
// A synced state to show the views with: the demonstration things, contacts and anchor
// days of "resources/demo.json" (which the program itself does not read), their days
// counted from `today`, and enough things of our own beside them that every status
// shows: a thing done once, a seasonal one, a bookmarked one, things for a contact and
// for a group, a thing of a category of the user's. Titles in French or English.
// Every record is stamped by the device "demo".

#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"

namespace sorrelby::DemoState {

// The state; throws when demo.json cannot be read or breaks its form.
GlobalState make(CalendarDate today, std::string_view language = "fr");

// Each thing's id with the status its cycle has on `today`, as the state promises.
struct Promise {
  std::string trackerId;
  Status status;
};
std::vector<Promise> promises();

}  // namespace sorrelby::DemoState
