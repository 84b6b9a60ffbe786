#pragma once
// A journal batch: the one document that devices exchange through the backup
// journal. It is a state file (DeviceFile), compressed, carrying a whole state
// (a snapshot, a device file) or only the lines a device sends. A reader either
// reads the whole document or sets it aside with a SyncSkip: never half of it.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/state/DeviceFile.h"
#include "core/state/GlobalState.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

// Why a received document (batch, snapshot, device file) is set aside. Thrown
// by readers that report it as an error; compared by case and, for
// newerFormat, by version.
class SyncSkip : public std::exception {
 public:
  enum class Case {
    // The header names a version beyond the one the reader declares.
    newerFormat,
    // The bytes do not inflate into one JSON object.
    unreadable,
    // A JSON object, but not a document of this format: the header does not
    // read, the format differs, or the whole document does not read.
    undecodable,
  };

  static SyncSkip newerFormat(std::int64_t version) noexcept { return SyncSkip(Case::newerFormat, version); }
  static SyncSkip unreadable() noexcept { return SyncSkip(Case::unreadable, 0); }
  static SyncSkip undecodable() noexcept { return SyncSkip(Case::undecodable, 0); }

  Case skipCase() const noexcept { return case_; }
  // The document's version; 0 for the other cases.
  std::int64_t version() const noexcept { return version_; }

  const char* what() const noexcept override;

  friend bool operator==(const SyncSkip& a, const SyncSkip& b) noexcept {
    return a.case_ == b.case_ && a.version_ == b.version_;
  }

 private:
  SyncSkip(Case skipCase, std::int64_t version) noexcept : case_(skipCase), version_(version) {}
  Case case_;
  std::int64_t version_;
};

namespace JournalBatch {

// What unpack decodes first: "format" and "version" alone.
using Header = DeviceFile::Header;

// A document read whole: its state and the version its header gives. Rows
// beyond LineBounds are left out of the state, and their line keys listed.
struct Contents {
  GlobalState state;
  std::int64_t version = 0;
  std::vector<std::string> refusedRows;

  friend bool operator==(const Contents&, const Contents&) = default;
};

using Unpacked = std::variant<Contents, SyncSkip>;

// The state as a compressed state file of this format, with the given writer,
// moment ("writtenAt") and version. The same arguments always give the same
// bytes. Throws DeviceFileCodec::CompressionError (or the state's writing error).
std::string pack(const GlobalState& state, const std::string& deviceId, const std::string& now, std::int64_t version);

// Reads a document in this order: the codec's gate (unreadable, a document
// inflating or parsing past LineBounds' bounds for its compressed size
// included), the header
// (undecodable), the format (undecodable), the version against `readsVersion`
// (newerFormat, without reading the state), the rows beyond LineBounds (left
// out and listed), the whole document (undecodable).
// Never throws, except std::bad_alloc.
Unpacked unpack(std::string_view bytes, std::int64_t readsVersion);

// A state file read whole, with the line keys of the rows left out as beyond
// LineBounds.
struct UnpackedFile {
  DeviceFile file;
  std::vector<std::string> refusedRows;
};

// What unpack does, for readers that need the whole file and check more of
// its header: `belongs`, when given, is asked after the format check and
// before the version check; false (or a throw) makes the file undecodable.
std::variant<UnpackedFile, SyncSkip> unpackFile(std::string_view bytes, std::int64_t readsVersion,
                                                const std::function<bool(const JSONObject&)>& belongs = {});

// One writing of the document that pack compresses, and one reading of that
// text, shared by what a sender does with the state before and after sending
// it: LineBounds' check of its rows as a reader makes it, the packing, and what
// unpack gives for the packed bytes.
class Draft {
 public:
  // None when the text does not read back (the reading's error is left to
  // whoever reads the state's text on its own).
  static std::optional<Draft> of(const GlobalState& state, const std::string& deviceId, const std::string& now,
                                 std::int64_t version);

  // The line keys of the rows a reader leaves out as beyond LineBounds, as
  // LineBounds::removeRowsBeyondBounds gives them for the state's text.
  const std::vector<std::string>& beyondBounds() const noexcept { return beyond_; }
  // pack(state, deviceId, now, version): the same bytes.
  std::string pack() const;
  // unpack(packed, readsVersion) for the bytes pack() gave, without inflating
  // or reading them again (the reading is used up); none where the state had
  // rows beyond the bounds, or where the codec's gate would need the bytes read
  // to tell (a document near its bounds): the caller then unpacks them.
  std::optional<Unpacked> unpacked(std::string_view packed, std::int64_t readsVersion) &&;

 private:
  Draft() = default;
  std::string text_;
  JSONValue document_;
  std::vector<std::string> beyond_;
};

// The digest text sent with a batch or snapshot body ("Content-Digest"):
// "sha-256=:" + the Base64 of the SHA-256 of exactly these bytes + ":".
std::string contentDigest(std::string_view bytes);

}  // namespace JournalBatch

}  // namespace sorrelby
