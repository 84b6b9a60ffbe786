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

namespace {

// The text pack compresses.
std::string documentText(const GlobalState& state, const std::string& deviceId, const std::string& now,
                         std::int64_t version) {
  DeviceFile file(deviceId, now, state);
  file.version = version;
  return file.jsonText();
}

// What unpackFile makes of a document that passed the codec's gate, after the
// gate. `refused`, when given, is what LineBounds::removeRowsBeyondBounds gave
// for the document's state, already removed from it.
std::variant<UnpackedFile, SyncSkip> readDocument(JSONValue& document, std::int64_t readsVersion,
                                                  const std::function<bool(const JSONObject&)>& belongs,
                                                  const std::vector<std::string>* refused) {
  try {
    const Header header = DeviceFile::header(document);
    if (!header.isThisFormat()) return SyncSkip::undecodable();
    if (belongs && !belongs(document.asObject())) return SyncSkip::undecodable();
    if (header.version > readsVersion) return SyncSkip::newerFormat(header.version);
    std::vector<std::string> beyond;
    if (refused != nullptr) {
      beyond = *refused;
    } else if (JSONValue* state = document.asObject().find("state")) {
      beyond = LineBounds::removeRowsBeyondBounds(*state);
    }
    return UnpackedFile{decodeAs<DeviceFile>(document), std::move(beyond)};
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return SyncSkip::undecodable();
  }
}

Unpacked contentsOf(std::variant<UnpackedFile, SyncSkip> unpacked) {
  if (SyncSkip* skip = std::get_if<SyncSkip>(&unpacked)) return *skip;
  UnpackedFile& read = std::get<UnpackedFile>(unpacked);
  const std::int64_t version = read.file.version;
  return Contents{std::move(read.file.state), version, std::move(read.refusedRows)};
}

}  // namespace

std::string pack(const GlobalState& state, const std::string& deviceId, const std::string& now,
                 std::int64_t version) {
  return DeviceFileCodec::compress(documentText(state, deviceId, now, version));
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
  return readDocument(document, readsVersion, belongs, nullptr);
}

Unpacked unpack(std::string_view bytes, std::int64_t readsVersion) {
  return contentsOf(unpackFile(bytes, readsVersion));
}

std::optional<Draft> Draft::of(const GlobalState& state, const std::string& deviceId, const std::string& now,
                               std::int64_t version) {
  Draft draft;
  draft.text_ = documentText(state, deviceId, now, version);
  try {
    draft.document_ = JSONValue::parse(draft.text_);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  JSONValue* rows = draft.document_.isObject() ? draft.document_.asObject().find("state") : nullptr;
  if (rows == nullptr) return std::nullopt;
  draft.beyond_ = LineBounds::removeRowsBeyondBounds(*rows);
  return draft;
}

std::string Draft::pack() const { return DeviceFileCodec::compress(text_); }

std::optional<Unpacked> Draft::unpacked(std::string_view packed, std::int64_t readsVersion) && {
  // The gate inflates the bytes back into text_ (a DEFLATE stream gives back
  // what it was made of) and reads it into document_ as it stood before the
  // rows beyond the bounds went. text_ passed every check of that reading but
  // the bounds: JSONValue::parse takes no zero byte and no invalid UTF-8. Each
  // value begins at a byte of its own (a quote, a bracket, a sign, a digit or a
  // letter), so a text of no more bytes than the gate's count of values holds
  // no more values than that.
  if (!beyond_.empty() || text_.size() > LineBounds::maxDocumentBytes(packed.size()) ||
      text_.size() > LineBounds::maxDocumentValues(packed.size())) {
    return std::nullopt;
  }
  return contentsOf(readDocument(document_, readsVersion, {}, &beyond_));
}

std::string contentDigest(std::string_view bytes) { return sorrelby::contentDigest(bytes); }

}  // namespace JournalBatch

}  // namespace sorrelby
