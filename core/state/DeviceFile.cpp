#include "core/state/DeviceFile.h"

#include "core/state/DeviceFileCodec.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

DeviceFile::DeviceFile(std::string writer, std::string moment, GlobalState content)
    : format(currentFormat),
      version(currentVersion),
      deviceId(std::move(writer)),
      writtenAt(std::move(moment)),
      state(std::move(content)) {}

DeviceFile::Header DeviceFile::header(const JSONValue& document) {
  const JSONObject& object = document.asObject();
  return Header{required<std::string>(object, "format"), required<std::int64_t>(object, "version")};
}

DeviceFile::Unsupported::Unsupported(const Header& header)
    : case_(header.isThisFormat() ? Case::newerVersion : Case::otherFormat), header_(header) {
  what_ = case_ == Case::otherFormat
              ? "not a state file of format \"" + std::string(currentFormat) + "\": \"" + header.format + "\""
              : "state file of a newer version: " + std::to_string(header.version);
}

void appendJSONText(std::string& out, const DeviceFile& file) {
  // The members in sorted order: deviceId, format, state, version, writtenAt.
  out += "{\"deviceId\":";
  JSONValue(file.deviceId).appendCanonicalText(out);
  out += ",\"format\":";
  JSONValue(file.format).appendCanonicalText(out);
  out += ",\"state\":";
  appendJSONText(out, file.state);
  out += ",\"version\":";
  JSONValue(file.version).appendCanonicalText(out);
  out += ",\"writtenAt\":";
  JSONValue(file.writtenAt).appendCanonicalText(out);
  out += '}';
}

std::string DeviceFile::jsonText() const {
  // Reserving generously up front spares the copies of a growing text; the part
  // never written costs address space only, never memory.
  constexpr std::size_t bytesPerRowGuess = 512;
  std::size_t rows = state.tombstones.size();
  state.forEachTable([&](std::string_view, const auto& table) { rows += table.size(); });
  std::string text;
  text.reserve(4096 + rows * bytesPerRowGuess);
  appendJSONText(text, *this);
  return text;
}

std::string DeviceFile::compressed() const { return DeviceFileCodec::compress(jsonText()); }

void fromJSON(const JSONValue& json, DeviceFile& out) {
  const JSONObject& object = json.asObject();
  DeviceFile file;
  file.format = required<std::string>(object, "format");
  file.version = required<std::int64_t>(object, "version");
  file.deviceId = required<std::string>(object, "deviceId");
  file.writtenAt = required<std::string>(object, "writtenAt");
  file.state = required<GlobalState>(object, "state");
  out = std::move(file);
}

DeviceFile DeviceFile::readingDocument(const JSONValue& document) {
  const Header head = header(document);
  if (!head.isThisFormat() || head.isNewer()) throw Unsupported(head);
  return decodeAs<DeviceFile>(document);
}

DeviceFile DeviceFile::reading(std::string_view stateFile) {
  return readingDocument(DeviceFileCodec::jsonObjectValue(stateFile));
}

}  // namespace sorrelby

