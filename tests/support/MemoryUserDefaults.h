#pragma once
// User defaults held in memory, for tests of the model and the services: the same
// launch arguments and typed reads as the real ones, and a look at what was written.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

class MemoryUserDefaults final : public UserDefaults {
 public:
  explicit MemoryUserDefaults(const std::vector<std::string>& launchArguments = {},
                              std::vector<std::string> languages = {});

  std::optional<DefaultsValue> persistentValue(const std::string& key) const override;
  bool set(const std::string& key, DefaultsValue value) override;
  bool remove(const std::string& key) override;

  const std::map<std::string, DefaultsValue>& stored() const noexcept { return stored_; }
  // Calls of set and remove so far (a write of the value already stored counts).
  std::size_t writes() const noexcept { return writes_; }

 private:
  std::map<std::string, DefaultsValue> stored_;
  std::size_t writes_ = 0;
};

}  // namespace sorrelby
