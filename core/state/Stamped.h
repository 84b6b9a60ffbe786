#pragma once
// The rows of the synced tables: live records with their two stamps, the
// tombstones of deleted records, and rows carried unread.
//
// Stamps are made by the store; here they are plain texts, never parsed. A
// stamped record keeps the part of its stored JSON that this version does not
// write (`unknown`), so that fields written by a newer version survive being
// read and written again by this one.

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/values/CowTable.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"
#include "core/values/OptionalJSON.h"
#include "core/values/SharedText.h"

namespace sorrelby {

// One live record of a table. T has toJSON/fromJSON and ==.
template <class T>
struct Stamped {
  T value{};
  // The moment of the last change, as the store made it. The stamps of the rows
  // a reader reads share their texts where they are equal.
  SharedText updatedAt;
  // The writer of the last change: a device id, or another writer's name.
  SharedText updatedBy;
  // What the stored JSON held beyond what this version writes; absent when nothing.
  OptionalJSON unknown;

  Stamped() = default;
  Stamped(T record, SharedText at, SharedText by)
      : value(std::move(record)), updatedAt(std::move(at)), updatedBy(std::move(by)) {}

  // A new value and new stamps; the unknown part of this record stays.
  Stamped replacing(T newValue, SharedText newUpdatedAt, SharedText newUpdatedBy) const {
    Stamped result(std::move(newValue), std::move(newUpdatedAt), std::move(newUpdatedBy));
    result.unknown = unknown;
    return result;
  }

  // Value, then stamps, then unknown: absent equals only absent.
  friend bool operator==(const Stamped&, const Stamped&) = default;
};

namespace detail {
JSONValue stampedJSON(JSONValue value, const std::string& updatedAt, const std::string& updatedBy);
void appendStampedText(std::string& out, const JSONValue& value, const std::string& updatedAt,
                       const std::string& updatedBy);
const JSONObject& stampedObject(const JSONValue& json);

// json.unknownPart(toJSON(record)) for a stamped record that was read from
// `json` as `value` (its unknown part still absent), without writing the record:
// the stamps are written as texts, and "value" as T writes it.
template <class T>
std::optional<JSONValue> stampedUnknownPart(const JSONValue& json, const T& value) {
  return json.unknownPartBy([&value](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
    if (name == "updatedAt" || name == "updatedBy") return std::nullopt;
    if (name == "value") return unknownPartAfterReading(member, value);
    return member;
  });
}
}  // namespace detail

// {"value", "updatedAt", "updatedBy"} with the unknown part put back into it.
template <class T>
JSONValue toJSON(const Stamped<T>& record) {
  JSONValue known = detail::stampedJSON(toJSON(record.value), record.updatedAt, record.updatedBy);
  if (!record.unknown) return known;
  return known.adding(*record.unknown);
}

// The canonical text of toJSON(record), without building the record's outer
// object when there is no unknown part.
template <class T>
void appendCanonicalText(std::string& out, const Stamped<T>& record) {
  if (record.unknown) {
    toJSON(record).appendCanonicalText(out);
    return;
  }
  detail::appendStampedText(out, toJSON(record.value), record.updatedAt, record.updatedBy);
}

// Reads "value" as T and the two stamps as texts (a missing key, a null or another
// type fails with the reader's error), then keeps as `unknown` whatever the stored
// object holds beyond what this version writes for the record it read.
template <class T>
void fromJSON(const JSONValue& json, Stamped<T>& out) {
  const JSONObject& object = detail::stampedObject(json);
  Stamped<T> record(required<T>(object, "value"), required<std::string>(object, "updatedAt"),
                    required<std::string>(object, "updatedBy"));
  record.unknown = detail::stampedUnknownPart(json, record.value);
  out = std::move(record);
}

// What a deleted record leaves, filed under the record key "table/id".
struct Tombstone {
  std::string deletedAt;
  std::string deletedBy;

  friend bool operator==(const Tombstone&, const Tombstone&) = default;
};

// {"deletedAt", "deletedBy"}, both required texts.
JSONValue toJSON(const Tombstone& tombstone);
void fromJSON(const JSONValue& json, Tombstone& out);

// A stored record that does not read as its type but carries text stamps:
// carried along and written back exactly as it came.
class OpaqueRecord {
 public:
  // Throws DecodingError unless `json` is an object with text "updatedAt" and "updatedBy".
  explicit OpaqueRecord(JSONValue json);

  const JSONValue& json() const noexcept { return json_; }
  const std::string& updatedAt() const noexcept { return updatedAt_; }
  const std::string& updatedBy() const noexcept { return updatedBy_; }

  friend bool operator==(const OpaqueRecord&, const OpaqueRecord&) = default;

 private:
  JSONValue json_;
  std::string updatedAt_;
  std::string updatedBy_;
};

inline JSONValue toJSON(const OpaqueRecord& record) { return record.json(); }
inline void fromJSON(const JSONValue& json, OpaqueRecord& out) { out = OpaqueRecord(json); }

// How one stored row of a table of T reads: as a stamped T, as a carried row,
// or not at all. Exists only while a table is read.
template <class T>
struct ReadRecord {
  struct Unusable {
    friend bool operator==(Unusable, Unusable) = default;
  };
  enum class Case { typed, opaque, unusable };

  std::variant<Stamped<T>, OpaqueRecord, Unusable> record;

  // Never fails on bad input: a row that reads as neither is unusable.
  static ReadRecord reading(const JSONValue& json) {
    try {
      return {decodeAs<Stamped<T>>(json)};
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      // Any failure of T's own reading; try the row as a carried one.
    }
    try {
      return {OpaqueRecord(json)};
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      return {Unusable{}};
    }
  }

  Case kind() const noexcept { return static_cast<Case>(record.index()); }
};

template <class T>
void fromJSON(const JSONValue& json, ReadRecord<T>& out) {
  out = ReadRecord<T>::reading(json);
}

// Files `value` under `id` with the stamps `at` and `by`. A record already under
// `id` keeps its unknown part; a new one has none. Callers that write only changed
// records compare before calling.
template <class T>
void stamp(CowTable<Stamped<T>>& table, const std::string& id, T value, std::string at, std::string by) {
  if (const Stamped<T>* old = table.lookup(id)) {
    table.set(id, old->replacing(std::move(value), std::move(at), std::move(by)));
  } else {
    table.set(id, Stamped<T>(std::move(value), std::move(at), std::move(by)));
  }
}

}  // namespace sorrelby
