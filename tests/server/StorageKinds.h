#pragma once
// The storages every storage test runs against, each made fresh in a folder of
// its own: in memory, SQLite, and PostgreSQL where it is installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/Storage.h"

namespace sorrelby::server::testing {

struct StorageKind {
  std::string name;
  // A new, empty storage; a second call with the same folder reopens the first.
  std::function<std::unique_ptr<Storage>(const std::filesystem::path& folder)> open;
  // Why this kind cannot run here; empty when it can.
  std::function<std::string()> unavailable = [] { return std::string(); };
};

std::vector<StorageKind> storageKinds();

// The name of a storage's instance of a test.
struct KindName {
  std::string operator()(const ::testing::TestParamInfo<StorageKind>& kind) const { return kind.param.name; }
};

}  // namespace sorrelby::server::testing
