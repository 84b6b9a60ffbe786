// The thing form's steps, pages, options and labels, its heading and the assistant
// block's texts.

#include <algorithm>

#include "Sorrelby/editor/ThingFormState.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/formatting/ContactName.h"
#include "core/layout/Lines.h"
#include "platform/time/Clock.h"
#include "core/text/Text.h"

namespace sorrelby {

using namespace ThingForm;

namespace {

DateQuestion::Kind questionKind(const ThingAnswers& answers) { return Engine::dateQuestion(answers).kind(); }

std::optional<Field> fieldOf(Way way) {
  switch (way) {
    case Way::within: return Field::within;
    case Way::before: return Field::before;
    case Way::lastOn: return Field::lastOn;
    case Way::lastAgo: return Field::lastAgo;
    case Way::asap: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// ---- Steps ----

std::vector<Step> ThingFormState::steps(const Rule& rule) const {
  std::vector<Step> list;
  bool own = isOwn();
  bool existing = currentTracker().has_value();
  if (own || existing) list.push_back(Step::what);
  list.push_back(Step::who);
  if (own && !lastDoneOn()) list.push_back(Step::recurs);
  if (rule.schedule.kind() == Schedule::Kind::interval) list.push_back(Step::often);
  if (own) list.push_back(Step::appointment);
  if (rule.mode == Mode::appointment) list.push_back(Step::wait);
  if (questionKind(answers()) != DateQuestion::Kind::none) list.push_back(Step::date);
  return list;
}

std::size_t ThingFormState::pageIndex() const { return std::min(steps().size(), stepIndex_); }
bool ThingFormState::isFinalPage() const { return steps().size() <= stepIndex_; }

void ThingFormState::advance() {
  if (isFinalPage()) {
    save();
    return;
  }
  stepIndex_ = pageIndex() + 1;
  changed();
}

void ThingFormState::goBack() {
  std::size_t index = pageIndex();
  if (index == 0) {
    if (const auto* origin = std::get_if<NewOrigin>(&given_.origin); origin && origin->onBack) origin->onBack();
    return;
  }
  stepIndex_ = index - 1;
  changed();
}

std::string ThingFormState::stepCounter() const {
  auto [value, total] = progress();
  return localizedFormat("wizard.step", {std::to_string(value), std::to_string(total)});
}

std::pair<std::size_t, std::size_t> ThingFormState::progress() const {
  std::size_t n = steps().size();
  return {std::min(n, stepIndex_) + 1, n + 1};
}

bool ThingFormState::canContinue(Step step) const {
  switch (step) {
    case Step::what: return !Text::trimmedOfSpaces(title_).empty();
    case Step::who:
      return choice_.kind != Choice::Kind::newContact || !Text::trimmedOfSpaces(newFirstName_).empty();
    default: return true;
  }
}

bool ThingFormState::canAdvance() const {
  if (isFinalPage()) return canSave();
  return canContinue(steps()[pageIndex()]);
}

std::string ThingFormState::advanceLabel() const {
  return localizedString(isFinalPage() ? "add.save" : "wizard.next");
}

std::string ThingFormState::question(Step step) const {
  switch (step) {
    case Step::what: return localizedString("add.whatQuestion");
    case Step::who: return localizedString("add.forWhomQuestion");
    case Step::recurs: return localizedString("add.recurs");
    case Step::often: return localizedString("add.howOften");
    case Step::appointment: return localizedString("add.appointmentQuestion");
    case Step::wait: return localizedString("add.waitQuestion");
    case Step::date:
      switch (questionKind(answers())) {
        case DateQuestion::Kind::lastTime: return localizedString("edit.lastTimeQuestion");
        case DateQuestion::Kind::validity: return localizedString("add.validUntil");
        default: return localizedString("add.dueQuestion");
      }
    case Step::note: return localizedString("add.noteQuestion");
  }
  return {};
}

std::string ThingFormState::summary(Step step) const {
  if (!std::holds_alternative<Tracker>(given_.origin)) return {};
  Tracker thing = *currentTracker();
  switch (step) {
    case Step::what: return thing.title;
    case Step::who:
      if (thing.contactId) {
        if (auto contact = model_.contact(*thing.contactId)) return displayName(*contact);
      } else if (auto group = model_.group(thing.groupId)) {
        return AppModel::groupName(*group);
      }
      return localizedString("add.forMe");
    case Step::recurs:
      return localizedString(thing.rule.schedule.kind() == Schedule::Kind::interval ? "add.recursYes" : "add.recursNo");
    case Step::often: return rhythmLineText(Engine::rhythm(thing.rule));
    case Step::appointment:
      return localizedString(thing.rule.mode == Mode::appointment ? "add.appointmentYes" : "add.appointmentNo");
    case Step::wait: return waitText(thing.rule.typicalWaitDays);
    case Step::date: {
      DateQuestion question = Engine::dateQuestion(answers());
      if (const auto* season = std::get_if<DateQuestion::Season>(&question.value)) {
        return seasonText(season->start, season->end);
      }
      switch (question.kind()) {
        case DateQuestion::Kind::lastTime: {
          auto done = lastDoneOn();
          return done ? dateLongText(*done) : std::string();
        }
        case DateQuestion::Kind::validity: {
          AnchorDays anchors = model_.state().anchorsOf(thing.id);
          return anchors.empty() ? std::string() : dateLongText(anchors.begin()->second);
        }
        default: {
          auto listed = model_.entry(thing.id);
          return listed && listed->cycle.dueDate ? dateLongText(*listed->cycle.dueDate) : std::string();
        }
      }
    }
    case Step::note: return thing.note ? *thing.note : localizedString("add.noteNone");
  }
  return {};
}

std::string ThingFormState::seasonText(MonthDay start, MonthDay end) const {
  // The clock's year, whatever day the model takes for today.
  std::int64_t year = calendarDateOf(clock_.now(), Calendar::current()).year();
  return localizedFormat("add.season", {dayMonthLongText(start.dateIn(year)), dayMonthLongText(end.dateIn(year))});
}

// ---- Options ----

void ThingFormState::chooseOption(const std::function<void()>& setAnswer) {
  setAnswer();
  if (isCompactEdit() && !path_.empty()) setPath({path_.begin(), path_.end() - 1});
}

std::vector<ThingFormState::Option<Choice>> ThingFormState::forWhomOptions() const {
  std::vector<Option<Choice>> options = {{Choice::user(), localizedString("add.forMe")}};
  for (const Contact& contact : model_.contacts()) options.push_back({Choice::contact(contact.id), displayName(contact)});
  for (const ContactGroup& group : model_.groups()) options.push_back({Choice::group(group.id), AppModel::groupName(group)});
  // Not on the compact edit list: chosen there, it would close the page with no name given.
  if (!existingOrigin()) options.push_back({Choice::newContact(), localizedString("add.newContact")});
  return options;
}

std::vector<ThingFormState::MenuSection> ThingFormState::forWhomMenu() const {
  std::vector<MenuSection> sections = {{"", {{Choice::user(), localizedString("add.forMe")}}}};
  MenuSection contacts{localizedString("contacts.all"), {}};
  for (const Contact& contact : model_.contacts()) contacts.items.push_back({Choice::contact(contact.id), displayName(contact)});
  if (!contacts.items.empty()) sections.push_back(std::move(contacts));
  MenuSection groups{localizedString("groups.title"), {}};
  for (const ContactGroup& group : model_.groups()) groups.items.push_back({Choice::group(group.id), AppModel::groupName(group)});
  if (!groups.items.empty()) sections.push_back(std::move(groups));
  if (!existingOrigin()) sections.push_back({"", {{Choice::newContact(), localizedString("add.newContact")}}});
  return sections;
}

std::optional<std::string> ThingFormState::newContactGroupNote() const {
  const NewOrigin* origin = newOrigin();
  if (!origin || !origin->preset || origin->preset->kind() != Recipient::Kind::group) return std::nullopt;
  auto group = model_.group(origin->preset->id());
  if (!group) return std::nullopt;
  return localizedFormat("add.newContactGroup", {AppModel::groupName(*group)});
}

std::vector<ThingFormState::Option<Rhythm>> ThingFormState::rhythmOptions() const {
  std::vector<Option<Rhythm>> options;
  for (const Rhythm& rhythm : rhythmChoices()) options.push_back({rhythm, rhythmText(rhythm)});
  options.push_back({Rhythm::other(), rhythmText(Rhythm::other())});
  return options;
}

std::vector<ThingFormState::Option<std::int64_t>> ThingFormState::waitOptions() const {
  std::vector<Option<std::int64_t>> options;
  for (std::int64_t days : waitChoices()) options.push_back({days, waitText(days)});
  return options;
}

std::string ThingFormState::rhythmText(const Rhythm& rhythm) {
  if (rhythm.isOther()) return localizedString("add.rhythmOther");
  return rhythmLineText(Engine::rhythm(*rhythm.usualDuration));
}

std::vector<std::int64_t> ThingFormState::waitChoices() const {
  std::vector<std::int64_t> list = ThingForm::rules().waitDays.choices;
  if (std::ranges::find(list, waitDays_) != list.end()) return list;
  list.push_back(waitDays_);
  std::ranges::sort(list);
  return list;
}

std::string ThingFormState::waitText(std::int64_t days) {
  if (days == 365) return localizedString("add.waitYear");
  if (days % 30 == 0) return formatWaitMonths(days / 30);
  if (days % 7 == 0) return formatWaitWeeks(days / 7);
  return formatWaitDays(days);
}

std::string ThingFormState::spanText(const Span& span) {
  const DateDuration& d = span.duration;
  if (d.years() >= 1) return localizedCount("add.spanYears", d.years());
  if (d.months() >= 1) return localizedCount("add.spanMonths", d.months());
  return localizedCount("add.spanWeeks", d.weeks());
}

std::vector<Way> ThingFormState::waysShown() const {
  DateQuestion question = Engine::dateQuestion(answers());
  const auto* when = std::get_if<DateQuestion::When>(&question.value);
  if (when && when->comesBack) return {Way::within, Way::before, Way::lastOn, Way::lastAgo, Way::asap};
  return {Way::within, Way::before, Way::asap};
}

std::string ThingFormState::wayLabel(Way way) {
  switch (way) {
    case Way::within: return localizedString("add.whenWithin");
    case Way::before: return localizedString("add.whenBefore");
    case Way::lastOn: return localizedString("add.whenLastOn");
    case Way::lastAgo: return localizedString("add.whenLastAgo");
    case Way::asap: return localizedString("add.whenAsap");
  }
  return {};
}

void ThingFormState::chooseWay(Way way) {
  if (way_ == way) return;
  setWay(way);
  focusChosenWay();
}

void ThingFormState::focusChosenWay() { setFocus(fieldOf(way_)); }

void ThingFormState::recursChanged() {
  if (!recurs_ && (way_ == Way::lastOn || way_ == Way::lastAgo)) chooseWay(Way::within);
}

std::optional<CalendarDate> ThingFormState::earliestBefore() const {
  if (currentTracker()) return std::nullopt;
  return today();
}

CalendarDate ThingFormState::latestLastOn() const { return today(); }

void ThingFormState::setFocus(std::optional<Field> field) {
  if (focus_ == field) return;
  focus_ = field;
  changed();
}

std::optional<Field> ThingFormState::initialFocus() const {
  if (isOwn() || currentTracker()) return Field::title;
  return fieldOf(way_);
}

// ---- Frame and heading ----

std::string ThingFormState::headingText() const {
  if (currentTracker()) return localizedString("edit.title");
  if (isOwn()) return localizedString("add.newTitle");
  const NewOrigin* origin = newOrigin();
  return origin && origin->templateValue ? origin->templateValue->title : localizedString("add.newTitle");
}

std::vector<ThingFormState::KindChoice> ThingFormState::kindChoices(const CategoryStyles& styles) {
  std::vector<KindChoice> choices;
  for (const std::string& id : styles.allIds()) {
    choices.push_back({id, styles.style(id).name, std::string(styles.symbolName(id))});
  }
  return choices;
}

std::string ThingFormState::deleteTitle() const {
  auto current = currentTracker();
  return localizedFormat("edit.deleteConfirm", {current ? current->title : std::string()});
}

std::string ThingFormState::saveLabel() const { return localizedString(currentTracker() ? "edit.save" : "add.save"); }

void ThingFormState::setConfirmsDelete(bool shown) {
  if (confirmsDelete_ == shown) return;
  confirmsDelete_ = shown;
  changed();
}

bool ThingFormState::isGuessed(Step step) const {
  switch (step) {
    case Step::what: return isTitleGuessed();
    case Step::recurs: return isComesBackGuessed();
    case Step::often: return rhythmMatchesGuess();
    case Step::appointment: return isModeGuessed();
    case Step::date: return questionKind(answers()) == DateQuestion::Kind::when && dateMatchesGuess();
    default: return false;
  }
}

TextRuns ThingFormState::questionRuns(Step step) const {
  TextRuns runs = {TextRun::text(question(step))};
  if (isGuessed(step)) {
    runs.front().words += " ";
    runs.push_back(warningMark());
  }
  return runs;
}

TextRuns ThingFormState::assistHeader() const {
  const NewOrigin* origin = newOrigin();
  bool guessed = hasStandingGuess();
  if (origin && origin->templateValue && given_.ownInstead) {
    std::string words = localizedFormat("add.assistRecognized", {origin->templateValue->title});
    if (!guessed) return {TextRun::text(words)};
    return {TextRun::text(words + " " + localizedString("add.assistCheckGuesses") + " "), warningMark()};
  }
  if (guessed) return {TextRun::text(localizedString("add.assistDoneGuesses") + " "), warningMark()};
  return {TextRun::text(localizedString("add.assistDone"))};
}

std::optional<std::string> ThingFormState::offerText() const {
  if (!given_.offer) return std::nullopt;
  return localizedFormat("add.assistOffer", {given_.offer->title});
}

}  // namespace sorrelby
