#include "Sorrelby/detail/DayBlocks.h"

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

std::vector<DayBlock> dayBlocks(AppModel& model, CalendarDate day) {
  const std::int64_t length = model.calendar().slotRules().durationMinutes;
  std::vector<DayBlock> blocks;
  for (const AppModel::GridEvent& event : model.gridEvents(day)) {
    blocks.push_back(DayBlock{event.id, event.title, event.start, event.end, DayBlock::Kind::agenda, std::nullopt, {}});
  }
  // Copied: bookedEvent below may rebuild the derived cache the slots live in.
  const std::vector<AppModel::Slot> timed = model.daySlots(day);
  for (const AppModel::Slot& slot : timed) {
    if (slot.isWholeDay) continue;
    const Tracker& tracker = slot.entry.tracker;
    DayBlock block{slot.id(), tracker.title, slot.start, WallTime{slot.start.minutes + length},
                   DayBlock::Kind::appointment, tracker.id, tracker.category};
    if (const auto event = model.bookedEvent(tracker.id, day)) {
      block.start = event->start;
      block.end = event->end;
    }
    blocks.push_back(std::move(block));
  }
  const std::vector<AppModel::DoneSlot> done = model.doneSlots(day);
  for (const AppModel::DoneSlot& slot : done) {
    if (!slot.start) continue;
    blocks.push_back(DayBlock{slot.id(), slot.title, *slot.start, WallTime{slot.start->minutes + length},
                              DayBlock::Kind::done, slot.trackerId, slot.category});
  }
  return blocks;
}

}  // namespace sorrelby
