#pragma once
// What one line of the synced state (a record, a carried row or a tombstone)
// and one received journal document may cost, so that a device of the account
// or the service cannot make every device read, merge, store and read back at
// every start a row of millions of values.
//
// The bounds are fixed and far above real data: a thing with twenty cycles and
// a long note writes a few KiB, and its line holds a few hundred values; a
// batch of ordinary records deflates to between a fifth and a tenth of its
// text, about one value for each of its compressed bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/DeviceFileCodec.h"
#include "core/values/JSONValue.h"

namespace sorrelby::LineBounds {

// A row received in a batch or snapshot is refused past either bound: its
// canonical text in bytes, its values (object keys counting as one each).
inline constexpr std::size_t maxRowBytes = std::size_t{1} << 20;
inline constexpr std::size_t maxRowValues = std::size_t{1} << 16;

// A stored line is read back within four times those bounds, so that every row
// the journal lets in reads back whatever the record's writer adds to it; a
// longer line is refused before it is parsed.
inline constexpr std::size_t maxStoredLineBytes = 4 * maxRowBytes;
inline constexpr std::size_t maxStoredLineValues = 4 * maxRowValues;

// A received document (batch or snapshot) of `compressedBytes` inflates to at
// most 16 MiB plus 64 times its size, and parses to at most 2^20 values plus
// 16 for each compressed byte (within the codec's own limits). Both are checked
// while inflating and parsing, before the text or the tree grows past them.
inline constexpr std::size_t documentBytesFloor = std::size_t{16} << 20;
inline constexpr std::size_t documentBytesPerByte = 64;
inline constexpr std::size_t documentValuesFloor = std::size_t{1} << 20;
inline constexpr std::size_t documentValuesPerByte = 16;

inline std::size_t maxDocumentBytes(std::size_t compressedBytes) {
  const std::size_t cap = DeviceFileCodec::maxDecompressedSize;
  if (compressedBytes >= (cap - documentBytesFloor) / documentBytesPerByte) return cap;
  return documentBytesFloor + documentBytesPerByte * compressedBytes;
}
inline std::size_t maxDocumentValues(std::size_t compressedBytes) {
  const std::size_t cap = JSONValue::maxValueCount;
  if (compressedBytes >= (cap - documentValuesFloor) / documentValuesPerByte) return cap;
  return documentValuesFloor + documentValuesPerByte * compressedBytes;
}

// The values of a JSON value, object keys counting as one each, as the reader
// counts them; stops counting once past `limit`.
std::size_t valueCount(const JSONValue& value, std::size_t limit);

// Whether a received row stays within maxRowValues and maxRowBytes.
bool rowWithinBounds(const JSONValue& row);

// Removes from a state object (the "state" member of a received document) every
// row and tombstone beyond the bounds; returns their line keys (table + "/" + id
// for a row, the tombstone's own key), in table and key order.
std::vector<std::string> removeRowsBeyondBounds(JSONValue& state);

}  // namespace sorrelby::LineBounds
