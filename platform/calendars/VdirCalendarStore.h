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
// through the main executor once the folders have been quiet for a moment. The
// folders are listed and their files read and parsed on a worker thread, so that
// no folder holds up the window; the index is swapped on the main thread, which
// alone answers the calls. The first read of the folders ends with an onChange call;
// until then lookups answer "unreadable".
//
// A folder whose files are all to-dos (as to-do programs keep beside the calendars
// of the same sync tool) takes no events: it allows no changes, so that it is never
// the default calendar for new events nor offered for them.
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
#include <set>
#include <stop_token>
#include <thread>
#include <utility>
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
  // Whether the folders have been read once since access was given; before, every
  // read is empty and every lookup "unreadable".
  bool loaded() const noexcept { return loaded_; }
  // Whether a read of the folders is under way (its index is swapped in on the main
  // thread when it ends).
  bool scanning() const noexcept { return scanning_; }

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
    std::shared_ptr<const EventFile> file;  // null: unreadable, or a to-do
    bool task = false;                       // a file of to-dos, no event
  };
  struct CalendarEntry {
    Calendar calendar;
    std::filesystem::path folder;
    std::map<std::string, FileEntry> files;  // by file name
    bool tasksOnly = false;                  // its files are to-dos: it takes no events
  };
  // One read of the folders, on a worker: what it needs, taken on the main thread.
  struct ScanJob {
    std::filesystem::path root;
    std::set<std::filesystem::path> dirty;            // calendar folders to read again
    std::map<std::string, CalendarEntry> previous;    // the index: its files are reused by version
    std::size_t maxFileBytes = 0;
    std::function<void(const std::filesystem::path&)> beforeReadingFolder;
  };
  struct ScanResult {
    std::map<std::string, CalendarEntry> calendars;
    std::vector<Source> sources;
    std::set<std::filesystem::path> folders;  // to watch
    std::vector<std::string> reports;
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
  // Reads the folders again on a worker (the dirty ones, or all after a change of
  // layout), unless a read is under way: then once it is done.
  void startScan();
  void applyScan(ScanResult result);
  static ScanResult scan(const ScanJob& job, const std::stop_token& stop);
  static bool scanCalendar(const ScanJob& job, const std::string& relativePath, const std::string& sourceIdentifier,
                           CalendarEntry* entry, const CalendarEntry* previous, ScanResult* result);
  // The entry of a file (reused when its version is the same); none when it is gone
  // or no regular file.
  static std::optional<FileEntry> readEntry(const std::filesystem::path& folder, const std::string& calendarIdentifier,
                                            const std::string& fileName, const FileEntry* previous,
                                            std::size_t maxFileBytes, std::vector<std::string>* reports);
  // Throws "unreadable" before the folders were read once: nothing can be told yet.
  void requireLoaded(const std::string& identifier) const;
  // Throws "unsupported" when the text to write would not read back as an event file:
  // the file is then left as it is.
  static void requireReadsBack(const std::string& text, const std::string& identifier);
  void notifyIfChanged();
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
  bool loaded_ = false;
  bool scanning_ = false;
  // Files this program wrote while a read was under way: (calendar, file name).
  std::set<std::pair<std::string, std::string>> writtenDuringScan_;
  // Last: stopped and joined first.
  std::jthread scanner_;
};

}  // namespace sorrelby
