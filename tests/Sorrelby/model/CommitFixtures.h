#pragma once
// A started model with the window's undo stack attached, the shipped English texts
// as the main bundle, the program active, and small record builders.

#include <optional>
#include <stdexcept>
#include <string>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/UndoStack.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/merge/StateEdits.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {

class CommitWorld {
 public:
  explicit CommitWorld(bool attachStack = true) : model(world.start()) {
    ResourceBundle::setMain(shippedResources(), "en");
    world.activity.setActive(true);
    if (attachStack) model.attachUndoStack(&stack);
  }
  ~CommitWorld() { ResourceBundle::setMain(nullptr); }
  CommitWorld(const CommitWorld&) = delete;
  CommitWorld& operator=(const CommitWorld&) = delete;

  // The stored text of a synced setting; none when absent.
  std::optional<std::string> setting(const std::string& key) const {
    const Stamped<std::string>* record = model.state().settings.lookup(key);
    return record ? std::optional(record->value) : std::nullopt;
  }
  std::string stampOf(const std::string& key) const { return model.state().settings.lookup(key)->updatedAt; }
  bool tombstoned(const std::string& key) const { return model.state().tombstones.contains(key); }
  const std::string& device() { return world.store().deviceId(); }
  std::int64_t changes() { return world.services().cloud().changeCount(); }

  // An undoable edit setting `key` (none removes it).
  void edit(const std::string& key, std::optional<std::string> value) {
    model.editStateWithUndo([&] { model.saveSetting(key, value); });
  }

  ModelWorld world;
  UndoStack stack;
  AppModel& model;
};

// The record a lookup found; a missing one fails the test (with an exception).
template <class T>
const T& found(const T* record) {
  if (record == nullptr) throw std::runtime_error("no record");
  return *record;
}

inline Tracker thing(std::string id, std::string title, Schedule schedule = Schedule::interval(DateDuration{})) {
  Tracker tracker{.id = std::move(id), .title = std::move(title), .category = "health"};
  tracker.rule.schedule = std::move(schedule);
  return tracker;
}

}  // namespace sorrelby
