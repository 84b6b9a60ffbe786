// The week grid's timed blocks of a day, and the request for calendar access.

#include <algorithm>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"

namespace sorrelby {

namespace {

constexpr std::int64_t dayEnd = 24 * 60;

// A length of the slot rules from a start, cut at midnight.
WallTime endAfter(WallTime start, std::int64_t minutes) {
  return WallTime{std::clamp(start.minutes + std::max<std::int64_t>(minutes, 0), start.minutes, std::max(start.minutes, dayEnd))};
}

}  // namespace

std::vector<WeekGrid::Block> AppModel::weekBlocks(CalendarDate day) {
  // The derived record first: it tells which events stand for things, and so are not
  // drawn as events of their own.
  derived();
  std::vector<WeekGrid::Block> blocks;
  for (GridEvent& event : gridEvents(day)) {
    WeekGrid::Block block;
    block.id = std::move(event.id);
    block.title = std::move(event.title);
    block.start = event.start;
    block.end = WallTime{std::max(event.end.minutes, event.start.minutes)};
    block.kind = WeekGrid::Block::Agenda{};
    block.color = event.color;
    block.source = std::move(event.source);
    blocks.push_back(std::move(block));
  }

  const std::int64_t duration = slotRules().durationMinutes;
  // Copied: bookedEvent reads the same cache.
  const std::vector<Slot> timedSlots = daySlots(day);
  for (const Slot& slot : timedSlots) {
    if (slot.isWholeDay) continue;
    WeekGrid::Block block;
    block.id = slot.id();
    block.title = slot.entry.tracker.title;
    block.kind = WeekGrid::Block::Appointment{slot.entry.tracker.id, slot.entry.tracker.category};
    block.once = slot.entry.tracker.rule.happensOnce();
    if (auto booked = bookedEvent(slot.entry.tracker.id, day)) {
      block.start = booked->start;
      block.end = WallTime{std::max(booked->end.minutes, booked->start.minutes)};
      block.source = std::move(booked);
      block.linksBoth = true;
    } else {
      block.start = slot.start;
      block.end = endAfter(slot.start, duration);
    }
    blocks.push_back(std::move(block));
  }

  const std::vector<DoneSlot> done = doneSlots(day);
  for (const DoneSlot& slot : done) {
    if (!slot.start) continue;
    WeekGrid::Block block;
    block.id = slot.id();
    block.title = slot.title;
    block.start = *slot.start;
    block.end = endAfter(*slot.start, duration);
    block.once = slot.once;
    block.kind = WeekGrid::Block::Done{slot};
    blocks.push_back(std::move(block));
  }
  return blocks;
}

void AppModel::requestCalendarAccess() {
  calendar_.requestAccess([model = QPointer<AppModel>(this)] {
    if (model) model->calendarAccessChanged();
  });
}

}  // namespace sorrelby
