#pragma once
// The constants and small helpers of sharing things with other people.

#include <string>
#include <string_view>

namespace sorrelby::Sharing {

// The writer stamped as updatedBy and deletedBy on every record made from a share
// completion.
inline constexpr std::string_view writer = "share";

// The key of the synced setting that holds the user's own name for sharing.
inline constexpr std::string_view nameSettingKey = "share.name";

// A date-time text in the record stamps' form ("YYYY-MM-DDTHH:MM:SS.mmmZ", UTC) when
// it reads as an internet date-time with or without a fraction of a second
// (RecordStamp::readInternetDateTime); any other text comes back unchanged.
std::string normalizedStamp(std::string_view text);  // normalizeStampText

}  // namespace sorrelby::Sharing
