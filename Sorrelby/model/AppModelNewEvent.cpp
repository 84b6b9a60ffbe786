// The add button's and the menu's new event, in its least form: the agenda operations
// give it the start of the week grid's own rules.

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/SlotRules.h"

namespace sorrelby {

void AppModel::startNewEvent() {
  const SlotRules& rules = SlotRules::shared();
  setEventSheet(EventSheet{EventSheet::New{today(), rules.defaultStart, rules.durationMinutes}});
}

}  // namespace sorrelby
