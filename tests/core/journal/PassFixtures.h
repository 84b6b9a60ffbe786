#pragma once
// Devices of one account syncing through a fake journal, for the tests of the
// journal pass.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <variant>

#include "core/journal/JournalBatch.h"
#include "core/journal/JournalPass.h"
#include "core/merge/StateEdits.h"
#include "tests/core/journal/StateFixtures.h"
#include "tests/support/MemoryJournal.h"

namespace sorrelby::fixtures {

inline const std::string now = "2026-03-02T09:00:00.000Z";

// Thresholds out of reach: no mass deletion is held and no snapshot is due,
// unless a test says otherwise.
inline JournalSettings quietSettings() { return JournalSettings{1'000'000, 1.0, std::int64_t{1} << 40, 1e9}; }
inline JournalLimits roomyLimits() { return JournalLimits{std::int64_t{1} << 20, std::int64_t{8} << 20}; }

// One device: its book, its stored memory, and the pass it runs over its own
// view of the shared journal. A failed pass leaves book and memory as they were.
struct Device {
  Device(testing::FakeJournal& journal, std::string id, JournalSettings settings = quietSettings(),
         JournalLimits limits = roomyLimits())
      : storage(std::make_shared<testing::MemoryJournal>(journal, id)),
        pass(storage, std::move(id), settings, limits, 1) {}
  // Over another storage; `storage` stays empty.
  Device(std::shared_ptr<const JournalStorage> other, std::string id, JournalSettings settings, JournalLimits limits)
      : pass(std::move(other), std::move(id), settings, limits, 1) {}

  const std::string& id() const { return pass.deviceId(); }

  JournalReport sync(bool sendMassDeletion = false) {
    JournalReport report = pass.run(state, memory, now, sendMassDeletion);
    state = report.state;
    memory = report.memory;
    return report;
  }

  void setContact(const std::string& contactId, const std::string& name, const std::string& at) {
    Contact contact;
    contact.id = contactId;
    contact.firstName = name;
    sorrelby::setContact(state, contact, at, id());
  }
  void removeContact(const std::string& contactId, const std::string& at) {
    sorrelby::removeContact(state, contactId, at, id());
  }

  // The test storage with its call log, when the device runs over one.
  std::shared_ptr<testing::MemoryJournal> storage;
  JournalPass pass;
  GlobalState state;
  JournalMemory memory;
};

// The ids of the contacts of a state.
inline std::set<std::string> contactIds(const GlobalState& state) {
  std::set<std::string> ids;
  for (const auto& row : state.contacts) ids.insert(row.first);
  return ids;
}

// A state of contacts written by `by` at `at`.
inline GlobalState contacts(const std::set<std::string>& ids, const std::string& at = t1,
                            const std::string& by = "mac-b") {
  GlobalState state;
  for (const std::string& id : ids) state.contacts.set(id, contact(id, "Name of " + id, at, by));
  return state;
}

// The state a batch carries; fails the test when it does not read.
inline GlobalState unpacked(const std::string& bytes) {
  const JournalBatch::Unpacked read = JournalBatch::unpack(bytes, 1);
  if (const auto* contents = std::get_if<JournalBatch::Contents>(&read)) return contents->state;
  ADD_FAILURE() << "a batch that does not read";
  return {};
}

}  // namespace sorrelby::fixtures
