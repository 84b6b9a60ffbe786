#include "Sorrelby/program/BookLoad.h"

#include <malloc.h>

#include <exception>
#include <utility>

#include "Sorrelby/program/StartTimeline.h"

namespace sorrelby {
namespace {

void giveBackFreedPages() {
#if defined(__GLIBC__)
  // The read's texts and trees, freed on the threads that decoded the book, leave
  // whole pages free in those threads' heaps, which the window's thread never
  // reuses: they go back to the system before the screens are built, a few
  // mebibytes off the program's peak for some milliseconds.
  malloc_trim(0);
#endif
}

}  // namespace

BookLoad::~BookLoad() {
  if (thread_.joinable()) thread_.join();
}

BookLoad::Result BookLoad::read(StateStore& store, const std::function<ListingMoment()>& moment) {
  StartTimeline::mark(StartTimeline::Moment::readStarted);
  std::optional<GlobalState> stored;
  try {
    stored = store.load();
  } catch (const BookDatabase::Failure& unreadable) {
    return unreadable;
  }
  StartTimeline::mark(StartTimeline::Moment::bookRead);
  Read read;
  if (!stored) return read;
  try {
    read.prepared = std::make_unique<PreparedListing>(prepareListing(*stored, moment()));
    StartTimeline::mark(StartTimeline::Moment::listingWorkedOut);
  } catch (const std::exception&) {
    // The model works the listing out itself, and names what failed.
    read.stored = std::move(stored);
  }
  giveBackFreedPages();
  return read;
}

void BookLoad::start(StateStore& store, std::function<ListingMoment()> moment, std::function<void(Result)> done) {
  if (thread_.joinable()) return;
  done_ = std::move(done);
  thread_ = std::thread([this, &store, moment = std::move(moment)] {
    result_.emplace(read(store, moment));
    // Dropped when the load goes before the event loop runs it.
    QMetaObject::invokeMethod(this, &BookLoad::deliver, Qt::QueuedConnection);
  });
}

void BookLoad::deliver() {
  if (thread_.joinable()) thread_.join();
  if (!result_ || !done_) return;
  StartTimeline::mark(StartTimeline::Moment::readDelivered);
  Result result = std::move(*result_);
  result_.reset();
  done_(std::move(result));
}

}  // namespace sorrelby
