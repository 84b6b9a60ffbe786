#include "Sorrelby/detail/ChooseDayState.h"

#include <string>
#include <utility>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

// How many days from today the initial day is looked for.
constexpr std::int64_t initialDaySpan = 14;

std::string timePhrase(WallTime time) { return formatTimeText(wallTimeText(time)); }

static_assert(int(ChooseDayState::Appointment) == int(DayBlock::Kind::appointment) &&
              int(ChooseDayState::Done) == int(DayBlock::Kind::done) &&
              int(ChooseDayState::Agenda) == int(DayBlock::Kind::agenda));

}  // namespace

ChooseDayState::ChooseDayState(AppModel& model, DetailSheet* sheet, AppModel::Entry entry, std::function<void()> close,
                               QObject* parent)
    : KeptConfirmations(parent), model_(&model), sheet_(sheet), entry_(std::move(entry)), close_(std::move(close)) {
  for (auto signal : {&AppModel::listingChanged, &AppModel::visibleEventsChanged, &AppModel::calendarsRevisionChanged,
                      &AppModel::currentDayChanged, &AppModel::weeklyAgendaChanged}) {
    connect(&model, signal, this, &ChooseDayState::changed);
  }
}

CalendarDate ChooseDayState::today() const {
  const AppModel* model = model_.data();
  return model != nullptr ? model->today() : CalendarDate();
}

std::optional<WeekDrop> ChooseDayState::weekDrop() const {
  return Engine::offers(entry_.cycle, entry_.tracker.rule).weekDrop;
}

void ChooseDayState::setChosenDay(CalendarDate day) {
  chosenDay_ = day;
  emit changed();
}

CalendarDate ChooseDayState::shownDay() const { return chosenDay_ ? *chosenDay_ : initialDay(); }

CalendarDate ChooseDayState::initialDay() const {
  const CalendarDate first = today();
  if (!weekDrop()) return first;
  for (std::int64_t offset = 0; offset < initialDaySpan; ++offset) {
    const CalendarDate day = first.adding(offset);
    if (isOpen(day) && !freeHours(day).empty()) return day;
  }
  return first;
}

bool ChooseDayState::isOpen(CalendarDate day) const {
  const auto drop = weekDrop();
  return drop && fits(*drop, day, today());
}

bool ChooseDayState::hasMark(CalendarDate day) const {
  AppModel* model = model_.data();
  return model != nullptr && !model->daySlots(day).empty();
}

std::set<std::int64_t> ChooseDayState::freeHours(CalendarDate day, std::optional<WeekDrop> drop,
                                                 const std::vector<DayBlock>& blocks, const WeekHours& weekHours,
                                                 std::int64_t durationMinutes, LocalDateTime now) {
  std::set<std::int64_t> free;
  if (!drop) return free;
  for (std::int64_t hour = weekHours.start; hour < weekHours.end; ++hour) {
    const std::int64_t start = hour * 60;
    const std::int64_t end = start + durationMinutes;
    if (!fits(*drop, day, start, now)) continue;
    const bool taken = std::any_of(blocks.begin(), blocks.end(), [&](const DayBlock& block) {
      return block.start.minutes < end && start < block.end.minutes;
    });
    if (!taken) free.insert(hour);
  }
  return free;
}

std::set<std::int64_t> ChooseDayState::freeHours(CalendarDate day) const {
  AppModel* model = model_.data();
  if (model == nullptr) return {};
  return freeHours(day, weekDrop(), dayBlocks(*model, day), model->weekHours(),
                   model->slotRules().durationMinutes, model->now());
}

std::vector<DayHours::Row> ChooseDayState::rows() const {
  AppModel* model = model_.data();
  if (model == nullptr) return {};
  const CalendarDate day = shownDay();
  const LocalDateTime now = model->now();
  return DayHours::rows(day, dayBlocks(*model, day), model->weekHours(), freeHours(day), now.date(), now.minutes());
}

std::array<WeekStrip::Cell, 7> ChooseDayState::cells() const {
  return WeekStrip::cells(
      shownDay(), today(), [this](CalendarDate day) { return isOpen(day); },
      [this](CalendarDate day) { return hasMark(day); });
}

// ---- Picks and confirmations ----

AppModel::DropOutcome ChooseDayState::pick(WallTime time) {
  AppModel* model = model_.data();
  if (model == nullptr) return AppModel::DropOutcome::nothingDone;
  const auto outcome = model->performDayDrop(entry_.tracker.id, shownDay(), time);
  switch (outcome) {
    case AppModel::DropOutcome::unchanged:
    case AppModel::DropOutcome::applied:
      markChosenDay();
      close();
      break;
    case AppModel::DropOutcome::pending:
      takeOverPending(*model);
      break;
    case AppModel::DropOutcome::nothingDone:
      emit model->systemBeep();
      break;
  }
  return outcome;
}

void ChooseDayState::markChosenDay() {
  if (DetailSheet* sheet = sheet_.data()) sheet->setHasChosenDay(true);
}

void ChooseDayState::takeOverPending(AppModel& model) {
  place_ = model.pendingPlace();
  move_ = model.pendingMove();
  completion_ = model.pendingCompletion();
  model.setPendingPlace(std::nullopt);
  model.setPendingMove(std::nullopt);
  model.setPendingCompletion(std::nullopt);
  emit confirmationChanged();
}

std::optional<ChooseDayState::Kept> ChooseDayState::shownConfirmation() const {
  if (place_) return Kept::place;
  if (move_) return Kept::move;
  if (completion_) return Kept::completion;
  return std::nullopt;
}

// A kept confirmation runs as the DropConfirmation of the same kind.
static_assert(static_cast<int>(ChooseDayState::Kept::place) == static_cast<int>(DropConfirmation::Kind::Place));
static_assert(static_cast<int>(ChooseDayState::Kept::move) == static_cast<int>(DropConfirmation::Kind::Move));
static_assert(static_cast<int>(ChooseDayState::Kept::completion) ==
              static_cast<int>(DropConfirmation::Kind::Completion));

bool ChooseDayState::confirm() {
  const auto kept = shownConfirmation();
  if (model_.isNull() || !kept) return false;
  DropConfirmation confirmation(model_.data());
  confirmation.setKeeper(this);
  confirmation.setKind(static_cast<DropConfirmation::Kind>(*kept));
  const bool applied = confirmation.confirm();
  finishConfirmation(applied);
  return applied;
}

void ChooseDayState::finishConfirmation(bool applied) {
  // The model may go while its operation runs.
  AppModel* still = model_.data();
  if (still == nullptr) return;
  if (applied) {
    markChosenDay();
    close();
  } else if (!still->errorMessage().has_value()) {
    emit still->systemBeep();
  }
}

void ChooseDayState::cancelConfirmation() {
  switch (shownConfirmation().value_or(Kept::place)) {
    case Kept::place: place_.reset(); break;
    case Kept::move: move_.reset(); break;
    case Kept::completion: completion_.reset(); break;
  }
  emit confirmationChanged();
}

void ChooseDayState::previousWeek() { setChosenDay(shownDay().adding(-7)); }
void ChooseDayState::nextWeek() { setChosenDay(shownDay().adding(7)); }

void ChooseDayState::close() {
  if (close_) close_();
  emit closed();
}

// ---- For the views ----

QString ChooseDayState::shownDayText() const { return qt(shownDay().description()); }

void ChooseDayState::setShownDayText(const QString& day) {
  try {
    setChosenDay(CalendarDate::parsing(day.toStdString()));
  } catch (const std::exception&) {
    // A text that is no day picks nothing.
  }
}

QString ChooseDayState::todayText() const { return qt(today().description()); }

QVariantList ChooseDayState::cellList() const {
  QVariantList list;
  for (const WeekStrip::Cell& cell : cells()) {
    ChooseDayCellRow row;
    row.day = qt(cell.day.description());
    row.number = qt(std::to_string(cell.day.day()));
    row.weekday = qt(formatDay(cell.day, "EEEEE"));
    row.label = qt(weekdayShortText(cell.day));
    row.isChosen = cell.isChosen;
    row.isToday = cell.isToday;
    row.isOpen = cell.isOpen;
    row.isMarked = cell.isMarked;
    list.push_back(QVariant::fromValue(row));
  }
  return list;
}

QString ChooseDayState::monthsTitleText() const {
  return qt(WeekStrip::monthsTitle(WeekStrip::weekStart(shownDay()), today()));
}

QVariantList ChooseDayState::rowList() const {
  QVariantList list;
  const CategoryStyles& styles = CategoryStyles::shared();
  for (const DayHours::Row& row : rows()) {
    const std::string time = timePhrase(WallTime{row.hour * 60});
    ChooseDayHourRow hour;
    hour.hour = static_cast<int>(row.hour);
    hour.label = qt(formatHourLabel(static_cast<int>(row.hour)));
    hour.isFree = row.isFree;
    hour.time = qt(time);
    hour.accessibleName = qt(localizedFormat("card.chooseDayAt", {time}));
    hour.opacity = row.opacity;
    for (const DayBlock& block : row.blocks) {
      ChooseDayBlockRow shown;
      shown.title = qt(block.title);
      shown.range = qt(timePhrase(block.start) + " \u2013 " + timePhrase(block.end));
      shown.kind = static_cast<BlockKind>(block.kind);
      shown.colorKey = qt(styles.style(block.category).colorKey);
      hour.blocks.push_back(QVariant::fromValue(shown));
    }
    list.push_back(QVariant::fromValue(hour));
  }
  return list;
}

QString ChooseDayState::colorKeyText() const { return qt(CategoryStyles::shared().style(entry_.tracker.category).colorKey); }

}  // namespace sorrelby
