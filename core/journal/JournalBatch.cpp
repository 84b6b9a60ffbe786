#include "core/journal/JournalBatch.h"

#include <new>

#include "core/journal/LineBounds.h"
#include "core/state/DeviceFileCodec.h"
#include "core/values/Digest.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

const char* SyncSkip::what() const noexcept {
  switch (case_) {
    case Case::newerFormat: return "document of a newer format version";
    case Case::unreadable: return "document unreadable: not a compressed JSON object";
    case Case::undecodable: return "document undecodable: not a state file of this format";
  }
  return "document set aside";
}

namespace JournalBatch {

std::string pack(const GlobalState& state, const std::string& deviceId, const std::string& now,
                 std::int64_t version) {
  DeviceFile file(deviceId, now, state);
  file.version = version;
  return file.compressed();
}

Unpacked unpack(std::string_view bytes, std::int64_t readsVersion) {
  JSONValue document;
  try {
    document = DeviceFileCodec::jsonObjectValue(bytes, LineBounds::maxDocumentValues(bytes.size()),
                                                LineBounds::maxDocumentBytes(bytes.size()));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return SyncSkip::unreadable();
  }
  try {
    const Header header = DeviceFile::header(document);
    if (!header.isThisFormat()) return SyncSkip::undecodable();
    if (header.version > readsVersion) return SyncSkip::newerFormat(header.version);
    std::vector<std::string> refused;
    if (JSONValue* state = document.asObject().find("state")) refused = LineBounds::removeRowsBeyondBounds(*state);
    DeviceFile file = decodeAs<DeviceFile>(document);
    return Contents{std::move(file.state), header.version, std::move(refused)};
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return SyncSkip::undecodable();
  }
}

std::string contentDigest(std::string_view bytes) { return sorrelby::contentDigest(bytes); }

}  // namespace JournalBatch

}  // namespace sorrelby
