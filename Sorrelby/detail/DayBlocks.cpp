#include "Sorrelby/detail/DayBlocks.h"

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"

namespace sorrelby {

std::vector<DayBlock> dayBlocks(AppModel& model, CalendarDate day) {
  std::vector<DayBlock> blocks;
  for (const WeekGrid::Block& block : model.weekBlocks(day)) {
    DayBlock shown{block.id, block.title, block.start, block.end, DayBlock::Kind::agenda, std::nullopt, {}};
    if (const auto* appointment = std::get_if<WeekGrid::Block::Appointment>(&block.kind)) {
      shown.kind = DayBlock::Kind::appointment;
      shown.trackerId = appointment->trackerId;
      shown.category = appointment->category;
    } else if (const auto* done = std::get_if<WeekGrid::Block::Done>(&block.kind)) {
      shown.kind = DayBlock::Kind::done;
      shown.trackerId = done->slot.trackerId;
      shown.category = done->slot.category;
    }
    blocks.push_back(std::move(shown));
  }
  return blocks;
}

}  // namespace sorrelby
