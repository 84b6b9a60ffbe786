// The book database on a real file with full synchronous writes: loading a book
// of 100,000 lines into a GlobalState, and saving 1,000 changed records into it
// in one transaction. The same table read by the sqlite3 command-line tool is
// the floor to compare the load with.
//
// The file lives in $SORRELBY_BENCH_DIR, or in the system's temporary folder.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/TaskPool.h"
#include "bench/BenchSmoke.h"
#include "bench/GeneratedBook.h"
#include "core/journal/BookLines.h"
#include "core/journal/RecordKeys.h"

namespace {

using namespace sorrelby;

// The smoke run reads a book a hundred times smaller.
const int scale = benchSmoke() ? 100 : 1;
const int bookLineCount = 100'000 / scale;
const int changedRecordCount = 1'000 / scale;

std::string stamp(int second) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-01-%02dT%02d:%02d:%02d.%03dZ", 1 + second / 86400 % 28, second / 3600 % 24,
                second / 60 % 60, second % 60, second % 1000);
  return text;
}

std::string id(const char* prefix, int n) {
  char text[48];
  std::snprintf(text, sizeof text, "%s-%08x-4c1e-9a7b-%06d", prefix, static_cast<unsigned>(n * 2654435761u), n);
  return text;
}

// 100,000 lines much like a user's: occurrences most of all, then events,
// trackers, contacts, tombstones and settings.
GlobalState bookState() {
  GlobalState state;
  int line = 0;
  for (int i = 0; i < 10'000 / scale; ++i, ++line) {
    Tracker tracker;
    tracker.id = id("tracker", i);
    tracker.title = "Contrôle technique de la voiture n°" + std::to_string(i);
    tracker.category = "car";
    tracker.contactId = id("contact", i % (5000 / scale));
    tracker.startDate = CalendarDate(20000 + i % 700);
    tracker.note = "Apporter la carte grise\net le \"carnet\"";
    state.trackers.set(tracker.id, Stamped<Tracker>(tracker, stamp(line), "mac-1a2b3c4d"));
  }
  for (int i = 0; i < 5'000 / scale; ++i, ++line) {
    Contact contact;
    contact.id = id("contact", i);
    contact.firstName = "Éloïse";
    contact.lastName = "Martin-" + std::to_string(i);
    state.contacts.set(contact.id, Stamped<Contact>(contact, stamp(line), "mac-1a2b3c4d"));
  }
  for (int i = 0; i < 60'000 / scale; ++i, ++line) {
    OccurrenceRecord record;
    record.trackerId = id("tracker", i % (10'000 / scale));
    record.occurrence.id = id("occurrence", i);
    record.occurrence.dueDate = CalendarDate(19000 + i % 2000);
    record.occurrence.appointmentDate = CalendarDate(19010 + i % 2000);
    record.occurrence.appointmentTime = "09:30";
    record.occurrence.appointmentPlace = "Garage du Centre, 12 rue des Lilas";
    record.occurrence.outcome = Outcome::done;
    record.occurrence.completedOn = CalendarDate(19010 + i % 2000);
    state.occurrences.set(record.occurrence.id, Stamped<OccurrenceRecord>(record, stamp(line), "mac-1a2b3c4d"));
  }
  for (int i = 0; i < 15'000 / scale; ++i, ++line) {
    Event event;
    event.id = id("event", i);
    event.title = "Rendez-vous chez le dentiste";
    event.startDate = CalendarDate(20000 + i % 900);
    event.endDate = event.startDate;
    event.startTime = "14:00";
    event.endTime = "14:45";
    event.tz = "Europe/Paris";
    state.events.set(event.id, Stamped<Event>(event, stamp(line), "mac-5e6f7a8b"));
  }
  for (int i = 0; line < bookLineCount - 100; ++i, ++line) {
    state.tombstones.set("occurrences/" + id("gone", i), Tombstone{stamp(line), "mac-1a2b3c4d"});
  }
  for (int i = 0; line < bookLineCount; ++i, ++line) {
    state.settings.set("setting." + std::to_string(i), Stamped<std::string>("value " + std::to_string(i),
                                                                            stamp(line), "mac-1a2b3c4d"));
  }
  return state;
}

class BookFile {
 public:
  BookFile() : BookFile(bookState()) {}
  explicit BookFile(GlobalState content) {
    const char* root = std::getenv("SORRELBY_BENCH_DIR");
    std::string pattern =
        ((root != nullptr ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / "book-bench-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    state_ = std::move(content);
    BookDatabase db(file());
    if (db.writeBook(state_)) throw std::runtime_error("the book could not be written");
  }
  ~BookFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path file() const { return folder_ / "book.sqlite"; }
  const GlobalState& state() const { return state_; }

 private:
  std::filesystem::path folder_;
  GlobalState state_;
};

BookFile& book() {
  static BookFile file;
  if (lineCount(file.state()) != bookLineCount) throw std::logic_error("the book does not hold its lines");
  return file;
}

// Decoding on up to `threads` threads (machines here may have two cores).
void BM_LoadBook(benchmark::State& state) {
  BookDatabase::Options options;
  options.decodingThreads = static_cast<std::size_t>(state.range(0));
  BookDatabase db(book().file(), options);
  for (auto _ : state) {
    GlobalState loaded = db.readBook();
    benchmark::DoNotOptimize(loaded);
    if (lineCount(loaded) != bookLineCount) state.SkipWithError("the book did not load whole");
  }
  state.SetItemsProcessed(state.iterations() * bookLineCount);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * bookLineCount),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadBook)->ArgName("threads")->Arg(2)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (!benchSmoke()) b->Arg(8);
    })
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoding part of a load alone, on one thread: the lines of the book,
// already in memory in key order, read into a state as the database reads them
// (room made for each table first). Its time per line is the CPU cost that a
// machine with few cores pays for every line it loads.
void BM_ReadBookLinesOnOneThread(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> lines;
  std::map<std::string, std::size_t, std::less<>> counts;
  for (auto& [key, line] : bookLines(book().state())) {
    lines.emplace_back(key, std::move(line.text));
    ++counts[key.substr(0, key.find('/'))];
  }
  for (auto _ : state) {
    BookLineReader reader;
    for (const auto& [table, count] : counts) reader.reserve(table, count);
    for (const auto& [key, text] : lines) reader.add(key, text);
    BookRead read = std::move(reader).finish();
    benchmark::DoNotOptimize(read);
    if (lineCount(read.state) != bookLineCount) state.SkipWithError("the book did not read whole");
  }
  state.SetItemsProcessed(state.iterations() * bookLineCount);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * bookLineCount),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadBookLinesOnOneThread)->Unit(benchmark::kMillisecond);

// The last step of a load alone: the runs of the book's lines, already read by
// their readers (4,096 lines each, sharing their texts, as the database cuts and
// reads them), built into the state's tables and indexes on `threads` threads.
void BM_FinishBookRead(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (auto& [key, line] : bookLines(book().state())) lines.emplace_back(key, std::move(line.text));
  TaskPool pool(static_cast<std::size_t>(state.range(0)) - 1);
  for (auto _ : state) {
    state.PauseTiming();
    const auto texts = std::make_shared<BookLineTexts>();
    std::vector<BookLineReader> readers;
    for (std::size_t run = 0; run < (lines.size() + 4095) / 4096; ++run) readers.emplace_back(texts);
    for (std::size_t line = 0; line < lines.size(); ++line) readers[line / 4096].add(lines[line].first, lines[line].second);
    for (BookLineReader& reader : readers) reader.endOfLines();
    state.ResumeTiming();
    BookRead read = BookLineReader::finish(std::move(readers), pool.runner());
    benchmark::DoNotOptimize(read);
    state.PauseTiming();
    if (lineCount(read.state) != bookLineCount) state.SkipWithError("the book did not read whole");
    read = BookRead();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FinishBookRead)->ArgName("threads")->Arg(1)->Arg(2)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (!benchSmoke()) b->Arg(8);
    })
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the command-line tool reading the same column of the same table,
// its start included.
void BM_LoadBookWithSqliteTool(benchmark::State& state) {
  const std::string command = "sqlite3 '" + book().file().string() +
                              "' 'SELECT tbl, id, book FROM line WHERE book IS NOT NULL' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  }
  state.SetItemsProcessed(state.iterations() * bookLineCount);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * bookLineCount),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadBookWithSqliteTool)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 occurrence records changed by one save, written in one transaction
// with full synchronous commits; each round changes them again.
void BM_SaveChangedRecords(benchmark::State& state) {
  BookDatabase db(book().file());
  GlobalState current = db.readBook();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    GlobalState edited = current;
    int changed = 0;
    for (const auto& [recordId, record] : current.occurrences) {
      if (changed++ == changedRecordCount) break;
      Stamped<OccurrenceRecord> next = record;
      next.value.occurrence.note = "round " + std::to_string(round);
      next.updatedAt = stamp(200'000 + round);
      edited.occurrences.set(recordId, std::move(next));
    }
    state.ResumeTiming();
    if (db.writeBook(edited)) state.SkipWithError("the save failed");
    current = std::move(edited);
  }
  state.SetItemsProcessed(state.iterations() * changedRecordCount);
}
BENCHMARK(BM_SaveChangedRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 where it cannot be read.
double statusBytes(std::string_view name) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  double bytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    const std::string_view text(line);
    if (text.starts_with(name) && text.size() > name.size() && text[name.size()] == ':') {
      bytes = std::strtod(line + name.size() + 1, nullptr) * 1024.0;
      break;
    }
  }
  std::fclose(status);
  return bytes;
}

// Starts the peak of the resident memory (VmHWM) again from what is resident now.
void resetPeakResident() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

// The heap that a loaded book keeps, on a generated book of range(0) things with
// 20 occurrences each: bytes held per line once the book is read, and that heap
// over the size of the book file (x_book); the resident memory that the load
// adds at its peak (peak_MiB, peak_x_book) and keeps once it returns (kept_MiB),
// the allocator's spare pages included.
void BM_LoadedBookHeap(benchmark::State& state) {
  const int things = static_cast<int>(state.range(0));
  const BookFile folder(GlobalState{});
  const std::filesystem::path file = folder.file().parent_path() / "generated.sqlite";
  bench::writeGeneratedBook(file, things);
  BookDatabase db(file);
  double held = 0;
  double peak = 0;
  double kept = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    const double residentBefore = statusBytes("VmRSS");
    resetPeakResident();
    GlobalState loaded = db.readBook();
    held = static_cast<double>(mallinfo2().uordblks - before);
    peak = statusBytes("VmHWM") - residentBefore;
    kept = statusBytes("VmRSS") - residentBefore;
    benchmark::DoNotOptimize(loaded);
  }
  const double lines = static_cast<double>(things) * (1 + bench::generatedOccurrencesPerThing);
  state.counters["heap_MiB"] = held / (1024.0 * 1024.0);
  state.counters["bytes/line"] = held / lines;
  const auto fileBytes = static_cast<double>(std::filesystem::file_size(file));
  state.counters["x_book"] = held / fileBytes;
  state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
  state.counters["peak_x_book"] = peak / fileBytes;
  state.counters["kept_MiB"] = kept / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadedBookHeap)->Arg(benchSmoke() ? 100 : 10'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
