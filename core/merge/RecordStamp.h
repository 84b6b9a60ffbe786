#pragma once
// Record stamps: the moment of a record's last write (or of its deletion) as a
// 24-character UTC text, "YYYY-MM-DDTHH:MM:SS.mmmZ", always compared as text.
//
// Stamps and device ids are ordered in the standard Unicode text order: two
// texts are equal when canonically equivalent, otherwise ordered by the scalar
// values of their composed (NFC) forms, a proper prefix first. For the ASCII
// texts that stamps and device ids are in practice this is plain byte order,
// and because every stamp has the same fixed form, text order is time order.
// Nothing in here reads a stamp as a date except LocalWrite::nextStamp, and
// readInternetDateTime, which reads date-times that come from elsewhere.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorrelby::RecordStamp {

// Length of every stamp text.
inline constexpr std::size_t length = 24;

// Unicode text order of two stamps or two device ids: <0, 0 or >0 like strcmp.
int compare(std::string_view a, std::string_view b);
inline bool precedes(std::string_view a, std::string_view b) { return compare(a, b) < 0; }
inline bool equal(std::string_view a, std::string_view b) { return compare(a, b) == 0; }

// A stamp pair: (stamp, device id), ordered by stamp, then by device id.
struct Pair {
  std::string_view stamp;
  std::string_view device;
};
int compare(Pair a, Pair b);
// True when a sorts strictly before b; equal pairs are not before each other.
inline bool precedes(Pair a, Pair b) { return compare(a, b) < 0; }

// The moments a four-digit year can hold, in seconds since 1970-01-01T00:00:00Z:
// from 0000-01-01T00:00:00Z up to, not including, 10000-01-01T00:00:00Z.
inline constexpr std::int64_t earliestSeconds = -62'167'219'200;
inline constexpr std::int64_t endSeconds = 253'402'300'800;

// The stamp of the moment `millisecondsSinceEpoch` (Unix time, UTC).
// Throws CoreError::invalidDate when the moment lies outside the years 0000...9999,
// which a four-digit year cannot hold.
std::string fromMilliseconds(std::int64_t millisecondsSinceEpoch);

// The moment `secondsSinceEpoch` (Unix time, UTC) as an internet date-time without
// fraction, "YYYY-MM-DDTHH:MM:SSZ" (not a stamp: 20 characters). Throws
// CoreError::invalidDate outside earliestSeconds...endSeconds.
std::string internetDateTime(std::int64_t secondsSinceEpoch);

// Reads an internet date-time, "YYYY-MM-DDTHH:MM:SS" with an optional fraction of a
// second (one or more digits, read to the millisecond toward the past) and a zone,
// "Z" or "+HH:MM" / "-HH:MM" (00:00 to 23:59); "T" and "Z" may be written in lower
// case. Gives the moment in milliseconds since 1970-01-01T00:00:00Z, or nothing when
// the text has another form, names a day or time that does not exist (2025-02-30,
// 24:00, a 60th second), or lies, once in UTC, outside the years a stamp can hold.
// Every moment it gives can be written with fromMilliseconds.
std::optional<std::int64_t> readInternetDateTime(std::string_view text);

// The stamp of a save: `now` plus the clock offset in seconds, cut to the
// millisecond (towards the past). An offset that is not a finite number, or
// that would carry the moment out of the years a stamp can hold, is left out:
// a broken stored offset never blocks a save.
std::string make(std::chrono::system_clock::time_point now, double clockOffsetSeconds);

}  // namespace sorrelby::RecordStamp
