#include "tests/server/StorageKinds.h"

#include "server/MemoryStorage.h"
#include "server/SqliteStorage.h"

namespace sorrelby::server::testing {

std::vector<StorageKind> storageKinds() {
  std::vector<StorageKind> kinds;
  kinds.push_back(StorageKind{"Memory", [](const std::filesystem::path&) -> std::unique_ptr<Storage> {
                                return std::make_unique<MemoryStorage>();
                              }});
  kinds.push_back(StorageKind{"Sqlite", [](const std::filesystem::path& folder) -> std::unique_ptr<Storage> {
                                return std::make_unique<SqliteStorage>(folder / SqliteStorage::fileName);
                              }});
  return kinds;
}

}  // namespace sorrelby::server::testing
