#pragma once
// The read of the book at the start, on a thread of its own, so that the main window
// is drawn meanwhile. The store is used by nothing else until the read is over: the
// model that uses it is made from the result. The result comes back on the main
// thread, through its event loop; the load waits for the read when it goes first.

#include <QObject>

#include <functional>
#include <optional>
#include <thread>
#include <variant>

#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/StateStore.h"

namespace sorrelby {

class BookLoad final : public QObject {
  Q_OBJECT

 public:
  // The stored state (none for an empty book), or why the book cannot be read now.
  using Result = std::variant<std::optional<GlobalState>, BookDatabase::Failure>;

  BookLoad() = default;
  ~BookLoad() override;
  BookLoad(const BookLoad&) = delete;
  BookLoad& operator=(const BookLoad&) = delete;

  // Reads `store` (which outlives the load) and calls `done` with the result on
  // this object's thread. Once.
  void start(StateStore& store, std::function<void(Result)> done);

 private:
  void deliver();

  std::thread thread_;
  std::function<void(Result)> done_;
  // Written by the reading thread before it posts `deliver`.
  std::optional<Result> result_;
};

}  // namespace sorrelby
