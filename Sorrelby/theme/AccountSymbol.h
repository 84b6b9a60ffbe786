#pragma once
// The symbol of a calendar account's kind, shown beside its calendars in the
// settings and beside the place where agenda events go.

#include <string>

#include "core/calendar/CalendarAccount.h"

namespace sorrelby {

std::string accountSymbol(AccountKind kind);

}  // namespace sorrelby
