#pragma once
// The observers of a clock's events, for the clocks to share: added in order, told in
// that order, removed by cancelling their handle (also from inside an observer).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/time/Clock.h"

namespace sorrelby {

class ClockObservers {
 public:
  Cancellable add(Clock::Event event, std::function<void()> observer) {
    const std::uint64_t id = entries_->nextId++;
    entries_->observers.emplace(id, std::make_pair(event, std::move(observer)));
    return Cancellable([weak = std::weak_ptr<Entries>(entries_), id] {
      if (auto entries = weak.lock()) entries->observers.erase(id);
    });
  }

  // Calls each observer of `event` that is still there when its turn comes, then
  // `afterEach` (when given).
  void notify(Clock::Event event, const std::function<void()>& afterEach = nullptr) const {
    const auto entries = entries_;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, observer] : entries->observers) {
      if (observer.first == event) ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
      const auto found = entries->observers.find(id);
      if (found == entries->observers.end()) continue;
      auto observer = found->second.second;  // a copy: the observer may remove itself
      observer();
      if (afterEach) afterEach();
    }
  }

 private:
  struct Entries {
    std::map<std::uint64_t, std::pair<Clock::Event, std::function<void()>>> observers;
    std::uint64_t nextId = 1;
  };
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

}  // namespace sorrelby
