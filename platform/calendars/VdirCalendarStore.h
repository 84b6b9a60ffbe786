#pragma once
// The user's calendars as the folders that calendar sync tools keep: under the root
// (the user default "calendars.root" when it holds an absolute folder, else
// $XDG_DATA_HOME/calendars), a folder with .ics files or a `displayname` (or
// `color`) file is a calendar of this computer; any other folder is an account whose
// folders are its calendars. Each *.ics file is one event with its overrides.
//
// Identifiers: a calendar is "vdir:" + its path under the root ("vdir:home",
// "vdir:work/team"), an account "vdir:" + its folder name and this computer "vdir:";
// an event is its calendar's identifier + "/" + its file name. Identifiers are only
// looked up in the index, never joined into a path.
//
// The program reads nothing before the user allowed it once (the user default
// "calendars.access"). The index is built then and kept by watching the folders;
// a burst of changes (the program's own saves included) is one onChange call, posted
// through the main executor once the folders have been quiet for a moment.
//
// What cannot be read is never taken for a deletion: a calendar folder that cannot
// be listed is missing (not empty), and a file that is no event file (over the size
// bound, not iCalendar, no event, no UID or no DTSTART) is skipped, reported once
// per version, never rewritten, and its identifier answers "unreadable".

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/calendars/CalendarStore.h"
#include "platform/calendars/EventFile.h"
#include "platform/calendars/VdirFiles.h"

namespace sorrelby {

class Clock;
class FolderWatcher;
class MainExecutor;
class UserDefaults;

class VdirCalendarStore final : public CalendarStore {
 public:
  static constexpr const char* rootKey = "calendars.root";
  static constexpr const char* accessKey = "calendars.access";
  // The identifier of the account "this computer".
  static constexpr const char* localSourceIdentifier = "vdir:";
  // The colour of a calendar without a readable `color` file.
  static constexpr DisplayColor grey{142, 142, 147, 255};

  struct Options {
    // Larger event files are skipped.
    std::size_t maxFileBytes = 4u << 20;
    EventFile::Limits limits;
    // A burst of changes ends after this many quiet seconds, or this long after it began.
    double quietSeconds = 0.3;
    double longestBurstSeconds = 2;
    // Where problems are reported (default: the program's diagnostics).
    std::function<void(const std::string&)> report;
    // Called before a calendar folder is read (tests remove folders here).
    std::function<void(const std::filesystem::path&)> beforeReadingFolder;
  };

  // The root folder the calendars are read from (see above).
  static std::filesystem::path rootFolder(const UserDefaults& defaults);

  VdirCalendarStore(UserDefaults& defaults, Clock& clock, MainExecutor& main);
  VdirCalendarStore(UserDefaults& defaults, Clock& clock, MainExecutor& main, Options options);
  ~VdirCalendarStore() override;
  VdirCalendarStore(const VdirCalendarStore&) = delete;
  VdirCalendarStore& operator=(const VdirCalendarStore&) = delete;

  // The root folder of this run.
  const std::filesystem::path& root() const noexcept { return root_; }

  AuthorizationStatus authorizationStatus() const override;
  void requestFullAccess(std::function<void(bool granted)> done) override;

  std::vector<Source> sources() const override;
  std::vector<Calendar> calendars(const std::string& sourceIdentifier) const override;
  std::optional<Calendar> calendar(const std::string& identifier) const override;
  std::optional<Calendar> defaultCalendarForNewEvents() const override;

  std::optional<Event> event(const std::string& identifier) const override;
  std::vector<Event> eventsWithExternalIdentifier(const std::string& uid) const override;
  bool refresh(Event& event) const override;
  std::vector<Event> events(Instant start, Instant end) const override;

  Event save(const Event& event, Span span) override;
  void remove(const Event& event, Span span) override;

  Cancellable onChange(std::function<void()> changed) override;

 private:
  struct FileEntry {
    VdirFiles::Version version;
    std::shared_ptr<const EventFile> file;  // null: unreadable
  };
  struct CalendarEntry {
    Calendar calendar;
    std::filesystem::path folder;
    std::map<std::string, FileEntry> files;  // by file name
  };
  struct Located {
    const CalendarEntry* calendar;
    std::string fileName;
    const FileEntry* entry;
  };

  EventFile::Context context() const;
  bool hasAccess() const { return status_ == AuthorizationStatus::fullAccess; }
  void updateStatus();
  void start();
  void rescan();
  bool scanCalendar(const std::string& relativePath, const std::string& sourceIdentifier, CalendarEntry* entry,
                    const CalendarEntry* previous);
  // The entry of a file (reused when its version is the same); none when it is gone
  // or no regular file.
  std::optional<FileEntry> readEntry(const CalendarEntry& calendar, const std::string& fileName,
                                     const FileEntry* previous);
  std::optional<Located> locate(const std::string& eventIdentifier) const;
  CalendarEntry& writableCalendar(const std::string& identifier);
  std::unique_ptr<EventFile> readForWriting(const CalendarEntry& calendar, const std::string& fileName) const;
  std::string writeNew(CalendarEntry& calendar, const EventFile& file, const std::string& preferredName);
  void indexWritten(CalendarEntry& calendar, const std::string& fileName);
  Event readBack(const CalendarEntry& calendar, const std::string& fileName, std::optional<Instant> recurrenceId) const;
  void foldersChanged(bool layout, const std::vector<std::filesystem::path>& calendars);
  void changedByUs();
  void scheduleSettle();
  void settle();

  UserDefaults& defaults_;
  Clock& clock_;
  MainExecutor& main_;
  Options options_;
  std::filesystem::path root_;
  AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
  bool started_ = false;
  std::map<std::string, CalendarEntry> calendars_;  // by identifier
  std::vector<Source> sources_;
  std::unique_ptr<FolderWatcher> watcher_;
  bool layoutDirty_ = false;
  std::vector<std::filesystem::path> dirtyCalendars_;
  bool pendingChange_ = false;
  Cancellable settleTimer_;
  std::optional<Instant> burstStart_;
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 0;
  std::shared_ptr<VdirCalendarStore*> self_;
};

}  // namespace sorrelby
