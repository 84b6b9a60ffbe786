#pragma once
// What the app model needs to keep the user's state on this machine: the data
// folder (locked for this run), the device id its records are stamped with,
// the offset of this machine's clock from the backup service's, and the book
// database. Created once at start-up on the main thread.
//
// Files in the data folder: "book.sqlite" (with "-wal", "-shm" and any set-aside
// copies), and the legacy device file "devices/" + device id + ".json". That
// file is imported into the book (merged with what the book holds) and only
// then renamed "devices/" + id + ".imported-" + time + ".json" (kept, never
// deleted): while it has its own name, it has not been imported yet.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/DataFolder.h"
#include "core/state/GlobalState.h"

namespace sorrelby {

class StateStore {
 public:
  // The book cannot be used in this run: another running instance holds the
  // data folder, or the database file cannot be opened. Nothing was changed.
  class Unavailable : public std::runtime_error {
   public:
    enum class Reason {
      folderHeld,      // another running instance holds the data folder
      folderUnusable,  // the folder cannot be made or locked
      bookUnopenable,  // the database file cannot be opened
    };
    Unavailable(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const noexcept { return reason_; }

   private:
    Reason reason_;
  };

  struct Options {
    BookDatabase::Options database;
    // The clock of the legacy file's new names.
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    // A legacy file larger than this is not read.
    std::uintmax_t legacyFileLimit = std::uintmax_t{1} << 30;
  };

  // `dataFolder`: DataFolder::standardLocation() in the application, a temporary
  // folder in tests. `deviceId` and `replacedDeviceId` come from the device
  // identity; `clockOffset` from the saved setting "clockOffset" (0 when absent).
  // Locks the folder, moves the replaced device's legacy file to this device's
  // name, and opens the book. Throws Unavailable.
  StateStore(std::filesystem::path dataFolder, std::string deviceId, std::optional<std::string> replacedDeviceId,
             double clockOffset);
  StateStore(std::filesystem::path dataFolder, std::string deviceId, std::optional<std::string> replacedDeviceId,
             double clockOffset, Options options);
  ~StateStore();
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  const std::filesystem::path& dataFolder() const noexcept { return dataFolder_; }
  const std::string& deviceId() const noexcept { return deviceId_; }
  const std::optional<std::string>& replacedDeviceId() const noexcept { return replacedDeviceId_; }
  BookDatabase& database() noexcept { return *database_; }

  // The record stamp of the last save of this run; set by the app model.
  const std::optional<std::string>& lastSavedAt() const noexcept { return lastSavedAt_; }
  void setLastSavedAt(std::optional<std::string> stamp) { lastSavedAt_ = std::move(stamp); }
  // Seconds added to this machine's clock to form record stamps; set by the sync driver.
  double clockOffset() const noexcept { return clockOffset_; }
  void setClockOffset(double seconds) noexcept { clockOffset_ = seconds; }

  // The stored state, none when nothing is stored. While the legacy device file
  // is there under its own name, its state is merged into the book's (taken as
  // it is by an empty book), written, and the file renamed; a file that cannot be
  // read now stays for the next run. Throws BookDatabase::Failure when the book
  // cannot be read now.
  std::optional<GlobalState> load();
  // The state of the legacy file of this device: none when there is none; an
  // unusable file is moved to an ".unreadable-" name and gives none; a file
  // that cannot be read now (a read failure, not a regular file) is left where
  // it is, said on standard output, and gives none.
  std::optional<GlobalState> importLegacyFile();

  // "devices/" + id + ".json" in the data folder; none for an id that could
  // name another file ("/", "..", NUL, empty).
  std::optional<std::filesystem::path> legacyFile(const std::string& id) const;

 private:
  void moveLegacyFile(const std::filesystem::path& file, std::string_view label);

  std::filesystem::path dataFolder_;
  std::string deviceId_;
  std::optional<std::string> replacedDeviceId_;
  Options options_;
  std::optional<std::string> lastSavedAt_;
  double clockOffset_;
  std::unique_ptr<DataFolder::Lock> lock_;
  std::unique_ptr<BookDatabase> database_;  // after the lock: closed before it is released
};

}  // namespace sorrelby
