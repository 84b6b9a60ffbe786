#pragma once
// What the thing form offers and starts with, read from the required resource
// "form.json": the rhythms, waits and spans it lists, the one each question starts
// with, and where its date pickers start, as offsets from today.

#include <cstdint>
#include <vector>

#include "core/values/DateDuration.h"

namespace sorrelby {

class JSONValue;
class ResourceBundle;

struct FormRules {
  // The values a question offers, in the order the form lists them, and the one it
  // starts with, which is always among them.
  template <class T>
  struct Choices {
    std::vector<T> choices;
    // "default" in the file.
    T defaultValue{};
  };

  // Offsets added to today (CalendarDate::adding, the day clamped to the month).
  struct Dates {
    // The day proposed for "due before a day".
    DateDuration before;
    // The day proposed for "last done on a day".
    DateDuration lastOn;
    // The day proposed for "valid until a day".
    DateDuration validUntil;
  };

  // How often a thing comes back.
  Choices<DateDuration> rhythm;
  // How long one waits for an appointment, in days; the default also stands in where
  // the country's waiting times know none.
  Choices<std::int64_t> waitDays;
  // Due within a span from today.
  Choices<DateDuration> within;
  // Last done a span ago; the assistant hands the same list to the engine.
  Choices<DateDuration> lastAgo;
  Dates dates;

  // Reads "form.json" of the bundle: every key required, other keys ignored. Refuses
  // a default that is not among its choices (durations compare exactly: P12M is not
  // P1Y), so an empty list too. Order, duplicates and signs are taken as they stand.
  // Throws ResourceFault.
  static FormRules load(const ResourceBundle& bundle);
  // The one value of the process, from the main bundle; a fault stops the program.
  static const FormRules& shared();
};

void fromJSON(const JSONValue& json, FormRules::Choices<DateDuration>& out);
void fromJSON(const JSONValue& json, FormRules::Choices<std::int64_t>& out);
void fromJSON(const JSONValue& json, FormRules::Dates& out);

}  // namespace sorrelby
