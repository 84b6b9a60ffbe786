#include "tests/support/FakeUpdateBackend.h"

namespace sorrelby {

FakeUpdateBackend::FakeUpdateBackend(Values values) : values_(values) {}

Cancellable FakeUpdateBackend::observeCanCheckForUpdates(std::function<void(bool)> observer) {
  observer(values_.canCheck);
  const std::size_t id = nextObserver_++;
  observers_->emplace(id, std::move(observer));
  return Cancellable([weak = std::weak_ptr<Observers>(observers_), id] {
    if (auto observers = weak.lock()) observers->erase(id);
  });
}

void FakeUpdateBackend::setAutomaticallyChecks(bool value) {
  values_.automaticallyChecks = value;
  log_.push_back(std::string("automaticallyChecks=") + (value ? "true" : "false"));
}

void FakeUpdateBackend::setAutomaticallyDownloads(bool value) {
  values_.automaticallyDownloads = value;
  log_.push_back(std::string("automaticallyDownloads=") + (value ? "true" : "false"));
}

void FakeUpdateBackend::checkForUpdates() { log_.emplace_back("checkForUpdates"); }

void FakeUpdateBackend::setCanCheck(bool value) {
  values_.canCheck = value;
  for (const auto& [id, observer] : *observers_) pending_.emplace_back(observer, value);
}

std::size_t FakeUpdateBackend::deliver() {
  auto delivering = std::exchange(pending_, {});
  for (const auto& [observer, value] : delivering) observer(value);
  return delivering.size();
}

}  // namespace sorrelby
