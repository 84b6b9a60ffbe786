#pragma once
// Whose book this is: the backup account that last synced the local data, named
// by its e-mail address, and whether a sign-in to another account has to be
// confirmed before its data takes the place of a non-empty local book.

#include <optional>
#include <string_view>

namespace sorrelby {

struct GlobalState;

namespace BookOwner {

// The two owner texts name the same owner: equal after trimming white space and
// line ends at both ends and lowercasing without a locale, by canonical equivalence.
bool isSame(std::string_view a, std::string_view b);

// A sign-in as `signedIn` must be confirmed first: there is a saved owner, it is
// not the same, and the local state holds something.
bool needsConfirmation(const std::optional<std::string_view>& saved, std::string_view signedIn,
                       const GlobalState& state);

}  // namespace BookOwner
}  // namespace sorrelby
