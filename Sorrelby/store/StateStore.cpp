#include "Sorrelby/store/StateStore.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

#include "core/merge/Merge.h"
#include "core/state/DeviceFile.h"
#include "core/values/JSONValue.h"
#include "platform/Diagnostics.h"
#include "platform/files/SetAside.h"

namespace sorrelby {

StateStore::StateStore(std::filesystem::path dataFolder, std::string deviceId,
                       std::optional<std::string> replacedDeviceId, double clockOffset)
    : StateStore(std::move(dataFolder), std::move(deviceId), std::move(replacedDeviceId), clockOffset, Options()) {}

StateStore::StateStore(std::filesystem::path dataFolder, std::string deviceId,
                       std::optional<std::string> replacedDeviceId, double clockOffset, Options options)
    : dataFolder_(std::move(dataFolder)),
      deviceId_(std::move(deviceId)),
      replacedDeviceId_(std::move(replacedDeviceId)),
      options_(std::move(options)),
      clockOffset_(clockOffset) {
  try {
    lock_ = std::make_unique<DataFolder::Lock>(dataFolder_);
  } catch (const std::system_error& error) {
    if (error.code() == std::errc::resource_unavailable_try_again) {
      throw Unavailable(Unavailable::Reason::folderHeld, "StateStore: the book in " + dataFolder_.string() +
                        " is open in another running Sorrelby; close that one first");
    }
    throw Unavailable(Unavailable::Reason::folderUnusable, "StateStore: the data folder " + dataFolder_.string() + " cannot be used, " +
                      error.code().message());
  }

  // The renewed device takes over the legacy file of the id it replaces.
  if (replacedDeviceId_) {
    const auto from = legacyFile(*replacedDeviceId_);
    const auto to = legacyFile(deviceId_);
    if (from && to) (void)SetAside::moveWithoutReplacing(*from, *to);  // most often there is no such file
  }

  database_ = std::make_unique<BookDatabase>(dataFolder_ / "book.sqlite", options_.database);
  if (const auto failure = database_->unavailable()) {
    throw Unavailable(Unavailable::Reason::bookUnopenable, "StateStore: the book cannot be opened, " + failure->message());
  }
}

StateStore::~StateStore() = default;

std::optional<std::filesystem::path> StateStore::legacyFile(const std::string& id) const {
  if (!DataFolder::isSafeFileName(id)) return std::nullopt;
  return dataFolder_ / "devices" / (id + ".json");
}

std::optional<GlobalState> StateStore::load() {
  GlobalState state = database_->readBook();
  // The legacy file keeps its own name until its state is in the book, so while
  // it is there it has not been imported: the first run may have stopped before
  // (killed, or the file could not be read that time), whatever the book holds.
  const auto file = legacyFile(deviceId_);
  std::error_code ignored;
  if (file && std::filesystem::exists(std::filesystem::symlink_status(*file, ignored))) {
    if (auto imported = importLegacyFile()) {
      // Into a book that already holds records, each record keeps its newer copy.
      GlobalState merged = state.isEmpty() ? std::move(*imported) : Merge::merge({state, *imported});
      if (const auto failure = database_->writeBook(merged)) {
        // The file stays where it is, so nothing of it is lost; the next run imports it again.
        say("StateStore: the legacy device file was read but could not be written into the book, " +
            failure->message());
      } else {
        moveLegacyFile(*file, "imported");
      }
      state = std::move(merged);
    }
  }
  if (state.isEmpty()) return std::nullopt;
  return state;
}

std::optional<GlobalState> StateStore::importLegacyFile() {
  const auto file = legacyFile(deviceId_);
  if (!file) {
    say("StateStore: the device id cannot name a file, no legacy device file read");
    return std::nullopt;
  }
  bool tooLarge = false;
  std::string why;
  const auto bytes = DataFolder::readWholeFile(*file, options_.legacyFileLimit, tooLarge, &why);
  if (!bytes) {
    if (tooLarge) {
      moveLegacyFile(*file, "unreadable");
    } else if (std::error_code error; std::filesystem::exists(std::filesystem::symlink_status(*file, error))) {
      // Left under its name: the next run tries again.
      say("StateStore: the legacy device file cannot be read now (" + why + "), it is left for the next run");
    }
    return std::nullopt;
  }
  try {
    return DeviceFile::readingDocument(JSONValue::parse(*bytes)).state;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // Not JSON, not a device file, another format or a newer version.
    moveLegacyFile(*file, "unreadable");
    return std::nullopt;
  }
}

void StateStore::moveLegacyFile(const std::filesystem::path& file, std::string_view label) {
  // devices/mac-1a2b3c4d.unreadable-2026-01-31T08-15-00.123Z.json, with a number
  // added when that name is taken.
  const std::error_code error = SetAside::moveAside(file, label, SetAside::fileStamp(options_.now(), true));
  if (error && error != std::errc::no_such_file_or_directory) {
    say("StateStore: the legacy device file could not be renamed, " + error.message());
  }
}

}  // namespace sorrelby
