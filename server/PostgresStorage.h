#pragma once
// The storage in PostgreSQL (libpq), for many accounts and for several server
// processes over one database. Each transaction takes a transaction-scoped
// advisory lock on every key it reads or writes (an account, a code, a counter
// of attempts), so two requests on one account, in one process or in two, run
// one after the other and never lose an update; a deadlock or a serialization
// failure between them runs the transaction again. A session and its account
// are read without the lock and checked again when the lock is first needed
// (by a journal append, in its own statement), the transaction running again
// when they changed meanwhile: a journal append holds its account's lock from
// its batch's number to its commit alone, so that a batch numbered higher is
// always committed later. A reading transaction takes
// no locks: it reads one snapshot of what was committed when it began. Told what
// it reads after its session (Transaction::ReadAhead), it reads all of it, and
// begins and ends, in the session's one round trip; a read it was not told of
// then runs the whole transaction again, reading as it goes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Storage.h"

namespace sorrelby::server {

class PostgresStorage : public Storage {
 public:
  // Connects (a libpq connection string) and makes the tables when missing;
  // throws StorageError when it cannot. At most `connections` at once: more
  // than eight per process gained no request per second, and made PostgreSQL
  // spend more processor time on each (its backends waiting on one another's
  // account locks and taking turns on the cores), the more so with two processes.
  explicit PostgresStorage(std::string connection, int connections = 8);
  ~PostgresStorage() override;
  PostgresStorage(const PostgresStorage&) = delete;
  PostgresStorage& operator=(const PostgresStorage&) = delete;

  void transact(const std::function<void(Transaction&)>& work) override;
  void read(const std::function<void(Transaction&)>& work) override;

 private:
  struct Connection;
  std::unique_ptr<Connection> acquire();
  void giveBack(std::unique_ptr<Connection> connection);

  // A transaction waiting for a connection: given one back, or leave to open one.
  struct Waiter {
    std::condition_variable turn;
    std::unique_ptr<Connection> given;
    bool mayOpen = false;
  };
  std::unique_ptr<Connection> open();

  // The bytes of batches this process wrote or read lately, by their rows' ids,
  // so that a listing reads from PostgreSQL only the bytes it lacks.
  class BatchCache;
  std::unique_ptr<BatchCache> batchCache_;

  std::string connectionText_;
  int most_;
  int open_ = 0;
  std::mutex mutex_;
  // Served in the order they came, each woken alone when its turn comes.
  std::deque<Waiter*> waiting_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace sorrelby::server
