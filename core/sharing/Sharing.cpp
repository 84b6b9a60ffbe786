#include "core/sharing/Sharing.h"

#include "core/merge/RecordStamp.h"

namespace sorrelby::Sharing {

std::string normalizedStamp(std::string_view text) {
  if (const auto milliseconds = RecordStamp::readInternetDateTime(text)) {
    return RecordStamp::fromMilliseconds(*milliseconds);
  }
  return std::string(text);
}

}  // namespace sorrelby::Sharing
