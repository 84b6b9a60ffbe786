// One sync run: the journal memory read (and started again for a new owner), the
// journal pass on a worker, its report applied to the model, the book and the
// saved state, then the share pass; and the failure handling.

#include <algorithm>
#include <cmath>

#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "Sorrelby/resources/SyncTiming.h"
#include "Sorrelby/sync/CloudSyncWork.h"
#include "core/cloud/CloudJournal.h"
#include "core/journal/RecordKeys.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {
namespace {

// A value standing for "nothing" from a block that gives nothing.
struct Done {};

}  // namespace

// A journal report with the record count of its account copy.
struct CloudSync::CountedReport {
  JournalReport report;
  std::int64_t copyLines = 0;
};

namespace {

}  // namespace

void CloudSync::run(const std::shared_ptr<Run>& current) {
  if (!token_) {
    endRun(current);
    return;
  }
  setIsSyncing(true);
  current->startToken = *token_;
  current->startCount = changeCount_;
  current->owner = ownerKey();
  const std::string owner = current->owner;
  onDatabaseQueue<BookDatabase::Memory>(
      [owner](BookDatabase& database) {
        BookDatabase::Memory memory = database.readMemory();
        if (memory.owner != owner) {
          // A book synced with another account, or with none, starts the journal again.
          if (const auto failure = database.forgetAccount(owner)) throw *failure;
          memory = database.readMemory();
        }
        return memory;
      },
      [this, current](Outcome<BookDatabase::Memory> outcome) {
        if (current->abandoned) return endRun(current);
        if (outcome.error) {
          handleFailure(std::string(bookUnavailable), std::nullopt);
          setIsSyncing(false);
          return endRun(current);
        }
        runPass(current, std::move(*outcome.value));
      });
}

void CloudSync::runPass(const std::shared_ptr<Run>& current, BookDatabase::Memory memory) {
  const auto& limits = api_.info.limits;
  auto pass = std::make_shared<const JournalPass>(std::make_shared<CloudJournal>(signedInClient()), store_.deviceId(),
                                                  timing_.journal,
                                                  JournalLimits{limits.maxBatchBytes, limits.maxSnapshotBytes}, 1);
  GlobalState state = callbacks_.currentState();
  std::string at = stamp();
  current->worker = onWorker<CountedReport>(
      [pass, state = std::move(state), journal = std::move(memory.journal), at = std::move(at),
       send = memory.sendMassDeletion](std::stop_token stop) {
        JournalReport report = pass->run(state, journal, at, send, stop);
        // Counted here, off the main thread: the account copy can be large.
        const std::int64_t copyLines = lineCount(report.memory.account);
        return CountedReport{std::move(report), copyLines};
      },
      [this, current](Outcome<CountedReport> outcome) {
        current->worker = {};
        if (current->abandoned) return endRun(current);
        if (outcome.error) {
          const auto [code, retryAfter] = failureOf(outcome.error);
          handleFailure(code, retryAfter);
          setIsSyncing(false);
          return endRun(current);
        }
        applyJournalReport(current, std::move(outcome.value->report), outcome.value->copyLines);
      });
}

void CloudSync::applyJournalReport(const std::shared_ptr<Run>& current, JournalReport report,
                                   std::int64_t copyLines) {
  // A report of a session that ended or was replaced during the run is never applied.
  if (phase_ != Phase::on || !token_ || *token_ != current->startToken) {
    setIsSyncing(false);
    return endRun(current);
  }
  if (report.serverDate) {
    double offset = now().secondsUntil(*report.serverDate);
    if (std::abs(offset) <= static_cast<double>(api_.info.limits.clockSkewToleranceSeconds)) offset = 0;
    store_.setClockOffset(offset);
    defaults_.set(clockOffsetKey, DefaultsValue(offset));
  }
  if (report.massDeletion) {
    setMassDeletion(std::move(report.massDeletion));
    save();
    setIsSyncing(false);
    return endRun(current);
  }
  setNeedsUpdate(report.needsUpdate);
  noteJournalReport(report);
  setMassDeletion(std::nullopt);
  callbacks_.receive(report.state);
  GlobalState merged = callbacks_.currentState();
  const JournalState reached{report.memory.epoch, report.memory.cursor, report.memory.base, copyLines, false};
  BookDatabase::Memory memory{std::move(report.memory), false, current->owner};
  onDatabaseQueue<Done>(
      // The received state goes with the write, to be freed off the main thread.
      [merged = std::move(merged), memory = std::move(memory),
       received = std::move(report.state)](BookDatabase& database) mutable {
        received = GlobalState{};
        if (const auto failure = database.saveJournal(merged, memory)) throw *failure;
        return Done{};
      },
      [this, current, reached](Outcome<Done> outcome) {
        if (current->abandoned) return endRun(current);
        if (outcome.error) {
          // Nothing landed: no success, and the changes stay unsent.
          handleFailure(std::string(bookUnavailable), std::nullopt);
          setIsSyncing(false);
          return endRun(current);
        }
        journalState_ = reached;
        afterWrite(current);
      });
}

void CloudSync::afterWrite(const std::shared_ptr<Run>& current) {
  recordSuccess();
  sentCount_ = std::max(sentCount_, current->startCount);
  failures_ = 0;
  retryTimer_.cancel();
  setLastError(std::nullopt);
  setPassCount(passCount_ + 1);
  runShareStep(current);
}

void CloudSync::runShareStep(const std::shared_ptr<Run>& current) {
  GlobalState state = callbacks_.currentState();
  std::map<std::string, ShareCardLabels> labels;
  for (const auto& [id, record] : state.trackers) {
    if (auto found = callbacks_.shareLabels(record.value)) labels.emplace(std::string(id), std::move(*found));
  }
  ShareMemory memory = saved_.share.value_or(ShareMemory::empty());
  const CalendarDate today = callbacks_.currentDay();
  current->worker = onWorker<ShareReport>(
      [pass = SharePass(signedInClient()), state = std::move(state), memory = std::move(memory), today, at = stamp(),
       labels = std::move(labels)](std::stop_token stop) { return pass.run(state, memory, today, at, labels, stop); },
      [this, current](Outcome<ShareReport> outcome) {
        current->worker = {};
        if (!current->abandoned) {
          if (outcome.error) {
            setLastError(failureOf(outcome.error).first);
          } else if (phase_ == Phase::on) {
            applyShareReport(*outcome.value);
          }
        }
        // The first successful run of the launch reads the device list; its failure is the screen's.
        if (!current->abandoned && !devicesReadThisLaunch_) {
          devicesReadThisLaunch_ = true;
          loadDevices([](const std::optional<CloudError>&) {});
        }
        setIsSyncing(false);
        endRun(current);
      });
}

void CloudSync::endRun(const std::shared_ptr<Run>& current) {
  if (running_ != current) return;
  running_.reset();
  if (current->abandoned) {
    setIsSyncing(false);
    if (quit_) startQuitWorker();
    answerWaiters();
    return;
  }
  if (again_) {
    again_ = false;
    requestSync(Reason::again);
  }
  if (!running_) answerWaiters();
}

void CloudSync::recordSuccess() {
  editSaved([&](Saved& saved) { saved.lastSuccess = now(); saved.failingSince.reset(); });
  save();
}

void CloudSync::noteFailing() {
  if (saved_.failingSince) return;
  editSaved([&](Saved& saved) { saved.failingSince = now(); });
  save();
  armStallTimer();
}

void CloudSync::handleFailure(const std::string& code, std::optional<std::int64_t> retryAfter) {
  if (phase_ != Phase::on) return;
  setLastError(code);
  if (code == rawText(Stop::signedOut) || code == rawText(Stop::deviceRemoved)) {
    halt(code == rawText(Stop::signedOut) ? Stop::signedOut : Stop::deviceRemoved);
    updatePhase();
    return;
  }
  const auto entry = [&](std::int64_t count) {
    const auto& list = timing_.retrySeconds;
    if (list.empty()) stopForFault("CloudSync", ResourceFault("sync.json", "retrySeconds is empty"));
    const auto position = std::clamp<std::int64_t>(count, 1, static_cast<std::int64_t>(list.size()));
    return list[static_cast<std::size_t>(position - 1)];
  };
  noteFailing();
  if (code == "rate_limited") {
    const std::int64_t delay =
        retryAfter ? std::clamp<std::int64_t>(*retryAfter, 0, maxRetryDelaySeconds) : entry(failures_ + 1);
    blockedUntil_ = now().adding(static_cast<double>(delay));
    scheduleRetry(delay);
    return;
  }
  ++failures_;
  if (code == CloudError::network) dueOnNetwork_ = true;
  scheduleRetry(entry(failures_));
}

void CloudSync::applyShareReport(const ShareReport& report) {
  if (report.passedOver > 0) {
    PassNotes notes = passNotes_;
    notes.passedOver += report.passedOver;
    setPassNotes(notes);
  }
  if (!report.imported.occurrences.empty() || !report.imported.tombstones.empty()) callbacks_.receive(report.imported);
  // A memory that did not change is not written again (it can hold a digest per thing).
  if (saved_.share != report.memory) {
    editSaved([&](Saved& saved) { saved.share = report.memory; });
    save();
  }
  if (!report.done.empty()) callbacks_.onShareNews(report.done);
}

}  // namespace sorrelby
