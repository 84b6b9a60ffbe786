#pragma once
// The storages every storage test runs against, each made fresh in a folder of
// its own: in memory, SQLite, and PostgreSQL where it is installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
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

  // Its name, where gtest lists a test's parameter: the default would print its bytes,
  // heap addresses among them, into the test's listed name.
  friend void PrintTo(const StorageKind& kind, std::ostream* out) { *out << kind.name; }
};

std::vector<StorageKind> storageKinds();

// The name of a storage's instance of a test.
struct KindName {
  std::string operator()(const ::testing::TestParamInfo<StorageKind>& kind) const { return kind.param.name; }
};

}  // namespace sorrelby::server::testing
