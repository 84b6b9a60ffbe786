#include "tests/support/MemoryUserDefaults.h"

namespace sorrelby {

MemoryUserDefaults::MemoryUserDefaults(const std::vector<std::string>& launchArguments,
                                       std::vector<std::string> languages)
    : UserDefaults(launchArguments, std::move(languages)) {}

std::optional<DefaultsValue> MemoryUserDefaults::persistentValue(const std::string& key) const {
  const auto found = stored_.find(key);
  if (found == stored_.end()) return std::nullopt;
  return found->second;
}

bool MemoryUserDefaults::set(const std::string& key, DefaultsValue value) {
  ++writes_;
  stored_.insert_or_assign(key, std::move(value));
  return true;
}

bool MemoryUserDefaults::remove(const std::string& key) {
  ++writes_;
  stored_.erase(key);
  return true;
}

}  // namespace sorrelby
