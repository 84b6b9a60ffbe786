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

std::variant<UnpackedFile, SyncSkip> unpackFile(std::string_view bytes, std::int64_t readsVersion,
                                                const std::function<bool(const JSONObject&)>& belongs) {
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
    if (belongs && !belongs(document.asObject())) return SyncSkip::undecodable();
    if (header.version > readsVersion) return SyncSkip::newerFormat(header.version);
    std::vector<std::string> refused;
    if (JSONValue* state = document.asObject().find("state")) refused = LineBounds::removeRowsBeyondBounds(*state);
    return UnpackedFile{decodeAs<DeviceFile>(document), std::move(refused)};
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return SyncSkip::undecodable();
  }
}

Unpacked unpack(std::string_view bytes, std::int64_t readsVersion) {
  auto unpacked = unpackFile(bytes, readsVersion);
  if (SyncSkip* skip = std::get_if<SyncSkip>(&unpacked)) return *skip;
  UnpackedFile& read = std::get<UnpackedFile>(unpacked);
  const std::int64_t version = read.file.version;
  return Contents{std::move(read.file.state), version, std::move(read.refusedRows)};
}

std::string contentDigest(std::string_view bytes) { return sorrelby::contentDigest(bytes); }

}  // namespace JournalBatch

}  // namespace sorrelby
