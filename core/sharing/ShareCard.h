#pragma once
// The card a shared thing is published as: what it is, for whom, who shares it, by
// when it is due, the booked appointment, when it was last done and which occurrence
// is open. Cards are only written; the recipient's side reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/EngineInput.h"
#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

// The names that go on a thing's card, as the user gave them.
struct ShareCardLabels {
  // Whom the thing is for.
  std::optional<std::string> forWhom;
  // The user's own name for sharing.
  std::string sharedBy;

  friend bool operator==(const ShareCardLabels&, const ShareCardLabels&) = default;
};

// Built field by field (an aggregate) or with make().
struct ShareCard {
  static constexpr std::string_view formatText = "sorrelby.share-card";
  static constexpr std::int64_t currentVersion = 1;

  // When the thing is due: by `date`, or within `from`...`date` for a seasonal thing.
  struct Target {
    enum class Kind { before, between };
    Kind kind = Kind::before;
    // Present exactly for `between`.
    std::optional<CalendarDate> from{};
    CalendarDate date{};

    friend bool operator==(const Target&, const Target&) = default;
  };

  // The booked appointment: its day and, when known, its time text as the cycle gives it.
  struct Moment {
    CalendarDate date{};
    std::optional<std::string> time{};

    friend bool operator==(const Moment&, const Moment&) = default;
  };

  std::string format{formatText};
  std::int64_t version = currentVersion;
  std::string thingId{};
  std::string title{};
  std::optional<std::string> forWhom{};
  std::string sharedBy{};
  Mode mode = Mode::appointment;
  std::optional<Target> target{};
  std::optional<Moment> appointment{};
  std::optional<CalendarDate> lastDone{};
  // The occurrence open now.
  std::optional<std::string> openOccurrence{};
  // When the card was uploaded (a stamp), set by the share pass on its copy.
  std::optional<std::string> writtenAt{};

  // A card of the format and version with only these four fields.
  static ShareCard make(std::string thingId, std::string title, std::string sharedBy, Mode mode);

  // The card of a thing, from its engine input (the occurrences that a done one closes
  // are left out before the cycle is computed) and its labels; writtenAt is absent.
  // Throws the cycle computation's EngineError.
  static ShareCard build(const EngineInput& input, const ShareCardLabels& labels);
  // The card of a thing whose cycle is computed: `counted` are its occurrences without
  // those a done one closes, in order. No target for a thing that needs input, has
  // ended or is dismissed; no open occurrence for a presumed-done cycle.
  static ShareCard fromCycle(const Tracker& tracker, const std::vector<Occurrence>& counted, const Cycle& cycle,
                             const ShareCardLabels& labels);

  // The published digest: the lowercase hexadecimal SHA-256 of the card's canonical
  // JSON text without writtenAt. One card always gives one digest, on every device and
  // run, so an unchanged card is never uploaded again.
  static std::string digest(const ShareCard& card);

  friend bool operator==(const ShareCard&, const ShareCard&) = default;
};

std::string_view rawText(ShareCard::Target::Kind kind) noexcept;
std::optional<ShareCard::Target::Kind> targetKindFromRawText(std::string_view text);

// The field names as keys; absent optional fields left out, never null; days as day
// texts, the mode and the target's kind as their texts. Reading requires every other
// key (a wrong type fails) and does not check the format or the version.
JSONValue toJSON(const ShareCardLabels& labels);
void fromJSON(const JSONValue& json, ShareCardLabels& out);
JSONValue toJSON(ShareCard::Target::Kind kind);
void fromJSON(const JSONValue& json, ShareCard::Target::Kind& out);
JSONValue toJSON(const ShareCard::Target& target);
void fromJSON(const JSONValue& json, ShareCard::Target& out);
JSONValue toJSON(const ShareCard::Moment& moment);
void fromJSON(const JSONValue& json, ShareCard::Moment& out);
JSONValue toJSON(const ShareCard& card);
void fromJSON(const JSONValue& json, ShareCard& out);

}  // namespace sorrelby
