#pragma once
// The read of the book at the start, on a thread of its own, so that the main window
// is drawn meanwhile; the same thread then works out the listing of what it read
// (prepareListing), which the model takes whole. The store is used by nothing
// else until the read is over: the model that uses it is made from the result. The
// result comes back on the main thread, through its event loop; the load waits for
// the read when it goes first.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

#include "Sorrelby/model/ListingBuild.h"
#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/StateStore.h"

namespace sorrelby {

class BookLoad final : public QObject {
  Q_OBJECT

 public:
  // What the book holds: none for an empty book, else the stored state with its
  // listing worked out, or, when that failed, the stored state alone.
  struct Read {
    std::unique_ptr<PreparedListing> prepared;
    std::optional<GlobalState> stored;
  };
  // What the book holds, or why it cannot be read now.
  using Result = std::variant<Read, BookDatabase::Failure>;

  BookLoad() = default;
  ~BookLoad() override;
  BookLoad(const BookLoad&) = delete;
  BookLoad& operator=(const BookLoad&) = delete;

  // Reads `store` (which outlives the load), works out the listing at the moment
  // `moment` gives once the read is over (called on the reading thread), and calls
  // `done` with the result on this object's thread. Once.
  void start(StateStore& store, std::function<ListingMoment()> moment, std::function<void(Result)> done);

  // The same read and listing, on the calling thread.
  static Result read(StateStore& store, const std::function<ListingMoment()>& moment);

 private:
  void deliver();

  std::thread thread_;
  std::function<void(Result)> done_;
  // Written by the reading thread before it posts `deliver`.
  std::optional<Result> result_;
};

}  // namespace sorrelby
