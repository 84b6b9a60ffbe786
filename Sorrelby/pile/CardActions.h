#pragma once
// The action buttons of a thing's card (the pile's full card, the to-do list's chosen
// row), as plain decisions: which buttons show for what the thing offers, in their
// fixed order, and what each does. CardActions.qml only lays them out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout/Offers.h"

namespace sorrelby {

class AppModel;

namespace CardActions {

// What a button does.
enum class Kind {
  confirmDone,        // asks for the done confirmation (the caller's flag); nothing else
  chooseDay,          // select, then ask for a day
  book,               // select, then ask the booking question
  alreadyDone,        // select, then ask when it was done
  cancelAppointment,  // the engine's cancelAppointment (the drops cancelAppointment and unplanMoment)
  notDone,            // the engine's notDone, without occurrence id (the drop notDone, and not done)
  skipCycle,          // the engine's skipCycle
};

// The case name ("cancelAppointment"), as the views pass it back.
std::string_view rawText(Kind kind) noexcept;
std::optional<Kind> kindFromRawText(std::string_view text);

struct Button {
  // The symbol before the label; empty for none.
  std::string symbol;
  // The label's string key.
  std::string key;
  // Drawn prominent in accentFill; otherwise bordered.
  bool prominent = false;
  Kind kind = Kind::confirmDone;

  friend bool operator==(const Button&, const Button&) = default;
};

// The buttons, in order: done; choose a day (a task to plan), book and already done
// (an appointment to book), these three only without `drags`; the panel drop's; not
// done; skip.
std::vector<Button> buttons(const Offers& offers, bool drags);

// Runs the button on the listed thing; confirmDone and an unlisted thing do nothing.
// A question is asked after the thing is selected, since selecting another thing
// drops a question on screen.
void run(AppModel& model, const std::string& trackerId, Kind kind);

}  // namespace CardActions
}  // namespace sorrelby
