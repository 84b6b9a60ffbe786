#pragma once
// The user's long calendar events in the year frieze: which events get a bar and in what
// order, and how the bars of one month card stack in lines with their titles inside the
// bar, after it, before it or hidden.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct YearEventItem {
  // The calendar event's id.
  std::string id;
  CalendarDate first;
  // Inclusive; a last day before the first counts as the first.
  CalendarDate last;
  // The length of a timed event; absent for a whole-day one.
  std::optional<std::int64_t> minutes;
  // The event belongs to one of the user's things, which never get a bar here.
  bool ofThing = false;

  friend bool operator==(const YearEventItem&, const YearEventItem&) = default;
};

// Lengths in points from the month card's left edge.
struct YearEventSpec {
  struct Box {
    // The event's id.
    std::string id;
    double left = 0;
    double right = 0;
    // The width of the bar's title.
    double title = 0;

    friend bool operator==(const Box&, const Box&) = default;
  };

  // The right edge of the room.
  double limit = 0;
  // Kept between two bars on a line, and between a bar and a title outside it.
  double gap = 0;
  // Kept on each side of a title inside its bar.
  double padding = 0;
  // In the order in which they are placed.
  std::vector<Box> boxes;

  friend bool operator==(const YearEventSpec&, const YearEventSpec&) = default;
};

struct YearEventPlacement {
  // Ordered by preference.
  enum class Title { inside, after, before, hidden };

  std::string id;
  // Counted from 0 at the top.
  std::int64_t line = 0;
  Title title = Title::inside;
  // Where a title after or before the bar starts; absent for inside and hidden.
  std::optional<double> titleX;

  friend bool operator==(const YearEventPlacement&, const YearEventPlacement&) = default;
};

struct YearEventLines {
  // One per box, in box order.
  std::vector<YearEventPlacement> placements;
  // Lines used; 0 without boxes.
  std::int64_t lines = 0;

  friend bool operator==(const YearEventLines&, const YearEventLines&) = default;
};

// The case names.
std::string_view rawText(YearEventPlacement::Title title) noexcept;
std::optional<YearEventPlacement::Title> yearEventTitleFromRawText(std::string_view text);

// "id", "first" and "last" required; "minutes" left out when absent; "ofThing" false when
// missing, and always written.
JSONValue toJSON(const YearEventItem& item);
void fromJSON(const JSONValue& json, YearEventItem& out);
// Every key required.
JSONValue toJSON(const YearEventSpec::Box& box);
void fromJSON(const JSONValue& json, YearEventSpec::Box& out);
JSONValue toJSON(const YearEventSpec& spec);
void fromJSON(const JSONValue& json, YearEventSpec& out);
JSONValue toJSON(YearEventPlacement::Title title);
void fromJSON(const JSONValue& json, YearEventPlacement::Title& out);
// "titleX" left out when absent.
JSONValue toJSON(const YearEventPlacement& placement);
void fromJSON(const JSONValue& json, YearEventPlacement& out);

namespace Engine {

// The items worth a bar over from...until (until excluded), in drawing order: not of a thing,
// meeting the range, and long (a whole-day event over EngineConfig::yearEventMinDays days or
// more, a timed one of EngineConfig::yearEventMinMinutes minutes or more). Sorted by first
// day, the later end first, then as given.
std::vector<YearEventItem> yearEvents(const std::vector<YearEventItem>& items, CalendarDate from, CalendarDate until);

// The boxes in lines, each in the first line from the top where it starts a gap after the
// line's last extent (its bar with a title outside it), with its title inside the bar where
// it fits with the padding, else after it within the limit, else before it from the card's
// edge, else hidden.
YearEventLines yearEventLines(const YearEventSpec& spec);

}  // namespace Engine
}  // namespace sorrelby
