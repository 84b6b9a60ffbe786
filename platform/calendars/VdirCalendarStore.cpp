#include "platform/calendars/VdirCalendarStore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

#include "core/text/Text.h"
#include "platform/Diagnostics.h"
#include "platform/calendars/FolderWatcher.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

namespace {

constexpr std::size_t maxMetadataBytes = 4096;
constexpr const char* localSourceTitle = "This computer";

}  // namespace

std::filesystem::path VdirCalendarStore::rootFolder(const UserDefaults& defaults) {
  if (auto chosen = defaults.string(VdirCalendarStore::rootKey)) {
    std::filesystem::path path(*chosen);
    if (path.is_absolute()) return path.lexically_normal();
  }
  std::filesystem::path data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    data = std::filesystem::path(home) / ".local" / "share";
  } else {
    data = std::filesystem::temp_directory_path();
  }
  return (data / "calendars").lexically_normal();
}

namespace {

bool isDirectory(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegular(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool usableName(const std::string& name) { return !name.empty() && name.front() != '.' && Text::isValidUTF8(name); }

bool isEventFileName(const std::string& name) { return usableName(name) && name.size() > 4 && name.ends_with(".ics"); }

// The entries of a folder, or none when it cannot be listed to its end.
std::optional<std::vector<std::string>> entriesOf(const std::filesystem::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    names.emplace_back(entry->d_name);
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

std::string metadata(const std::filesystem::path& file) {
  const VdirFiles::ReadResult read = VdirFiles::read(file, maxMetadataBytes);
  if (read.error || read.tooLarge || !Text::isValidUTF8(read.bytes)) return {};
  return Text::trimmed(read.bytes);
}

std::optional<DisplayColor> parseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int value = 0;
    for (char c : text.substr(1 + i * 2, 2)) {
      value *= 16;
      if (c >= '0' && c <= '9') value += c - '0';
      else if (c >= 'a' && c <= 'f') value += c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') value += c - 'A' + 10;
      else return std::nullopt;
    }
    channels[i] = static_cast<std::uint8_t>(value);
  }
  return DisplayColor{channels[0], channels[1], channels[2], channels[3]};
}

std::string randomUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

[[noreturn]] void refuse(const char* code, const std::string& detail) { throw CalendarStoreError(code, detail); }

void check(const std::error_code& error, const std::string& what) {
  if (error) refuse(CalendarStoreError::writeFailed, what + ": " + error.message());
}

}  // namespace

VdirCalendarStore::VdirCalendarStore(UserDefaults& defaults, Clock& clock, MainExecutor& main)
    : VdirCalendarStore(defaults, clock, main, Options{}) {}

VdirCalendarStore::VdirCalendarStore(UserDefaults& defaults, Clock& clock, MainExecutor& main, Options options)
    : defaults_(defaults),
      clock_(clock),
      main_(main),
      options_(std::move(options)),
      root_(rootFolder(defaults)),
      self_(std::make_shared<VdirCalendarStore*>(this)) {
  if (!options_.report) options_.report = [](const std::string& line) { say(line); };
  updateStatus();
  if (hasAccess()) start();
}

VdirCalendarStore::~VdirCalendarStore() { *self_ = nullptr; }

EventFile::Context VdirCalendarStore::context() const { return {clock_.zone(), clock_.now()}; }

void VdirCalendarStore::updateStatus() {
  if (defaults_.boolValue(accessKey) != true) {
    status_ = AuthorizationStatus::notDetermined;
    return;
  }
  std::error_code error;
  const bool exists = std::filesystem::exists(root_, error);
  if (exists && !entriesOf(root_)) {
    status_ = AuthorizationStatus::denied;
    return;
  }
  status_ = AuthorizationStatus::fullAccess;
}

CalendarStore::AuthorizationStatus VdirCalendarStore::authorizationStatus() const { return status_; }

void VdirCalendarStore::requestFullAccess(std::function<void(bool granted)> done) {
  if (defaults_.boolValue(accessKey) != true) defaults_.set(accessKey, true);
  updateStatus();
  if (hasAccess() && !started_) {
    start();
    changedByUs();
  }
  main_.post([done = std::move(done), granted = hasAccess()] {
    if (done) done(granted);
  });
}

void VdirCalendarStore::start() {
  started_ = true;
  watcher_ = std::make_unique<FolderWatcher>([this](const std::set<std::filesystem::path>& folders, bool everything) {
    std::vector<std::filesystem::path> changed;
    bool layout = everything;
    for (const auto& folder : folders) {
      bool isCalendar = false;
      for (const auto& [id, entry] : calendars_) {
        if (entry.folder == folder) isCalendar = true;
      }
      if (isCalendar && !everything) changed.push_back(folder);
      else layout = true;
    }
    if (everything) {
      for (const auto& [id, entry] : calendars_) changed.push_back(entry.folder);
    }
    foldersChanged(layout, changed);
  });
  layoutDirty_ = true;
  startScan();
}

std::optional<VdirCalendarStore::FileEntry> VdirCalendarStore::readEntry(const std::filesystem::path& folder,
                                                                          const std::string& calendarIdentifier,
                                                                          const std::string& fileName,
                                                                          const FileEntry* previous,
                                                                          std::size_t maxFileBytes,
                                                                          std::vector<std::string>* reports) {
  const std::filesystem::path path = folder / fileName;
  VdirFiles::Version version;
  if (VdirFiles::versionOf(path, &version)) return std::nullopt;  // gone meanwhile: no entry
  if (previous != nullptr && previous->version == version) return *previous;
  const VdirFiles::ReadResult read = VdirFiles::read(path, maxFileBytes);
  if (read.error == std::errc::no_such_file_or_directory) return std::nullopt;
  if (read.error == std::errc::not_supported) return std::nullopt;  // not a regular file: not an event
  FileEntry entry;
  entry.version = read.version;
  std::string reason;
  if (read.error) {
    reason = read.error.message();
  } else if (read.tooLarge) {
    reason = "over " + std::to_string(maxFileBytes) + " bytes";
  } else if (auto file = EventFile::parse(read.bytes, &reason)) {
    entry.file = std::move(file);
  } else {
    entry.task = EventFile::holdsTasksOnly(read.bytes);
  }
  if (!entry.file && !entry.task) {
    reports->push_back("VdirCalendarStore: skipped " + calendarIdentifier + "/" + fileName + ": " + reason);
  }
  return entry;
}

bool VdirCalendarStore::scanCalendar(const ScanJob& job, const std::string& relativePath,
                                     const std::string& sourceIdentifier, CalendarEntry* entry,
                                     const CalendarEntry* previous, ScanResult* result) {
  entry->folder = job.root / relativePath;
  result->folders.insert(entry->folder);
  if (job.beforeReadingFolder) job.beforeReadingFolder(entry->folder);
  const auto names = entriesOf(entry->folder);
  if (!names) return false;
  Calendar& calendar = entry->calendar;
  calendar.identifier = "vdir:" + relativePath;
  calendar.title = entry->folder.filename().string();
  calendar.color = grey;
  calendar.sourceIdentifier = sourceIdentifier;
  std::size_t events = 0;
  std::size_t tasks = 0;
  for (const std::string& name : *names) {
    if (name == "displayname") {
      if (std::string title = metadata(entry->folder / name); !title.empty()) calendar.title = title;
    } else if (name == "color") {
      if (auto color = parseColor(metadata(entry->folder / name))) calendar.color = *color;
    } else if (isEventFileName(name)) {
      const FileEntry* before = nullptr;
      if (previous != nullptr) {
        if (auto it = previous->files.find(name); it != previous->files.end()) before = &it->second;
      }
      if (auto file = readEntry(entry->folder, calendar.identifier, name, before, job.maxFileBytes, &result->reports)) {
        events += file->file ? 1 : 0;
        tasks += file->task ? 1 : 0;
        entry->files.emplace(name, std::move(*file));
      }
    }
  }
  // A folder of to-dos only (as to-do programs keep beside the calendars of a sync
  // tool) takes no events: calendar programs would not show them.
  entry->tasksOnly = tasks > 0 && events == 0;
  calendar.allowsContentModifications = !entry->tasksOnly && ::access(entry->folder.c_str(), W_OK | X_OK) == 0;
  return true;
}

VdirCalendarStore::ScanResult VdirCalendarStore::scan(const ScanJob& job, const std::stop_token& stop) {
  ScanResult result;
  result.sources = {{localSourceIdentifier, localSourceTitle, SourceType::local}};
  auto take = [&](const std::string& relative, const std::string& source) {
    const std::string identifier = "vdir:" + relative;
    const auto old = job.previous.find(identifier);
    const CalendarEntry* previous = old == job.previous.end() ? nullptr : &old->second;
    if (previous != nullptr && !job.dirty.contains(previous->folder) && previous->calendar.sourceIdentifier == source) {
      result.calendars.emplace(identifier, *previous);
      result.folders.insert(previous->folder);
      return;
    }
    CalendarEntry entry;
    if (scanCalendar(job, relative, source, &entry, previous, &result)) {
      result.calendars.emplace(identifier, std::move(entry));
    }
  };

  if (auto names = entriesOf(job.root)) {
    for (const std::string& name : *names) {
      if (stop.stop_requested()) break;
      const std::filesystem::path folder = job.root / name;
      if (!usableName(name) || !isDirectory(folder)) continue;
      result.folders.insert(folder);
      const auto inside = entriesOf(folder);
      if (!inside) continue;  // cannot be listed: missing
      const bool isCalendar = std::any_of(inside->begin(), inside->end(), [&](const std::string& entry) {
        return ((entry == "displayname" || entry == "color") && isRegular(folder / entry)) ||
               (isEventFileName(entry) && isRegular(folder / entry));
      });
      if (isCalendar) {
        take(name, localSourceIdentifier);
        continue;
      }
      result.sources.push_back({"vdir:" + name, name, SourceType::calDAV});
      for (const std::string& child : *inside) {
        if (usableName(child) && isDirectory(folder / child)) take(name + "/" + child, "vdir:" + name);
      }
    }
  }
  return result;
}

void VdirCalendarStore::startScan() {
  if (scanning_ || !hasAccess()) return;
  ScanJob job;
  job.root = root_;
  job.dirty.insert(dirtyCalendars_.begin(), dirtyCalendars_.end());
  job.previous = calendars_;
  job.maxFileBytes = options_.maxFileBytes;
  job.beforeReadingFolder = options_.beforeReadingFolder;
  layoutDirty_ = false;
  dirtyCalendars_.clear();
  writtenDuringScan_.clear();
  scanning_ = true;
  // The folders are listed and the files read and parsed on a worker; the index is
  // swapped on the main thread.
  scanner_ = std::jthread([job = std::move(job), &main = main_,
                           self = std::weak_ptr<VdirCalendarStore*>(self_)](std::stop_token stop) {
    auto result = std::make_shared<ScanResult>(scan(job, stop));
    if (stop.stop_requested()) return;
    main.post([self, result] {
      if (auto store = self.lock(); store && *store != nullptr) (*store)->applyScan(std::move(*result));
    });
  });
}

void VdirCalendarStore::applyScan(ScanResult result) {
  scanning_ = false;
  // What this program wrote while the folders were read stays as it wrote it.
  for (const auto& [calendarId, fileName] : writtenDuringScan_) {
    const auto target = result.calendars.find(calendarId);
    if (target == result.calendars.end()) continue;
    target->second.files.erase(fileName);
    if (const auto mine = calendars_.find(calendarId); mine != calendars_.end()) {
      if (const auto file = mine->second.files.find(fileName); file != mine->second.files.end()) {
        target->second.files.emplace(fileName, file->second);
      }
    }
  }
  writtenDuringScan_.clear();
  for (const std::string& line : result.reports) options_.report(line);

  // The folders are watched once read: what changed in between is read again.
  std::set<std::filesystem::path> wanted;
  if (watcher_->watch(root_)) {
    wanted.insert(root_);
  } else if (watcher_->watch(root_.parent_path())) {
    wanted.insert(root_.parent_path());  // to see the root appear
  }
  for (const auto& folder : result.folders) {
    const bool before = watcher_->watches(folder);
    if (!watcher_->watch(folder)) continue;
    wanted.insert(folder);
    if (before) continue;
    if (result.calendars.end() != std::find_if(result.calendars.begin(), result.calendars.end(), [&](const auto& c) {
          return c.second.folder == folder;
        })) {
      dirtyCalendars_.push_back(folder);
    } else {
      layoutDirty_ = true;
    }
  }
  for (const auto& folder : watcher_->folders()) {
    if (!wanted.contains(folder)) watcher_->unwatch(folder);
  }

  bool changed = !loaded_ || result.sources != sources_ || result.calendars.size() != calendars_.size();
  for (auto a = result.calendars.begin(), b = calendars_.begin(); !changed && a != result.calendars.end(); ++a, ++b) {
    changed = a->first != b->first || a->second.calendar != b->second.calendar ||
              a->second.files.size() != b->second.files.size();
    for (auto f = a->second.files.begin(), g = b->second.files.begin(); !changed && f != a->second.files.end();
         ++f, ++g) {
      changed = f->first != g->first || f->second.version != g->second.version;
    }
  }
  calendars_ = std::move(result.calendars);
  sources_ = std::move(result.sources);
  loaded_ = true;
  if (changed) pendingChange_ = true;
  if (layoutDirty_ || !dirtyCalendars_.empty()) startScan();
  notifyIfChanged();
}

void VdirCalendarStore::foldersChanged(bool layout, const std::vector<std::filesystem::path>& calendars) {
  layoutDirty_ = layoutDirty_ || layout;
  dirtyCalendars_.insert(dirtyCalendars_.end(), calendars.begin(), calendars.end());
  scheduleSettle();
}

void VdirCalendarStore::changedByUs() {
  pendingChange_ = true;
  scheduleSettle();
}

void VdirCalendarStore::scheduleSettle() {
  const Instant now = clock_.now();
  if (!burstStart_) burstStart_ = now;
  const double left = options_.longestBurstSeconds - burstStart_->secondsUntil(now);
  settleTimer_ = clock_.after(std::max(0.0, std::min(options_.quietSeconds, left)), [this] { settle(); });
}

void VdirCalendarStore::settle() {
  burstStart_.reset();
  if (layoutDirty_ || !dirtyCalendars_.empty()) {
    const AuthorizationStatus before = status_;
    updateStatus();
    if (status_ != before) pendingChange_ = true;
    startScan();
  }
  notifyIfChanged();
}

void VdirCalendarStore::notifyIfChanged() {
  if (!pendingChange_) return;
  pendingChange_ = false;
  main_.post([self = std::weak_ptr<VdirCalendarStore*>(self_)] {
    auto store = self.lock();
    if (!store || *store == nullptr) return;
    // A copy: an observer may add or cancel observers.
    const auto observers = (*store)->observers_;
    for (const auto& [id, observer] : observers) {
      if ((*store) != nullptr && (*store)->observers_.contains(id)) observer();
    }
  });
}

Cancellable VdirCalendarStore::onChange(std::function<void()> changed) {
  const int id = nextObserver_++;
  observers_.emplace(id, std::move(changed));
  return Cancellable([self = std::weak_ptr<VdirCalendarStore*>(self_), id] {
    if (auto store = self.lock(); store && *store != nullptr) (*store)->observers_.erase(id);
  });
}

std::vector<CalendarStore::Source> VdirCalendarStore::sources() const {
  if (!hasAccess()) return {};
  return sources_;
}

std::vector<CalendarStore::Calendar> VdirCalendarStore::calendars(const std::string& sourceIdentifier) const {
  std::vector<Calendar> found;
  if (!hasAccess()) return found;
  for (const auto& [id, entry] : calendars_) {
    if (entry.calendar.sourceIdentifier == sourceIdentifier) found.push_back(entry.calendar);
  }
  return found;
}

std::optional<CalendarStore::Calendar> VdirCalendarStore::calendar(const std::string& identifier) const {
  if (!hasAccess()) return std::nullopt;
  const auto it = calendars_.find(identifier);
  if (it == calendars_.end()) return std::nullopt;
  return it->second.calendar;
}

std::optional<CalendarStore::Calendar> VdirCalendarStore::defaultCalendarForNewEvents() const {
  if (!hasAccess()) return std::nullopt;
  for (const auto& [id, entry] : calendars_) {
    if (entry.calendar.allowsContentModifications) return entry.calendar;
  }
  return std::nullopt;
}

std::optional<VdirCalendarStore::Located> VdirCalendarStore::locate(const std::string& eventIdentifier) const {
  const auto slash = eventIdentifier.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto calendar = calendars_.find(eventIdentifier.substr(0, slash));
  if (calendar == calendars_.end()) return std::nullopt;
  const auto file = calendar->second.files.find(eventIdentifier.substr(slash + 1));
  if (file == calendar->second.files.end()) return std::nullopt;
  return Located{&calendar->second, file->first, &file->second};
}

std::optional<CalendarStore::Event> VdirCalendarStore::event(const std::string& identifier) const {
  if (!hasAccess()) return std::nullopt;
  requireLoaded(identifier);
  const auto located = locate(identifier);
  if (!located) return std::nullopt;
  if (!located->entry->file) refuse(CalendarStoreError::unreadable, identifier);
  const EventFile::Context now = context();
  const auto first = located->entry->file->first(now, options_.limits);
  if (!first) return std::nullopt;
  const Instant fileTime = Instant::fromSeconds(static_cast<double>(located->entry->version.modifiedNanoseconds) / 1e9);
  return located->entry->file->event(*first, identifier, located->calendar->calendar.identifier, fileTime, now);
}

std::vector<CalendarStore::Event> VdirCalendarStore::eventsWithExternalIdentifier(const std::string& uid) const {
  std::vector<Event> found;
  if (!hasAccess() || uid.empty()) return found;
  requireLoaded(uid);
  const EventFile::Context now = context();
  for (const auto& [calendarId, calendar] : calendars_) {
    for (const auto& [name, entry] : calendar.files) {
      // The file of an event is named after its uid by this program and most others:
      // such a file that cannot be read may well be that event.
      if (!entry.file && !entry.task && name == uid + ".ics") {
        refuse(CalendarStoreError::unreadable, calendarId + "/" + name);
      }
      if (!entry.file || entry.file->uid() != uid) continue;
      if (auto first = entry.file->first(now, options_.limits)) {
        const Instant fileTime = Instant::fromSeconds(static_cast<double>(entry.version.modifiedNanoseconds) / 1e9);
        found.push_back(entry.file->event(*first, calendarId + "/" + name, calendarId, fileTime, now));
      }
    }
  }
  return found;
}

bool VdirCalendarStore::refresh(Event& event) const {
  if (!hasAccess()) return false;
  requireLoaded(event.eventIdentifier);
  const auto located = locate(event.eventIdentifier);
  if (!located) return false;
  const VdirFiles::ReadResult read =
      VdirFiles::read(located->calendar->folder / located->fileName, options_.maxFileBytes);
  if (read.error == std::errc::no_such_file_or_directory) return false;
  std::string reason;
  std::unique_ptr<EventFile> file;
  if (!read.error && !read.tooLarge) file = EventFile::parse(read.bytes, &reason);
  if (!file) refuse(CalendarStoreError::unreadable, event.eventIdentifier);
  const EventFile::Context now = context();
  const auto occurrence = file->repeats() ? file->occurrence(event.occurrenceDate, now, options_.limits)
                                          : file->first(now, options_.limits);
  if (!occurrence) return false;
  const Instant fileTime = Instant::fromSeconds(static_cast<double>(read.version.modifiedNanoseconds) / 1e9);
  event = file->event(*occurrence, event.eventIdentifier, located->calendar->calendar.identifier, fileTime, now);
  return true;
}

std::vector<CalendarStore::Event> VdirCalendarStore::events(Instant start, Instant end) const {
  std::vector<Event> found;
  if (!hasAccess() || !(start < end)) return found;
  const EventFile::Context now = context();
  for (const auto& [calendarId, calendar] : calendars_) {
    for (const auto& [name, entry] : calendar.files) {
      if (!entry.file) continue;
      const Instant fileTime = Instant::fromSeconds(static_cast<double>(entry.version.modifiedNanoseconds) / 1e9);
      for (const auto& occurrence : entry.file->occurrences(start, end, now, options_.limits)) {
        found.push_back(entry.file->event(occurrence, calendarId + "/" + name, calendarId, fileTime, now));
      }
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
  return found;
}

VdirCalendarStore::CalendarEntry& VdirCalendarStore::writableCalendar(const std::string& identifier) {
  const auto it = calendars_.find(identifier);
  if (it == calendars_.end()) refuse(CalendarStoreError::calendarNotFound, identifier);
  if (!it->second.calendar.allowsContentModifications) refuse(CalendarStoreError::readOnly, identifier);
  return it->second;
}

std::unique_ptr<EventFile> VdirCalendarStore::readForWriting(const CalendarEntry& calendar,
                                                             const std::string& fileName) const {
  const VdirFiles::ReadResult read = VdirFiles::read(calendar.folder / fileName, options_.maxFileBytes);
  const std::string identifier = calendar.calendar.identifier + "/" + fileName;
  if (read.error == std::errc::no_such_file_or_directory) refuse(CalendarStoreError::eventNotFound, identifier);
  std::string reason;
  std::unique_ptr<EventFile> file;
  if (!read.error && !read.tooLarge) file = EventFile::parse(read.bytes, &reason);
  if (!file) refuse(CalendarStoreError::unreadable, identifier);
  if (!file->intact()) refuse(CalendarStoreError::unsupported, identifier + " holds lines that could not be read");
  return file;
}

std::string VdirCalendarStore::writeNew(CalendarEntry& calendar, const EventFile& file,
                                        const std::string& preferredName) {
  std::string name = preferredName;
  for (int attempt = 0;; ++attempt) {
    const std::error_code error = VdirFiles::create(calendar.folder / name, file.text());
    if (!error) break;
    if (error != std::errc::file_exists || attempt >= 3) check(error, "writing " + calendar.calendar.identifier);
    name = randomUUID() + ".ics";
  }
  indexWritten(calendar, name);
  return name;
}

void VdirCalendarStore::indexWritten(CalendarEntry& calendar, const std::string& fileName) {
  calendar.files.erase(fileName);
  std::vector<std::string> reports;
  if (auto entry = readEntry(calendar.folder, calendar.calendar.identifier, fileName, nullptr, options_.maxFileBytes,
                             &reports)) {
    calendar.files.emplace(fileName, std::move(*entry));
  }
  for (const std::string& line : reports) options_.report(line);
  if (scanning_) writtenDuringScan_.emplace(calendar.calendar.identifier, fileName);
  changedByUs();
}

void VdirCalendarStore::requireReadsBack(const std::string& text, const std::string& identifier) {
  std::string reason;
  if (!EventFile::parse(text, &reason)) {
    refuse(CalendarStoreError::unsupported, identifier + " would no longer read as an event file: " + reason);
  }
}

void VdirCalendarStore::requireLoaded(const std::string& identifier) const {
  if (!loaded_) refuse(CalendarStoreError::unreadable, identifier + ": the calendar folders are still being read");
}

CalendarStore::Event VdirCalendarStore::readBack(const CalendarEntry& calendar, const std::string& fileName,
                                                 std::optional<Instant> recurrenceId) const {
  const std::string identifier = calendar.calendar.identifier + "/" + fileName;
  const auto it = calendar.files.find(fileName);
  if (it == calendar.files.end() || !it->second.file) refuse(CalendarStoreError::unreadable, identifier);
  const EventFile& file = *it->second.file;
  const EventFile::Context now = context();
  std::optional<EventFile::Occurrence> occurrence;
  if (recurrenceId && file.repeats()) occurrence = file.occurrence(*recurrenceId, now, options_.limits);
  if (!occurrence) occurrence = file.first(now, options_.limits);
  if (!occurrence) refuse(CalendarStoreError::eventNotFound, identifier);
  const Instant fileTime = Instant::fromSeconds(static_cast<double>(it->second.version.modifiedNanoseconds) / 1e9);
  return file.event(*occurrence, identifier, calendar.calendar.identifier, fileTime, now);
}

CalendarStore::Event VdirCalendarStore::save(const Event& event, Span span) {
  if (!hasAccess()) refuse(CalendarStoreError::noAccess, "calendars");
  requireLoaded(event.eventIdentifier.empty() ? event.calendarIdentifier : event.eventIdentifier);
  const EventFile::Context now = context();
  if (event.eventIdentifier.empty()) {
    CalendarEntry& calendar = writableCalendar(event.calendarIdentifier);
    const std::string uid = randomUUID();
    const auto file = EventFile::create(event, uid, now);
    const std::string name = writeNew(calendar, *file, uid + ".ics");
    return readBack(calendar, name, std::nullopt);
  }
  const auto located = locate(event.eventIdentifier);
  if (!located) refuse(CalendarStoreError::eventNotFound, event.eventIdentifier);
  if (!located->entry->file) refuse(CalendarStoreError::unreadable, event.eventIdentifier);
  CalendarEntry& from = writableCalendar(located->calendar->calendar.identifier);
  const std::string fileName = located->fileName;
  CalendarEntry* to = &from;
  if (!event.calendarIdentifier.empty() && event.calendarIdentifier != from.calendar.identifier) {
    to = &writableCalendar(event.calendarIdentifier);
  }
  auto file = readForWriting(from, fileName);
  const std::string newUid = randomUUID();
  EventFile::Change change = file->change(event, span, newUid, now, options_.limits);
  if (change.newSeries) {
    // The later occurrences first, so that a failure loses nothing.
    const std::string newName = writeNew(*to, *change.newSeries, newUid + ".ics");
    if (const std::error_code error = VdirFiles::replace(from.folder / fileName, file->text())) {
      VdirFiles::remove(to->folder / newName);
      indexWritten(*to, newName);
      check(error, "writing " + event.eventIdentifier);
    }
    indexWritten(from, fileName);
    return readBack(*to, newName, change.recurrenceId);
  }
  if (to != &from) {
    const std::string newName = writeNew(*to, *file, fileName);
    check(VdirFiles::remove(from.folder / fileName), "removing " + event.eventIdentifier);
    indexWritten(from, fileName);
    return readBack(*to, newName, change.recurrenceId);
  }
  const std::string text = file->text();
  requireReadsBack(text, event.eventIdentifier);
  check(VdirFiles::replace(from.folder / fileName, text), "writing " + event.eventIdentifier);
  indexWritten(from, fileName);
  return readBack(from, fileName, change.recurrenceId);
}

void VdirCalendarStore::remove(const Event& event, Span span) {
  if (!hasAccess()) refuse(CalendarStoreError::noAccess, "calendars");
  requireLoaded(event.eventIdentifier);
  const auto located = locate(event.eventIdentifier);
  if (!located) refuse(CalendarStoreError::eventNotFound, event.eventIdentifier);
  if (!located->entry->file) refuse(CalendarStoreError::unreadable, event.eventIdentifier);
  CalendarEntry& calendar = writableCalendar(located->calendar->calendar.identifier);
  const std::string fileName = located->fileName;
  auto file = readForWriting(calendar, fileName);
  const bool whole = file->remove(event.occurrenceDate, span, context(), options_.limits);
  if (whole && !file->holdsEvents()) {
    check(VdirFiles::remove(calendar.folder / fileName), "removing " + event.eventIdentifier);
  } else {
    const std::string text = file->text();
    requireReadsBack(text, event.eventIdentifier);
    check(VdirFiles::replace(calendar.folder / fileName, text), "writing " + event.eventIdentifier);
  }
  indexWritten(calendar, fileName);
}

}  // namespace sorrelby
