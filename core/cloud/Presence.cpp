#include "core/cloud/Presence.h"

namespace sorrelby::Presence {

Decision decision(const State& state, CalendarDate today) {
  if (!state.enabled) return Decision{.forget = state.counter.has_value()};
  if (state.sentDay == today) return Decision{};
  if (!state.counter) return Decision{.send = true, .renew = true, .fresh = true};
  if (!state.since) return Decision{.send = true, .renew = true};
  return Decision{.send = true, .renew = today >= state.since->addingMonths(renewalMonths)};
}

}  // namespace sorrelby::Presence
