#include "tests/support/MemoryJournal.h"

namespace sorrelby::testing {

MemoryJournal::MemoryJournal(FakeJournal& journal, std::string deviceId, CalendarDate day)
    : storage_(journal, std::move(deviceId), day) {}

std::vector<MemoryJournal::Kind> MemoryJournal::kinds() const {
  std::vector<Kind> kinds;
  for (const Call& call : calls_) kinds.push_back(call.kind);
  return kinds;
}

void MemoryJournal::failCall(Kind kind, int nth, CloudError error) {
  int seen = 0;
  for (const Call& call : calls_) seen += call.kind == kind ? 1 : 0;
  failures_[kind].emplace_back(nth, std::move(error));
  // Counted from now: remember how many calls of the kind came before.
  failures_[kind].back().first += seen;
}

void MemoryJournal::begin(Kind kind, std::int64_t number) const {
  calls_.push_back(Call{kind, number});
  int seen = 0;
  for (const Call& call : calls_) seen += call.kind == kind ? 1 : 0;
  auto& scripted = failures_[kind];
  for (auto it = scripted.begin(); it != scripted.end(); ++it) {
    if (it->first == seen) {
      const CloudError error = it->second;
      scripted.erase(it);
      throw error;
    }
  }
}

JournalListing MemoryJournal::read(std::int64_t after, std::stop_token stop) const {
  begin(Kind::read, after);
  JournalListing listing = storage_.read(after, stop);
  if (edit_) edit_(after, listing);
  return listing;
}

std::int64_t MemoryJournal::append(const std::string& batch, std::stop_token stop) const {
  begin(Kind::append, static_cast<std::int64_t>(batch.size()));
  return storage_.append(batch, stop);
}

std::optional<JournalSnapshot> MemoryJournal::snapshot(std::stop_token stop) const {
  begin(Kind::snapshot, 0);
  return storage_.snapshot(stop);
}

void MemoryJournal::putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped,
                                const std::string& data, std::stop_token stop) const {
  begin(Kind::putSnapshot, seq);
  storage_.putSnapshot(seq, epoch, skipped, data, stop);
}

}  // namespace sorrelby::testing
