// The cached derived agenda record (ListingBuild.h) and its lookups. It is made again
// (reading again only the occurrences of the things whose records changed) when the
// state revision, the links revision, today or the passing revision changed: the last one because a passed appointment changes the listing's display
// (done markers, masked events), which the slots, done slots and hidden events
// must follow at once.

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/KeptWork.h"
#include "Sorrelby/model/ListingBuild.h"

namespace sorrelby {

const AppModel::Derived& AppModel::derived() {
  const CalendarDate day = listingDay();
  // Read first: a rebuild of the listing may be what moves the key.
  const Listing& current = listing();
  if (derivedCache_ && derivedCache_->revision == stateRevision_ && derivedCache_->linksRevision == linksRevision_ &&
      derivedCache_->today == day && derivedCache_->passingRevision == passingRevision_) {
    return *derivedCache_;
  }
  Derived built = kept_->derived.update(state_, current, bookingLinks_, copyLinks_, slotRules(), day);
  built.revision = stateRevision_;
  built.linksRevision = linksRevision_;
  built.passingRevision = passingRevision_;
  derivedCache_ = std::move(built);
  return *derivedCache_;
}

const std::vector<AppModel::Slot>& AppModel::daySlots(CalendarDate day) {
  static const std::vector<Slot> none;
  const Derived& record = derived();
  const auto found = record.slotsByDay.find(day);
  return found == record.slotsByDay.end() ? none : found->second;
}

const std::vector<AppModel::DoneSlot>& AppModel::doneSlots(CalendarDate day) {
  static const std::vector<DoneSlot> none;
  const Derived& record = derived();
  const auto found = record.doneByDay.find(day);
  return found == record.doneByDay.end() ? none : found->second;
}

std::optional<AppModel::DoneSlot> AppModel::doneSlot(const std::optional<std::string>& occurrenceId) {
  if (!occurrenceId) return std::nullopt;
  const Derived& record = derived();
  const auto found = record.doneById.find(*occurrenceId);
  if (found == record.doneById.end()) return std::nullopt;
  return found->second;
}

std::optional<AppModel::DoneSlot> AppModel::lastDoneSlot(const std::string& trackerId) {
  const DoneSlot* latest = nullptr;
  for (const auto& [occurrenceId, slot] : derived().doneById) {
    if (slot.trackerId == trackerId && (!latest || slot.day > latest->day)) latest = &slot;
  }
  if (!latest) return std::nullopt;
  return *latest;
}

}  // namespace sorrelby
