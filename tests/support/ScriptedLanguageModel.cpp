#include "tests/support/ScriptedLanguageModel.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <variant>

namespace sorrelby {

struct ScriptedLanguageModel::Shared {
  mutable std::mutex mutex;
  mutable std::condition_variable_any changed;
  LanguageModelAvailability availability = LanguageModelAvailability::available();
  std::deque<std::variant<std::string, LanguageModelError>> script;
  bool held = false;
  std::vector<SessionRecord> sessions;
  std::vector<Request> requests;
  std::map<std::size_t, std::function<void()>> observers;
  std::size_t nextObserver = 0;
};

class ScriptedLanguageModel::Session final : public LanguageModelSession {
 public:
  Session(std::shared_ptr<Shared> shared, std::size_t index) : shared_(std::move(shared)), index_(index) {}

  void prewarm() override;
  std::string respond(const std::string& prompt, const GenerationSchema& schema, const GenerationOptions& options,
                      std::stop_token stop) override;

 private:
  std::shared_ptr<Shared> shared_;
  std::size_t index_;
};

void ScriptedLanguageModel::Session::prewarm() {
  std::lock_guard lock(shared_->mutex);
  ++shared_->sessions[index_].prewarms;
}

std::string ScriptedLanguageModel::Session::respond(const std::string& prompt, const GenerationSchema& schema,
                                     const GenerationOptions& options, std::stop_token stop) {
  std::unique_lock lock(shared_->mutex);
  shared_->requests.push_back({index_, prompt, schema, options});
  shared_->changed.notify_all();
  if (!shared_->changed.wait(lock, stop, [&] { return !shared_->held; })) {
    throw LanguageModelError(LanguageModelError::Code::cancelled, "the request was stopped");
  }
  if (shared_->script.empty()) {
    throw LanguageModelError(LanguageModelError::Code::generationFailed, "no scripted answer is left");
  }
  auto next = std::move(shared_->script.front());
  shared_->script.pop_front();
  if (auto* error = std::get_if<LanguageModelError>(&next)) throw *error;
  return std::get<std::string>(std::move(next));
}

ScriptedLanguageModel::ScriptedLanguageModel() : shared_(std::make_shared<Shared>()) {}

ScriptedLanguageModel::~ScriptedLanguageModel() = default;

void ScriptedLanguageModel::setAvailability(LanguageModelAvailability availability) {
  std::vector<std::function<void()>> observers;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->availability == availability) return;
    shared_->availability = availability;
    for (const auto& [id, observer] : shared_->observers) observers.push_back(observer);
  }
  for (const auto& observer : observers) observer();
}

Cancellable ScriptedLanguageModel::observeAvailability(std::function<void()> changed) {
  std::lock_guard lock(shared_->mutex);
  const std::size_t id = shared_->nextObserver++;
  shared_->observers.emplace(id, std::move(changed));
  return Cancellable([weak = std::weak_ptr<Shared>(shared_), id] {
    if (auto shared = weak.lock()) {
      std::lock_guard guard(shared->mutex);
      shared->observers.erase(id);
    }
  });
}

void ScriptedLanguageModel::queueAnswer(std::string json) {
  std::lock_guard lock(shared_->mutex);
  shared_->script.emplace_back(std::move(json));
}

void ScriptedLanguageModel::queueError(LanguageModelError error) {
  std::lock_guard lock(shared_->mutex);
  shared_->script.emplace_back(std::move(error));
}

void ScriptedLanguageModel::hold() {
  std::lock_guard lock(shared_->mutex);
  shared_->held = true;
}

void ScriptedLanguageModel::release() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->held = false;
  }
  shared_->changed.notify_all();
}

bool ScriptedLanguageModel::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, limit, [&] { return shared_->requests.size() >= count; });
}

std::vector<ScriptedLanguageModel::SessionRecord> ScriptedLanguageModel::sessions() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->sessions;
}

std::vector<ScriptedLanguageModel::Request> ScriptedLanguageModel::requests() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->requests;
}

LanguageModelAvailability ScriptedLanguageModel::availability() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->availability;
}

std::unique_ptr<LanguageModelSession> ScriptedLanguageModel::makeSession(const std::string& instructions) {
  std::lock_guard lock(shared_->mutex);
  shared_->sessions.push_back({instructions, 0});
  return std::make_unique<Session>(shared_, shared_->sessions.size() - 1);
}

}  // namespace sorrelby
