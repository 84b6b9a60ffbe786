#include "tests/server/StorageKinds.h"

#include "server/MemoryStorage.h"
#include "server/SqliteStorage.h"
#ifdef SORRELBY_SERVER_POSTGRES
#include <map>

#include "server/PostgresStorage.h"
#include "tests/support/PrivatePostgres.h"
#endif

namespace sorrelby::server::testing {

std::vector<StorageKind> storageKinds() {
  std::vector<StorageKind> kinds;
  kinds.push_back(StorageKind{"Memory", [](const std::filesystem::path&) -> std::unique_ptr<Storage> {
                                return std::make_unique<MemoryStorage>();
                              }});
  kinds.push_back(StorageKind{"Sqlite", [](const std::filesystem::path& folder) -> std::unique_ptr<Storage> {
                                return std::make_unique<SqliteStorage>(folder / SqliteStorage::fileName);
                              }});
#ifdef SORRELBY_SERVER_POSTGRES
  // One database per folder: a second opening of a folder reopens its database.
  kinds.push_back(StorageKind{
      "Postgres",
      [](const std::filesystem::path& folder) -> std::unique_ptr<Storage> {
        static std::map<std::filesystem::path, std::string> databases;
        auto& connection = databases[folder];
        if (connection.empty()) connection = sorrelby::testing::PrivatePostgres::shared().newDatabase();
        return std::make_unique<PostgresStorage>(connection, 4);
      },
      [] { return sorrelby::testing::PrivatePostgres::shared().unavailable(); }});
#else
  kinds.push_back(StorageKind{"Postgres", nullptr, [] { return std::string("built without libpq"); }});
#endif
  return kinds;
}

}  // namespace sorrelby::server::testing
