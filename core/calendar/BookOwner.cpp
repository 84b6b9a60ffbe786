#include "core/calendar/BookOwner.h"

#include <string>

#include "core/state/GlobalState.h"
#include "core/text/Text.h"

namespace sorrelby::BookOwner {

namespace {

std::string ownerKey(std::string_view owner) { return Text::lowercased(Text::trimmed(owner), ""); }

}  // namespace

bool isSame(std::string_view a, std::string_view b) { return Text::canonicallyEqual(ownerKey(a), ownerKey(b)); }

bool needsConfirmation(const std::optional<std::string_view>& saved, std::string_view signedIn,
                       const GlobalState& state) {
  if (!saved || isSame(*saved, signedIn)) return false;
  return !state.isEmpty();
}

}  // namespace sorrelby::BookOwner
