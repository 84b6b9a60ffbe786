#pragma once
// A state file: the whole synced state headed by the name of the format, its
// version, the writing device and the moment of writing, as sorted-key JSON
// compressed into one raw DEFLATE stream.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/state/GlobalState.h"

namespace sorrelby {

class JSONValue;

struct DeviceFile {
  static constexpr std::string_view currentFormat = "sorrelby.device";
  static constexpr std::int64_t currentVersion = 1;

  std::string format;
  std::int64_t version = 0;
  // The id of the device that wrote the file.
  std::string deviceId;
  // The moment of writing, as the writer gave it; never interpreted.
  std::string writtenAt;
  GlobalState state;

  DeviceFile() = default;
  // The current format and version.
  DeviceFile(std::string writer, std::string moment, GlobalState content);

  // "format" and "version": what every reader checks before it reads the state.
  struct Header {
    std::string format;
    std::int64_t version = 0;
    // The format name is exactly currentFormat (no trimming, no case folding).
    bool isThisFormat() const { return format == currentFormat; }
    // A version beyond currentVersion: a newer format, whose state is not read.
    bool isNewer() const { return version > currentVersion; }
  };
  // Reads the two members alone, both required; throws DecodingError.
  static Header header(const JSONValue& document);

  // A header that failed the checks: a file of another format or of a newer version.
  class Unsupported : public std::exception {
   public:
    enum class Case { otherFormat, newerVersion };
    explicit Unsupported(const Header& header);
    Case errorCase() const noexcept { return case_; }
    const Header& header() const noexcept { return header_; }
    const char* what() const noexcept override { return what_.c_str(); }

   private:
    Case case_;
    Header header_;
    std::string what_;
  };

  // The document as sorted-key JSON text without white space (the canonical text).
  std::string jsonText() const;
  // The state file: jsonText(), compressed. Throws DeviceFileCodec::CompressionError.
  std::string compressed() const;

  // Reads a state file: the codec's gate (DeviceFileCodec::Unreadable), the header
  // (DecodingError, or Unsupported for another format or a newer version), then the
  // whole document (DecodingError). Nothing partial is ever returned.
  static DeviceFile reading(std::string_view stateFile);
  // The same from the document's parsed JSON (the legacy file holds it uncompressed).
  static DeviceFile readingDocument(const JSONValue& document);

  friend bool operator==(const DeviceFile&, const DeviceFile&) = default;
};

void appendJSONText(std::string& out, const DeviceFile& file);
// Requires "format", "version" (an integer), "deviceId", "writtenAt" and "state";
// other members are ignored. The header's values are not checked here.
void fromJSON(const JSONValue& json, DeviceFile& out);

}  // namespace sorrelby
