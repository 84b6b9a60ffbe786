#include "Sorrelby/program/BookLoad.h"

#include <utility>

namespace sorrelby {

BookLoad::~BookLoad() {
  if (thread_.joinable()) thread_.join();
}

void BookLoad::start(StateStore& store, std::function<void(Result)> done) {
  if (thread_.joinable()) return;
  done_ = std::move(done);
  thread_ = std::thread([this, &store] {
    try {
      result_.emplace(store.load());
    } catch (const BookDatabase::Failure& unreadable) {
      result_.emplace(unreadable);
    }
    // Dropped when the load goes before the event loop runs it.
    QMetaObject::invokeMethod(this, &BookLoad::deliver, Qt::QueuedConnection);
  });
}

void BookLoad::deliver() {
  if (thread_.joinable()) thread_.join();
  if (!result_ || !done_) return;
  Result result = std::move(*result_);
  result_.reset();
  done_(std::move(result));
}

}  // namespace sorrelby
