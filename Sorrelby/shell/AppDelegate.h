#pragma once
// The orderly end of a run. Asked whether the program may end (closing the main
// window, Ctrl+Q, SIGTERM, SIGINT, SIGHUP all ask the same), it writes the whole
// state to the book first and stamps the moment of that save with the corrected
// clock, then lets the sync driver push the last unsent changes. It answers now
// (the run ends at once) or later (the windows are hidden and the event loop runs
// until the last pass is over: its report is applied, then the run ends).
//
// A failed book write takes no stamp and refuses the quit: `saveFailed` turns true
// and the user answers with another request (try again) or quitAnyway, which still
// runs the last pass (it may carry the unsaved state to the backup) and then ends
// with status 1. Without a model (the launch never gave one, or it is gone) the run
// ends at once and nothing is written. The end is told once, through `exit`. Main
// thread only; the last pass may finish on any thread.

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>

#include "core/journal/JournalReport.h"

namespace sorrelby {

class AppModel;
class CloudSync;

class AppDelegate final : public QObject {
  Q_OBJECT

 public:
  enum class TerminateReply { now, later, cancel };

  // Called once, on whatever thread the pass finished, with its report or none.
  using PassDone = std::function<void(std::optional<JournalReport>)>;
  // The sync driver's last pass and the application of its report.
  struct LastPass {
    // True when a pass started; `done` is then called exactly once.
    std::function<bool(AppModel&, PassDone done)> start;
    // On the main thread, before the run ends.
    std::function<void(AppModel&, const std::optional<JournalReport>&)> apply;
  };
  // The driver's own: its last push before quitting, and the application of its report.
  // The driver outlives the pass.
  static LastPass driverPass(CloudSync& cloud);

  struct Options {
    // None: the run ends without a last pass.
    LastPass lastPass;
    // Ends the process's event loop with this status; told once.
    std::function<void(int)> exit;
    // Hides the windows while the last pass runs.
    std::function<void()> hideWindows;
  };

  explicit AppDelegate(Options options, QObject* parent = nullptr);

  // The run's model, held weakly; none until the launch gives it.
  void setModel(AppModel* model) { model_ = model; }
  AppModel* model() const { return model_.data(); }

  // The question of the end of a run. While waiting, or once ended, it changes
  // nothing and answers later or now.
  TerminateReply applicationShouldTerminate();
  // After a refused quit: the run ends without the last changes (status 1), once the
  // last pass has run.
  void quitAnyway();

  // The last quit was refused: the book could not be written.
  bool saveFailed() const noexcept { return saveFailed_; }
  // The last pass runs; the run ends when it is over.
  bool isWaiting() const noexcept { return waiting_; }
  bool hasEnded() const noexcept { return ended_; }

 signals:
  void saveFailedChanged();

 private:
  // Starts the last pass: now when none started (the run then ends with `status`).
  TerminateReply runLastPass(AppModel& model, int status);
  void passDone(const std::optional<JournalReport>& report, int status);
  void end(int status);
  void setSaveFailed(bool failed);

  Options options_;
  QPointer<AppModel> model_;
  bool saveFailed_ = false;
  bool waiting_ = false;
  bool ended_ = false;
};

}  // namespace sorrelby
