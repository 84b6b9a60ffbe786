// The last pass at quit: a run under way is stopped first (its outcome dropped),
// then one journal pass races the quit wait; the first to end wins, and the other
// is stopped.

#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/SyncTiming.h"
#include "Sorrelby/sync/CloudSyncWork.h"
#include "core/cloud/CloudJournal.h"
#include "core/journal/RecordKeys.h"
#include "platform/time/Clock.h"

namespace sorrelby {

bool CloudSync::quitPass(std::function<void(std::optional<JournalReport>)> done) {
  if (quit_ || phase_ != Phase::on || massDeletion_ || sentCount_ >= changeCount_) return false;
  changeTimer_.cancel();
  setLastReason(Reason::quit);

  auto race = std::make_shared<QuitRace>();
  race->done = std::move(done);
  race->owner = ownerKey();
  const auto& limits = api_.info.limits;
  race->pass = std::make_shared<const JournalPass>(std::make_shared<CloudJournal>(signedInClient()),
                                                   store_.deviceId(), timing_.journal,
                                                   JournalLimits{limits.maxBatchBytes, limits.maxSnapshotBytes}, 1);
  race->state = callbacks_.currentState();
  race->stamp = stamp();
  quit_ = race;

  std::weak_ptr<int> alive = alive_;
  race->timer = clock_.after(static_cast<double>(timing_.quitWaitSeconds), [this, alive, race] {
    if (!alive.lock()) return;
    race->timerFired = true;
    // The pass, or the run before it, is stopped; the answer comes when its worker ends.
    if (race->worker) race->worker->request_stop();
    if (running_ && running_->worker.stop_possible()) running_->worker.request_stop();
  });

  if (running_) {
    // Two passes must never share the journal memory: the run gives way.
    running_->abandoned = true;
    if (running_->worker.stop_possible()) running_->worker.request_stop();
  } else {
    startQuitWorker();
  }
  return true;
}

void CloudSync::startQuitWorker() {
  const auto race = quit_;
  if (!race || race->worker) return;
  if (race->timerFired) return finishQuit(std::nullopt);
  BookDatabase* database = &store_.database();
  race->worker = onWorker<std::optional<JournalReport>>(
      [database, pass = race->pass, state = race->state, at = race->stamp,
       owner = race->owner](std::stop_token stop) -> std::optional<JournalReport> {
        const BookDatabase::Memory memory = database->readMemory();
        if (memory.owner != owner) return std::nullopt;  // never adopted at quit
        return pass->run(state, memory.journal, at, memory.sendMassDeletion, stop);
      },
      [this, race](Outcome<std::optional<JournalReport>> outcome) {
        if (race->timerFired || outcome.error) return finishQuit(std::nullopt);
        finishQuit(std::move(*outcome.value));
      });
}

void CloudSync::finishQuit(std::optional<JournalReport> report) {
  const auto race = quit_;
  if (!race || !race->done) return;
  race->timer.cancel();
  auto done = std::exchange(race->done, nullptr);
  done(std::move(report));
}

bool CloudSync::applyQuitReport(const std::optional<JournalReport>& report) {
  if (!report || report->massDeletion) return false;
  callbacks_.receive(report->state);
  const GlobalState merged = callbacks_.currentState();
  const BookDatabase::Memory memory{report->memory, false, ownerKey()};
  // The program is quitting: the book is written now, and waited for.
  if (store_.database().saveJournal(merged, memory)) return false;
  journalState_ = JournalState{report->memory.epoch, report->memory.cursor, report->memory.base,
                               lineCount(report->memory.account), false};
  recordSuccess();
  return true;
}

}  // namespace sorrelby
