#include "core/calendar/BookOwner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/state/GlobalState.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace book_owner_test {

TEST(BookOwner, IsSameTrimsTheEndsAndIgnoresCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {" Ada.Lovelace@Example.ORG\n", "ada.lovelace@example.org", true},
      {"\u00a0ada@example.org\u2003", "ada@example.org", true},
      {"ada @example.org", "ada@example.org", false},
      {"", "   ", true},
      {"", "\t\n", true},
      // Precomposed against decomposed: one owner.
      {"ren\u00e9@example.org", "rene\u0301@example.org", true},
      {"REN\u00c9@example.org", "rene\u0301@example.org", true},
      {"rene@example.org", "ren\u00e9@example.org", false},
      // The root locale: a dotted capital I lowercases to "i" + U+0307, not to a dotless i.
      {"\u0130REN@example.org", "i\u0307ren@example.org", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BookOwner::isSame(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(BookOwner::isSame(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

TEST(BookOwner, ConfirmationOnlyForAnotherOwnerOfANonEmptyBook) {
  GlobalState withEvent;
  Event event;
  event.id = "e1";
  withEvent.events.set("e1", Stamped<Event>(event, "2026-03-01T08:00:00.000Z", "mac-a"));
  GlobalState withTombstone;
  withTombstone.tombstones.set("events/e1", Tombstone{"2026-03-01T08:00:00.000Z", "mac-a"});
  GlobalState withCarriedRow;
  withCarriedRow.opaque.set(
      "gadgets",
      OpaqueTable{{"x1", OpaqueRecord(JSONValue::parse(
                             R"({"updatedAt":"2026-03-01T08:00:00.000Z","updatedBy":"mac-z","value":{"n":1}})"))}});
  GlobalState withCarriedTableWithoutRows;
  withCarriedTableWithoutRows.opaque.set("gadgets", OpaqueTable{});

  const std::optional<std::string> ada = "ada@example.org";
  struct Case {
    const char* name;
    std::optional<std::string> saved;
    const char* signedIn;
    const GlobalState* state;
    bool expected;
  };
  const Case cases[] = {
      {"no saved owner, full book", std::nullopt, "bea@example.org", &withEvent, false},
      {"the same owner, full book", ada, " ADA@example.org ", &withEvent, false},
      {"another owner, empty book", ada, "bea@example.org", nullptr, false},
      {"another owner, a record", ada, "bea@example.org", &withEvent, true},
      {"another owner, only a tombstone", ada, "bea@example.org", &withTombstone, true},
      {"another owner, only a carried row", ada, "bea@example.org", &withCarriedRow, true},
      {"another owner, a carried table without rows", ada, "bea@example.org", &withCarriedTableWithoutRows, false},
  };
  const GlobalState empty;
  for (const Case& c : cases) {
    EXPECT_EQ(BookOwner::needsConfirmation(c.saved, c.signedIn, c.state ? *c.state : empty), c.expected) << c.name;
  }
}

}  // namespace book_owner_test
}  // namespace sorrelby
