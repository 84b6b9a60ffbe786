#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/calendar/AgendaEvent.h"
#include "core/calendar/EventDraft.h"

namespace sorrelby {
namespace calendar_values_test {

AgendaEvent mondayPiece() {
  AgendaEvent event(AgendaEvent::Texts{"Night train", "E1", "uid-1", std::nullopt, "cal-1"},
                    "E1-1773050400-2026-03-09");
  event.day = CalendarDate::fromYearMonthDay(2026, 3, 9);
  event.start = WallTime{22 * 60};
  event.end = WallTime{1440};
  event.calendarColor = DisplayColor{0x1b, 0x66, 0x70};
  event.occurrenceStart = Instant::fromSeconds(1773050400);
  event.occurrenceEnd = Instant::fromSeconds(1773050400 + 10 * 3600);
  event.isEditable = true;
  return event;
}

TEST(CalendarValues, TwoPiecesOfOneEventDifferInIdAndShareTheEvent) {
  const AgendaEvent monday = mondayPiece();
  AgendaEvent tuesday = monday;
  tuesday.setId("E1-1773050400-2026-03-10");
  tuesday.day = monday.day.adding(1);
  tuesday.start = WallTime{0};
  tuesday.end = WallTime{8 * 60};
  EXPECT_NE(monday, tuesday);
  EXPECT_EQ(monday.eventIdentifier(), tuesday.eventIdentifier());
  EXPECT_EQ(monday.occurrenceStart, tuesday.occurrenceStart);
  EXPECT_EQ(monday.occurrenceEnd, tuesday.occurrenceEnd);
}

TEST(CalendarValues, EveryFieldOfAnAgendaEventCountsForEqualityAndHash) {
  const AgendaEvent base = mondayPiece();
  const std::hash<AgendaEvent> hash;
  EXPECT_EQ(base, mondayPiece());
  EXPECT_EQ(hash(base), hash(mondayPiece()));

  const std::function<void(AgendaEvent&)> changes[] = {
      [](AgendaEvent& e) { e.calendarColor.alpha = 128; },
      [](AgendaEvent& e) {
        e.calendarColor = DisplayColor{0x1b, 0x66, 0x71};
      },
      // Instants compare exactly: a millisecond apart is another occurrence.
      [](AgendaEvent& e) { e.occurrenceStart = e.occurrenceStart.adding(0.001); },
      [](AgendaEvent& e) { e.setId("E1-1773050400-2026-03-10"); },
      [](AgendaEvent& e) { e.edit().title = "Night train "; },
      [](AgendaEvent& e) { e.edit().externalId.reset(); },
      [](AgendaEvent& e) { e.edit().location = ""; },
      [](AgendaEvent& e) { e.isRecurring = true; },
      // A whole occurrence that ends on a later day has its end minute before its start.
      [](AgendaEvent& e) { e.end = WallTime{8 * 60}; },
  };
  for (const auto& change : changes) {
    AgendaEvent other = base;
    change(other);
    EXPECT_NE(base, other);
    EXPECT_NE(hash(base), hash(other));
  }
}

TEST(CalendarValues, PiecesOfAListingShareItsTextsAndOutliveIt) {
  std::vector<AgendaEvent> pieces;
  AgendaEvent kept;
  {
    AgendaEventListing listing(2);
    const std::size_t night = listing.addEvent({"Night train", "E1", "uid-1", "Gare", "cal-1"});
    const std::size_t walk = listing.addEvent({"Walk", "E2", std::nullopt, std::nullopt, ""});
    EXPECT_THROW(listing.addEvent({}), std::length_error);
    AgendaEvent monday = listing.piece(night, {"E1", "-", "1773050400.0", "-", "2026-03-09"});
    monday.day = CalendarDate::fromYearMonthDay(2026, 3, 9);
    monday.isEditable = true;
    pieces.push_back(monday);
    // Enough ids to fill several of the listing's chunks: none is cut or moved.
    for (int i = 1; i < 2000; ++i) {
      AgendaEvent piece = listing.piece(monday, {"E1", "-", "1773050400.0", "-", std::to_string(i)});
      piece.day = monday.day.adding(i);
      pieces.push_back(std::move(piece));
    }
    pieces.push_back(listing.piece(walk, {"E2-0.0"}));
    kept = pieces[1234];

    AgendaEventListing other(1);
    const AgendaEvent stranger = other.piece(other.addEvent({}), {"E3"});
    EXPECT_THROW(listing.piece(stranger, {"E3-1"}), std::invalid_argument);
  }
  ASSERT_EQ(pieces.size(), 2001u);
  EXPECT_EQ(pieces[0].id(), "E1-1773050400.0-2026-03-09");
  for (std::size_t i = 1; i < 2000; ++i) {
    ASSERT_EQ(pieces[i].id(), "E1-1773050400.0-" + std::to_string(i));
    ASSERT_EQ(&pieces[i].texts(), &pieces[0].texts());
    ASSERT_TRUE(pieces[i].isEditable);
    ASSERT_EQ(pieces[i].day, pieces[0].day.adding(static_cast<std::int64_t>(i)));
  }
  EXPECT_EQ(pieces[2000].id(), "E2-0.0");
  EXPECT_EQ(pieces[2000].title(), "Walk");
  EXPECT_EQ(pieces[2000].externalId(), std::nullopt);

  // The last piece of a listing still reads its texts and id.
  pieces.clear();
  EXPECT_EQ(kept.id(), "E1-1773050400.0-1234");
  EXPECT_EQ(kept.texts(), (AgendaEvent::Texts{"Night train", "E1", "uid-1", "Gare", "cal-1"}));

  // A change reaches only the piece changed; a new id keeps the texts shared.
  AgendaEvent renamed = kept;
  renamed.edit().title = "Day train";
  EXPECT_EQ(kept.title(), "Night train");
  EXPECT_EQ(renamed.title(), "Day train");
  EXPECT_EQ(renamed.id(), kept.id());
  AgendaEvent moved = kept;
  moved.setId("E1-1773050400.0-2026-03-10");
  EXPECT_EQ(&moved.texts(), &kept.texts());
  EXPECT_EQ(kept.id(), "E1-1773050400.0-1234");
  // Events made apart but alike are equal; an empty one has empty texts.
  AgendaEvent alike(kept.texts(), std::string(kept.id()));
  alike.day = kept.day;
  alike.isEditable = kept.isEditable;
  EXPECT_EQ(alike, kept);
  EXPECT_EQ(AgendaEvent().texts(), AgendaEvent::Texts{});
  EXPECT_EQ(AgendaEvent().id(), "");
}

TEST(CalendarValues, PiecesAddedToAListWithIdPartsGivenOneByOneJoinThemWhole) {
  AgendaEventListing listing(1);
  const std::size_t event = listing.addEvent({"Run", "E9", std::nullopt, std::nullopt, "cal-2"});
  std::vector<AgendaEvent> firsts;
  EXPECT_THROW(listing.addPiece(firsts, event + 1, std::string_view("E9")), std::out_of_range);
  EXPECT_TRUE(firsts.empty());
  AgendaEvent& first = listing.addPiece(firsts, event, std::string_view("E9"), "-", std::string_view(), "0.5");
  first.isEditable = true;
  // Parts of every length up to beyond the copies of fixed size, over enough ids to span
  // several chunks; each piece copies the values of the one it is made like.
  std::vector<AgendaEvent> pieces;
  std::vector<std::string> ids;
  pieces.reserve(300 * 41);
  for (int round = 0; round < 300; ++round) {
    for (std::size_t size = 0; size <= 40; ++size) {
      const std::string part(size, static_cast<char>('a' + size % 26));
      const std::string tail = std::to_string(round);
      AgendaEvent& piece = listing.addPiece(pieces, firsts.front(), part, "-", tail);
      EXPECT_EQ(&piece, &pieces.back());
      ids.push_back(part + "-" + tail);
    }
  }
  ASSERT_EQ(firsts.size(), 1u);
  EXPECT_EQ(firsts[0].id(), "E9-0.5");
  EXPECT_EQ(firsts[0].calendarId(), "cal-2");
  ASSERT_EQ(pieces.size(), ids.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    ASSERT_EQ(pieces[i].id(), ids[i]);
    ASSERT_EQ(&pieces[i].texts(), &firsts[0].texts());
    ASSERT_TRUE(pieces[i].isEditable);
  }
  AgendaEventListing other(1);
  const AgendaEvent stranger = other.piece(other.addEvent({}), {"E3"});
  EXPECT_THROW(listing.addPiece(pieces, stranger, std::string_view("E3-1")), std::invalid_argument);
  EXPECT_EQ(pieces.size(), ids.size());
}

TEST(CalendarValues, AnEmptyAndAnAbsentCalendarMakeTwoDraftsUnequal) {
  EventDraft chosen{"Dentist", Instant::fromSeconds(0), Instant::fromSeconds(1800), false, "", ""};
  EventDraft none = chosen;
  none.calendarId.reset();
  EXPECT_NE(chosen, none);
  none.calendarId = "";
  EXPECT_EQ(chosen, none);
}

}  // namespace calendar_values_test
}  // namespace sorrelby
