#include "core/cloud/SyncNotice.h"

#include <algorithm>
#include <cmath>

#include "core/merge/RecordStamp.h"
#include "core/values/CoreError.h"

namespace sorrelby::SyncNotice {
namespace {

constexpr std::array<Kind, 5> kinds = {Kind::disconnected, Kind::massDeletion, Kind::paused, Kind::update,
                                       Kind::unreachable};

// Whole seconds since 1970 of a moment, cut towards the past, when they fall within
// the years a key can be written in; NaN and infinities never do.
std::optional<std::int64_t> wholeSeconds(Instant instant) {
  const double seconds = std::floor(instant.secondsSince1970);
  // Compared in doubles first: both bounds are exact in a double.
  if (!(seconds >= static_cast<double>(RecordStamp::earliestSeconds) &&
        seconds < static_cast<double>(RecordStamp::endSeconds))) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(seconds);
}

}  // namespace

std::string_view rawText(Kind kind) noexcept {
  switch (kind) {
    case Kind::disconnected: return "disconnected";
    case Kind::massDeletion: return "massDeletion";
    case Kind::paused: return "paused";
    case Kind::update: return "update";
    case Kind::unreachable: return "unreachable";
  }
  return "disconnected";
}

std::optional<Kind> kindFromRawText(std::string_view text) noexcept {
  for (Kind kind : kinds) {
    if (rawText(kind) == text) return kind;
  }
  return std::nullopt;
}

std::string Notice::dismissalKey() const {
  std::string key(rawText(kind));
  if (since) {
    const auto seconds = wholeSeconds(*since);
    if (!seconds) throw CoreError::invalidDate("notice time out of the years 0000...9999");
    key += ':';
    key += RecordStamp::internetDateTime(*seconds);
  }
  return key;
}

std::optional<Notice> notice(const State& state, Instant now, std::int64_t stallDelaySeconds) {
  if (!state.signedIn) {
    const bool disconnecting =
        state.stop && std::find(disconnectingStops.begin(), disconnectingStops.end(), *state.stop) !=
                          disconnectingStops.end();
    if (disconnecting) return Notice{Kind::disconnected, std::nullopt};
    return std::nullopt;
  }
  if (state.massDeletion) return Notice{Kind::massDeletion, std::nullopt};
  if (state.paused) return Notice{Kind::paused, std::nullopt};
  if (state.needsUpdate) return Notice{Kind::update, std::nullopt};
  if (state.failingSince) {
    const auto start = wholeSeconds(*state.failingSince);
    if (start && now.secondsSince1970 - static_cast<double>(*start) >= static_cast<double>(stallDelaySeconds)) {
      return Notice{Kind::unreachable, Instant::fromSeconds(static_cast<double>(*start))};
    }
  }
  return std::nullopt;
}

bool shows(const std::optional<Notice>& notice, const std::optional<std::string>& dismissedKey) {
  if (!notice) return false;
  if (notice->kind == Kind::massDeletion) return true;
  if (!dismissedKey) return true;
  return *dismissedKey != notice->dismissalKey();
}

std::optional<std::string> keptDismissal(const std::optional<std::string>& dismissedKey,
                                         const std::optional<Notice>& notice) {
  if (dismissedKey && notice && notice->dismissalKey() == *dismissedKey) return dismissedKey;
  return std::nullopt;
}

}  // namespace sorrelby::SyncNotice
