#include "core/journal/DirectLines.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "core/text/Text.h"
#include "core/values/CoreError.h"
#include "core/values/JSONTextBytes.h"

namespace sorrelby::detail {

namespace {

// The end of the run of plain bytes (printable ASCII but the quote and the
// backslash) that starts at `p`: eight bytes at a time while all are plain.
const char* plainRunEnd(const char* p, const char* end) noexcept {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // A high bit in `stop` marks a byte below 0x20, a quote, a backslash or a byte from 0x80 up.
    const std::uint64_t quote = word ^ (ones * '"');
    const std::uint64_t backslash = word ^ (ones * '\\');
    const std::uint64_t stop = ((word - ones * 0x20) | (quote - ones) | (backslash - ones) | word) & highs;
    if (stop != 0) break;
    p += 8;
  }
  return p;
}

// A cursor over one line's text. Every reading returns false where the text
// leaves the narrow form, never throwing for the text's sake.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool atEnd() noexcept {
    skipWhitespace();
    return p_ == end_;
  }

  // The byte `c` after any white space.
  bool take(char c) noexcept {
    skipWhitespace();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  // After a member: true and `more` for a comma, true and not `more` for the closing brace.
  bool next(bool& more) noexcept {
    skipWhitespace();
    if (p_ == end_) return false;
    if (*p_ == ',') {
      ++p_;
      more = true;
      return true;
    }
    if (*p_ == '}') {
      ++p_;
      more = false;
      return true;
    }
    return false;
  }

  // The opening brace of an object, and whether a member follows.
  bool open(bool& more) noexcept {
    if (!take('{')) return false;
    skipWhitespace();
    more = true;
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      more = false;
    }
    return true;
  }

  // A member's name, ASCII without escapes, and its colon.
  bool name(std::string_view& out) noexcept {
    if (!take('"')) return false;
    const char* start = p_;
    skipPlain();
    if (p_ == end_ || *p_ != '"') return false;
    out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return take(':');
  }

  // A text without escapes, as a view of the line; well-formed UTF-8 beyond ASCII.
  bool view(std::string_view& out) noexcept {
    if (!take('"')) return false;
    const char* start = p_;
    for (;;) {
      skipPlain();
      if (p_ == end_) return false;
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (kinds[c] != nonASCII) return false;  // an escape or a raw control character
      const std::size_t length = Text::wellFormedUTF8Length(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
      if (length == 0) return false;
      p_ += length;
    }
    out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }

  // A text with the one-letter escapes read; a \u escape gives up.
  bool text(std::string& out) {
    if (!take('"')) return false;
    out.clear();
    for (;;) {
      const char* run = p_;
      skipPlain();
      out.append(run, p_);
      if (p_ == end_) return false;
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (end_ - p_ < 2) return false;
        const char escaped = p_[1];
        switch (escaped) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          default: return false;
        }
        p_ += 2;
      } else if (kinds[c] == nonASCII) {
        const std::size_t length =
            Text::wellFormedUTF8Length(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
        if (length == 0) return false;
        out.append(p_, length);
        p_ += length;
      } else {
        return false;  // a raw control character
      }
    }
  }

  bool text(OptionalText& out) {
    std::string read;
    if (!text(read)) return false;
    out = OptionalText(std::move(read));
    return true;
  }

  bool text(std::optional<std::string>& out) {
    std::string read;
    if (!text(read)) return false;
    out = std::move(read);
    return true;
  }

  bool flag(bool& out) noexcept {
    skipWhitespace();
    const auto word = [&](std::string_view w) {
      if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
      p_ += w.size();
      return true;
    };
    if (word("true")) {
      out = true;
      return true;
    }
    if (word("false")) {
      out = false;
      return true;
    }
    return false;
  }

  // A day as CalendarDate::parsing reads it; a text it refuses gives up.
  bool date(CalendarDate& out) {
    std::string_view read;
    if (!view(read) || read.size() != 10) return false;
    try {
      out = CalendarDate::parsing(read);
    } catch (const CoreError&) {
      return false;
    }
    return true;
  }

  bool date(OptionalDate& out) {
    CalendarDate read;
    if (!date(read)) return false;
    out = read;
    return true;
  }

  bool outcome(std::optional<Outcome>& out) {
    std::string_view read;
    if (!view(read)) return false;
    out = outcomeFromRawText(read);
    return out.has_value();
  }

  // An enumeration's case, named exactly by its raw text.
  template <class E>
  bool rawCase(E& out, std::optional<E> (*reader)(std::string_view)) {
    std::string_view read;
    if (!view(read)) return false;
    const std::optional<E> found = reader(read);
    if (!found) return false;
    out = *found;
    return true;
  }

  // A text that `parse` reads (DateDuration::parsing, MonthDay::parsing); a text it refuses gives up.
  template <class T>
  bool parsed(T& out, T (*parse)(std::string_view)) {
    std::string_view read;
    if (!view(read)) return false;
    try {
      out = parse(read);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }

  // An integer as fromJSON(std::int64_t) reads it, written plainly: an optional
  // minus, then up to fifteen digits without a leading zero (a double holds
  // those exactly). A fraction, an exponent, -0 or more digits give up.
  bool integer(std::int64_t& out) noexcept {
    skipWhitespace();
    const char* p = p_;
    const bool negative = p != end_ && *p == '-';
    if (negative) ++p;
    const char* digits = p;
    std::int64_t value = 0;
    while (p != end_ && *p >= '0' && *p <= '9' && p - digits < 16) value = value * 10 + (*p++ - '0');
    const std::ptrdiff_t count = p - digits;
    if (count == 0 || count > 15 || (*digits == '0' && (count > 1 || negative))) return false;
    if (p != end_ && (*p == '.' || *p == 'e' || *p == 'E' || (*p >= '0' && *p <= '9'))) return false;
    p_ = p;
    out = negative ? -value : value;
    return true;
  }

  bool integer(std::optional<std::int64_t>& out) noexcept {
    std::int64_t read = 0;
    if (!integer(read)) return false;
    out = read;
    return true;
  }

 private:
  static constexpr auto& kinds = jsonTextBytes;
  static constexpr std::uint8_t plain = plainByte;
  static constexpr std::uint8_t nonASCII = nonASCIIByte;

  void skipPlain() noexcept {
    p_ = plainRunEnd(p_, end_);
    while (p_ != end_ && kinds[static_cast<unsigned char>(*p_)] == plain) ++p_;
  }

  void skipWhitespace() noexcept {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  const char* p_;
  const char* end_;
};

// The position of `name` among `names`, or none: only the names of its length
// are compared, and of those only the ones whose last byte is the same.
template <std::size_t N>
std::optional<std::size_t> positionIn(const std::array<std::string_view, N>& names, std::string_view name) noexcept {
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view candidate = names[i];
    if (candidate.size() == name.size() && candidate.back() == name.back() &&
        std::memcmp(candidate.data(), name.data(), name.size()) == 0) {
      return i;
    }
  }
  return std::nullopt;
}

// Marks member `at` as read; false when it was read before (two members of one name).
bool firstTime(std::uint32_t& seen, std::size_t at) noexcept {
  const std::uint32_t bit = std::uint32_t{1} << at;
  if ((seen & bit) != 0) return false;
  seen |= bit;
  return true;
}

// The members of an object, the cursor before its brace: `member(cursor, name)`
// reads each one's value.
template <class Member>
bool readObject(Cursor& cursor, Member&& member) {
  bool more = false;
  if (!cursor.open(more)) return false;
  while (more) {
    std::string_view name;
    if (!cursor.name(name) || !member(cursor, name) || !cursor.next(more)) return false;
  }
  return true;
}

// An occurrence as fromJSON(Occurrence) reads it, for the members the writer writes.
constexpr std::array<std::string_view, 19> occurrenceNames = {
    "id",          "dueDate",     "bookedOn",     "appointmentDate", "appointmentTime",  "appointmentPlace", "bookedAtExit",
    "anchorValue", "snoozedUntil", "bookmarkedOn", "plannedDate",    "plannedTime",      "outcome",          "completedOn",
    "note",        "calendarEventUid", "eventId", "doneBy",          "closes"};

bool readOccurrence(Cursor& cursor, Occurrence& x) {
  std::uint32_t seen = 0;
  x = Occurrence{};
  const bool read = readObject(cursor, [&](Cursor& c, std::string_view name) {
    const std::optional<std::size_t> at = positionIn(occurrenceNames, name);
    if (!at || !firstTime(seen, *at)) return false;
    switch (*at) {
      case 0: return c.text(x.id);
      case 1: return c.date(x.dueDate);
      case 2: return c.date(x.bookedOn);
      case 3: return c.date(x.appointmentDate);
      case 4: return c.text(x.appointmentTime);
      case 5: return c.text(x.appointmentPlace);
      case 6: return c.flag(x.bookedAtExit);
      case 7: return c.date(x.anchorValue);
      case 8: return c.date(x.snoozedUntil);
      case 9: return c.date(x.bookmarkedOn);
      case 10: return c.date(x.plannedDate);
      case 11: return c.text(x.plannedTime);
      case 12: return c.outcome(x.outcome);
      case 13: return c.date(x.completedOn);
      case 14: return c.text(x.note);
      case 15: return c.text(x.calendarEventUid);
      case 16: return c.text(x.eventId);
      case 17: return c.text(x.doneBy);
      case 18: return c.text(x.closes);
      default: return false;
    }
  });
  if (!read) return false;
  if ((seen & 1u) == 0) x.id = "occurrence";  // what a missing "id" reads as
  return true;
}

// {"updatedAt", "updatedBy", "value"}, all required, "value" read by `value`.
constexpr std::array<std::string_view, 3> stampedNames = {"updatedAt", "updatedBy", "value"};

template <class T, class Value>
bool readStamped(std::string_view text, DirectLine<T>& out, Value&& value) {
  Cursor cursor(text);
  std::uint32_t seen = 0;
  const bool read = readObject(cursor, [&](Cursor& c, std::string_view name) {
    const std::optional<std::size_t> at = positionIn(stampedNames, name);
    if (!at || !firstTime(seen, *at)) return false;
    switch (*at) {
      case 0: return c.view(out.updatedAt);
      case 1: return c.view(out.updatedBy);
      default: return value(c);
    }
  });
  return read && seen == 0b111 && cursor.atEnd();
}

constexpr std::array<std::string_view, 11> eventNames = {"id",      "title",   "place", "note", "allDay", "startDate",
                                                         "startTime", "endDate", "endTime", "tz", "copyUid"};
// The members that fromJSON(Event) requires: id, title, allDay, startDate, endDate.
constexpr std::uint32_t eventRequired = (1u << 0) | (1u << 1) | (1u << 4) | (1u << 5) | (1u << 7);

bool readEvent(Cursor& cursor, Event& event) {
  std::uint32_t seen = 0;
  event = Event{};
  const bool read = readObject(cursor, [&](Cursor& c, std::string_view name) {
    const std::optional<std::size_t> at = positionIn(eventNames, name);
    if (!at || !firstTime(seen, *at)) return false;
    switch (*at) {
      case 0: return c.text(event.id);
      case 1: return c.text(event.title);
      case 2: return c.text(event.place);
      case 3: return c.text(event.note);
      case 4: return c.flag(event.allDay);
      case 5: return c.date(event.startDate);
      case 6: return c.text(event.startTime);
      case 7: return c.date(event.endDate);
      case 8: return c.text(event.endTime);
      case 9: return c.text(event.tz);
      case 10: return c.text(event.copyUid);
      default: return false;
    }
  });
  return read && (seen & eventRequired) == eventRequired;
}

// A schedule as fromJSON(Schedule) reads it: its "type" and the members of
// that type, no other (a member of another type would be kept as unknown).
constexpr std::array<std::string_view, 7> scheduleNames = {"type", "every", "start", "end", "anchor", "offset", "renew"};

bool readSchedule(Cursor& cursor, Schedule& out) {
  std::uint32_t seen = 0;
  std::string_view type;
  DateDuration every;
  MonthDay start;
  MonthDay end;
  std::string anchor;
  DateDuration offset;
  bool renew = false;
  const bool read = readObject(cursor, [&](Cursor& c, std::string_view name) {
    const std::optional<std::size_t> at = positionIn(scheduleNames, name);
    if (!at || !firstTime(seen, *at)) return false;
    switch (*at) {
      case 0: return c.view(type);
      case 1: return c.parsed(every, &DateDuration::parsing);
      case 2: return c.parsed(start, &MonthDay::parsing);
      case 3: return c.parsed(end, &MonthDay::parsing);
      case 4: return c.text(anchor);
      case 5: return c.parsed(offset, &DateDuration::parsing);
      case 6: return c.flag(renew);
      default: return false;
    }
  });
  if (!read) return false;
  // The members a type takes (bit 0 is "type"), and of those the ones it requires.
  std::uint32_t allowed = 0;
  std::uint32_t required = 0;
  if (type == "interval") {
    allowed = required = 0b11;
    out = Schedule::interval(every);
  } else if (type == "seasonal") {
    allowed = required = 0b1101;
    out = Schedule::seasonal(start, end);
  } else if (type == "anchor") {
    allowed = 0b1110001;
    required = 0b10001;
    out = Schedule::anchor(std::move(anchor), offset, renew);
  } else if (type == "once") {
    allowed = required = 0b1;
    out = Schedule::once();
  } else {
    return false;  // no type, or one that the tree's reading refuses
  }
  return (seen & ~allowed) == 0 && (seen & required) == required;
}

// {"schedule", "mode"} required, "typicalWaitDays" 0 when missing.
constexpr std::array<std::string_view, 3> ruleNames = {"schedule", "mode", "typicalWaitDays"};

bool readRule(Cursor& cursor, Rule& out) {
  std::uint32_t seen = 0;
  out = Rule{};
  const bool read = readObject(cursor, [&](Cursor& c, std::string_view name) {
    const std::optional<std::size_t> at = positionIn(ruleNames, name);
    if (!at || !firstTime(seen, *at)) return false;
    switch (*at) {
      case 0: return readSchedule(c, out.schedule);
      case 1: return c.rawCase(out.mode, &modeFromRawText);
      case 2: return c.integer(out.typicalWaitDays);
      default: return false;
    }
  });
  return read && (seen & 0b11) == 0b11;
}

// A tracker as fromJSON(Tracker) reads it: "startDate" and "rule" required, the
// other members their defaults when missing.
constexpr std::array<std::string_view, 12> trackerNames = {"id",        "entryId",   "title", "category",
                                                           "contactId", "groupId",   "forWhom", "startDate",
                                                           "state",     "rule",      "leadTimeDays", "note"};
constexpr std::uint32_t trackerRequired = (1u << 7) | (1u << 9);

bool readTracker(Cursor& cursor, Tracker& x) {
  std::uint32_t seen = 0;
  x = Tracker{};
  const bool read = readObject(cursor, [&](Cursor& c, std::string_view name) {
    const std::optional<std::size_t> at = positionIn(trackerNames, name);
    if (!at || !firstTime(seen, *at)) return false;
    switch (*at) {
      case 0: return c.text(x.id);
      case 1: return c.text(x.entryId);
      case 2: return c.text(x.title);
      case 3: return c.text(x.category);
      case 4: return c.text(x.contactId);
      case 5: return c.text(x.groupId);
      case 6: return c.text(x.forWhom);
      case 7: return c.date(x.startDate);
      case 8: return c.rawCase(x.state, &trackerStateFromRawText);
      case 9: return readRule(c, x.rule);
      case 10: return c.integer(x.leadTimeDays);
      case 11: return c.text(x.note);
      default: return false;
    }
  });
  if (!read || (seen & trackerRequired) != trackerRequired) return false;
  // What missing members read as.
  if ((seen & (1u << 0)) == 0) x.id = "tracker";
  if ((seen & (1u << 3)) == 0) x.category = "other";
  return true;
}

constexpr std::array<std::string_view, 2> occurrenceRecordNames = {"trackerId", "occurrence"};

}  // namespace

bool readOccurrenceLine(std::string_view text, DirectLine<Occurrence>& out) {
  return readStamped(text, out, [&out](Cursor& cursor) {
    // {"trackerId", "occurrence"}, both required.
    std::uint32_t seen = 0;
    const bool read = readObject(cursor, [&](Cursor& c, std::string_view name) {
      const std::optional<std::size_t> at = positionIn(occurrenceRecordNames, name);
      if (!at || !firstTime(seen, *at)) return false;
      return *at == 0 ? c.view(out.trackerId) : readOccurrence(c, out.value);
    });
    return read && seen == 0b11;
  });
}

bool readEventLine(std::string_view text, DirectLine<Event>& out) {
  return readStamped(text, out, [&out](Cursor& cursor) { return readEvent(cursor, out.value); });
}

bool readTrackerLine(std::string_view text, DirectLine<Tracker>& out) {
  return readStamped(text, out, [&out](Cursor& cursor) { return readTracker(cursor, out.value); });
}

std::optional<Stamped<OccurrenceRecord>> directOccurrenceRecord(std::string_view text) {
  DirectLine<Occurrence> line;
  if (!readOccurrenceLine(text, line)) return std::nullopt;
  return Stamped<OccurrenceRecord>(OccurrenceRecord{SharedText(std::string(line.trackerId)), std::move(line.value)},
                                   SharedText(std::string(line.updatedAt)), SharedText(std::string(line.updatedBy)));
}

std::optional<Stamped<Event>> directEvent(std::string_view text) {
  DirectLine<Event> line;
  if (!readEventLine(text, line)) return std::nullopt;
  return Stamped<Event>(std::move(line.value), SharedText(std::string(line.updatedAt)),
                        SharedText(std::string(line.updatedBy)));
}

std::optional<Stamped<Tracker>> directTracker(std::string_view text) {
  DirectLine<Tracker> line;
  if (!readTrackerLine(text, line)) return std::nullopt;
  return Stamped<Tracker>(std::move(line.value), SharedText(std::string(line.updatedAt)),
                          SharedText(std::string(line.updatedBy)));
}

}  // namespace sorrelby::detail
