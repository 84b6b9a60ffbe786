// ThingFormState as the views read it: its answers, lists and texts as plain values,
// and the views' actions on it. Nothing here decides: every rule is the state's own.

#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include "Sorrelby/common/QtText.h"
#include "Sorrelby/editor/ThingFormState.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/engine/Engine.h"

namespace sorrelby {

using namespace ThingForm;

namespace thing_form_properties {

constexpr std::array<std::string_view, 8> stepNames = {"what", "who",         "recurs", "often",
                                                       "appointment", "wait", "date",   "note"};
constexpr std::array<std::string_view, 5> wayNames = {"within", "before", "lastOn", "lastAgo", "asap"};

template <class E, std::size_t N>
QString nameOf(const std::array<std::string_view, N>& names, E value) {
  return qt(names[static_cast<std::size_t>(value)]);
}

static_assert(static_cast<int>(Step::note) == ThingFormState::Note);
static_assert(stepNames.size() == ThingFormState::NoStep);
static_assert(static_cast<int>(Way::asap) == ThingFormState::Asap);
static_assert(static_cast<int>(Field::note) == ThingFormState::NoteFocus);

ThingFormState::WhenWay shownWay(Way way) { return static_cast<ThingFormState::WhenWay>(way); }

// The step of a FormStep; none for NoStep or another number.
std::optional<Step> formStep(ThingFormState::FormStep step) {
  if (step < ThingFormState::What || step >= ThingFormState::NoStep) return std::nullopt;
  return static_cast<Step>(step);
}

QVariantList stepValues(const std::vector<Step>& steps) {
  QVariantList list;
  for (Step step : steps) list << static_cast<int>(step);
  return list;
}

// The input of a way; none for as soon as possible.
ThingFormState::FocusField wayField(Way way) {
  switch (way) {
    case Way::within:
      return ThingFormState::WithinFocus;
    case Way::before:
      return ThingFormState::BeforeFocus;
    case Way::lastOn:
      return ThingFormState::LastOnFocus;
    case Way::lastAgo:
      return ThingFormState::LastAgoFocus;
    case Way::asap:
      break;
  }
  return ThingFormState::NoFocus;
}

QString dayText(CalendarDate day) { return qt(day.description()); }

std::optional<CalendarDate> dayNamed(const QString& text) {
  try {
    return CalendarDate::parsing(text.toStdString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The model's operations the form writes through.
ThingFormState::ModelCalls modelCalls(AppModel& model) {
  ThingFormState::ModelCalls calls;
  calls.addThing = [&model](const NewTracker& thing, const std::optional<Contact>& contact,
                            const std::set<std::string>& groupIds) { model.addThing(thing, contact, groupIds); };
  calls.deleteThing = [&model](const std::string& trackerId) { model.deleteThing(trackerId); };
  return calls;
}

// Each step's answer of `of`, indexed by step.
template <class Of>
QVariantList byStep(Of of) {
  QVariantList list;
  for (std::size_t i = 0; i < stepNames.size(); ++i) list << of(static_cast<Step>(i));
  return list;
}

// Each step's text of `of`, indexed by step.
template <class Of>
QStringList textsByStep(Of of) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(stepNames.size()));
  for (std::size_t i = 0; i < stepNames.size(); ++i) list << of(static_cast<Step>(i));
  return list;
}

}  // namespace thing_form_properties

using namespace thing_form_properties;

ThingFormState::ThingFormState(AppModel& model, Clock& clock, Given given, QObject* parent)
    : ThingFormState(model, clock, std::move(given), modelCalls(model), parent) {}

// ---- Properties ----

ThingFormState::Layout ThingFormState::layout() const {
  if (isCompactAdd()) return Wizard;
  if (isCompactEdit()) return CompactEdit;
  return Regular;
}

bool ThingFormState::isExisting() const { return std::holds_alternative<Tracker>(given_.origin); }

QString ThingFormState::trackerIdText() const {
  const auto current = currentTracker();
  return current ? qt(current->id) : QString();
}

QVariantList ThingFormState::stepList() const { return stepValues(steps()); }

ThingFormState::FormStep ThingFormState::pageStep() const {
  if (isFinalPage()) return NoStep;
  return static_cast<FormStep>(steps()[pageIndex()]);
}

QString ThingFormState::stepCounterText() const { return qt(stepCounter()); }
QString ThingFormState::advanceLabelText() const { return qt(advanceLabel()); }
QString ThingFormState::backName() const {
  return qt(localizedString(pageIndex() == 0 ? "add.back" : "wizard.previous"));
}

QString ThingFormState::headingTextText() const { return qt(headingText()); }
QString ThingFormState::categoryText() const { return qt(category_); }
void ThingFormState::setCategoryText(const QString& id) { setCategory(id.toStdString()); }
QString ThingFormState::categoryName() const { return qt(CategoryStyles::shared().style(category_).name); }
QString ThingFormState::categorySymbol() const { return qt(CategoryStyles::shared().symbolName(category_)); }
QString ThingFormState::categoryColorKey() const { return qt(CategoryStyles::shared().style(category_).colorKey); }

QString ThingFormState::assistHeaderPlain() const { return qt(plainText(assistHeader())); }
QString ThingFormState::offerTextText() const { return qt(offerText().value_or("")); }
QString ThingFormState::templateNoteText() const { return qt(templateNote().note.value_or("")); }
QString ThingFormState::templateImage() const { return qt(templateNote().image.value_or("")); }

QString ThingFormState::titleText() const { return qt(title_); }
void ThingFormState::setTitleText(const QString& text) { setTitle(text.toStdString()); }
QString ThingFormState::noteTextText() const { return qt(noteText_); }
void ThingFormState::setNoteTextText(const QString& text) { setNoteText(text.toStdString()); }
QString ThingFormState::newFirstNameText() const { return qt(newFirstName_); }
void ThingFormState::setNewFirstNameText(const QString& text) { setNewFirstName(text.toStdString()); }
QString ThingFormState::newLastNameText() const { return qt(newLastName_); }
void ThingFormState::setNewLastNameText(const QString& text) { setNewLastName(text.toStdString()); }
QString ThingFormState::newLocationText() const { return qt(newLocation_); }
void ThingFormState::setNewLocationText(const QString& text) { setNewLocation(text.toStdString()); }
bool ThingFormState::isNewContact() const { return choice_.kind == Choice::Kind::newContact; }
QString ThingFormState::newContactGroupNoteText() const { return qt(newContactGroupNote().value_or("")); }

ThingFormState::DateQuestionKind ThingFormState::dateQuestion() const {
  switch (Engine::dateQuestion(answers()).kind()) {
    case DateQuestion::Kind::when: return When;
    case DateQuestion::Kind::season: return Season;
    case DateQuestion::Kind::lastTime: return LastTime;
    case DateQuestion::Kind::validity: return Validity;
    case DateQuestion::Kind::none: return NoDateQuestion;
  }
  return NoDateQuestion;
}

QString ThingFormState::seasonLine() const {
  const DateQuestion question = Engine::dateQuestion(answers());
  const auto* season = std::get_if<DateQuestion::Season>(&question.value);
  return season ? qt(seasonText(season->start, season->end)) : QString();
}

QString ThingFormState::lastTimeHelp() const {
  return qt(localizedFormat("edit.lastTimeHelp", {localizedString("action.done")}));
}

QVariantList ThingFormState::wayRows() const {
  QVariantList list;
  for (Way each : waysShown()) {
    WhenWayRow row;
    row.way = shownWay(each);
    row.name = nameOf(wayNames, each);
    row.list = each == Way::within ? WithinOptions : each == Way::lastAgo ? LastAgoOptions : NoOptions;
    row.label = qt(wayLabel(each));
    row.checked = way_ == each;
    row.field = wayField(each);
    list.append(QVariant::fromValue(row));
  }
  return list;
}

ThingFormState::WhenWay ThingFormState::whenWay() const { return shownWay(way_); }

QString ThingFormState::beforeText() const { return dayText(before_); }
void ThingFormState::setBeforeText(const QString& day) {
  if (auto parsed = dayNamed(day)) setBefore(*parsed);
}
QString ThingFormState::lastOnText() const { return dayText(lastOn_); }
void ThingFormState::setLastOnText(const QString& day) {
  if (auto parsed = dayNamed(day)) setLastOn(*parsed);
}
QString ThingFormState::validUntilText() const { return dayText(validUntil_); }
void ThingFormState::setValidUntilText(const QString& day) {
  if (auto parsed = dayNamed(day)) setValidUntil(*parsed);
}
QString ThingFormState::earliestBeforeText() const {
  const auto earliest = earliestBefore();
  return earliest ? dayText(*earliest) : QString();
}
QString ThingFormState::latestLastOnText() const { return dayText(latestLastOn()); }

ThingFormState::FocusField ThingFormState::focusField() const {
  return focus_ ? static_cast<FocusField>(*focus_) : FocusField::NoFocus;
}
void ThingFormState::setFocusField(FocusField field) {
  const bool known = field >= FocusField::TitleFocus && field < FocusField::NoFocus;
  setFocus(known ? std::optional(static_cast<Field>(field)) : std::nullopt);
}

QString ThingFormState::previewText() const { return qt(preview().value_or("")); }
QString ThingFormState::saveLabelText() const { return qt(saveLabel()); }
QString ThingFormState::deleteTitleText() const { return qt(deleteTitle()); }

QVariantList ThingFormState::pathList() const { return stepValues(path_); }

QString ThingFormState::forWhomLine() const {
  const auto current = currentTracker();
  if (!current) return {};
  const auto name = model_.recipientName(*current);
  return name ? qt(localizedFormat("detail.forWhom", {*name})) : QString();
}

QString ThingFormState::statusLine() const {
  const auto current = currentTracker();
  if (!current) return {};
  const auto listed = model_.entry(current->id);
  return listed ? qt(formatStatusLine(listed->cycle, listed->tracker.rule)) : QString();
}

bool ThingFormState::isStatusLate() const {
  const auto current = currentTracker();
  if (!current) return false;
  const auto listed = model_.entry(current->id);
  return listed && listed->cycle.status == Status::overdue && !listed->cycle.snoozed;
}

bool ThingFormState::hasStoredNote() const {
  const auto current = currentTracker();
  return current && current->note;
}

// ---- Actions ----

void ThingFormState::appear() {
  prepare();
  setFocus(initialFocus());
}

void ThingFormState::close() {
  disappear();
  emit done();
}

void ThingFormState::disappear() {
  if (!path_.empty()) setPath({});
}

void ThingFormState::takeOffer() {
  if (given_.offer && given_.offer->take) given_.offer->take();
}

void ThingFormState::ownInstead() {
  if (given_.ownInstead) given_.ownInstead();
}

QStringList ThingFormState::questionList() const {
  if (!read_.questions) read_.questions = textsByStep([this](Step step) { return qt(question(step)); });
  return *read_.questions;
}

QStringList ThingFormState::summaryList() const {
  if (!read_.summaries) read_.summaries = textsByStep([this](Step step) { return qt(summary(step)); });
  return *read_.summaries;
}

QVariantList ThingFormState::guessedList() const {
  if (!read_.guessed) read_.guessed = byStep([this](Step step) { return isGuessed(step); });
  return *read_.guessed;
}

QString ThingFormState::stepName(FormStep step) const {
  const auto found = formStep(step);
  return found ? nameOf(stepNames, *found) : QString();
}

QString ThingFormState::questionStyled(FormStep step, bool dark) const {
  const auto found = formStep(step);
  if (!found) return {};
  return qt(styledText(questionRuns(*found), dark ? Appearance::dark : Appearance::light));
}

QString ThingFormState::assistHeaderStyled(bool dark) const {
  return qt(styledText(assistHeader(), dark ? Appearance::dark : Appearance::light));
}

// ---- Choices ----

std::vector<ThingFormState::Row> ThingFormState::rows(OptionList which) const {
  auto& form = const_cast<ThingFormState&>(*this);
  std::vector<Row> list;
  auto option = [&](std::string label, bool checked, std::function<void()> pick) {
    list.push_back({std::move(label), checked, std::move(pick), false, false, {}});
  };
  auto divider = [&] { list.push_back({{}, false, {}, false, true, {}}); };
  switch (which) {
    case ForWhomOptions:
      for (auto& each : forWhomOptions()) {
        const bool checked = choice_ == each.value;
        option(std::move(each.label), checked, [&form, value = each.value] { form.setChoice(value); });
      }
      break;
    case ForWhomMenu:
      for (auto& section : forWhomMenu()) {
        if (!list.empty() && section.heading.empty()) divider();
        if (!section.heading.empty()) list.push_back({section.heading, false, {}, true, false, {}});
        for (auto& each : section.items) {
          const bool checked = choice_ == each.value;
          option(std::move(each.label), checked, [&form, value = each.value] { form.setChoice(value); });
        }
      }
      break;
    case RecursOptions:
      option(localizedString("add.recursYes"), recurs_, [&form] { form.setRecurs(true); });
      option(localizedString("add.recursNo"), !recurs_, [&form] { form.setRecurs(false); });
      break;
    case ModeOptions:
      option(localizedString("add.appointmentYes"), mode_ == Mode::appointment,
             [&form] { form.setMode(Mode::appointment); });
      option(localizedString("add.appointmentNo"), mode_ == Mode::task, [&form] { form.setMode(Mode::task); });
      break;
    case RhythmOptions:
    case RhythmMenu:
      for (auto& each : rhythmOptions()) {
        // The menu sets the custom rhythm apart.
        if (which == RhythmMenu && each.value.isOther()) divider();
        const bool checked = rhythm_ == each.value;
        option(std::move(each.label), checked, [&form, value = each.value] { form.setRhythm(value); });
      }
      break;
    case WaitOptions:
      for (auto& each : waitOptions()) {
        const bool checked = waitDays_ == each.value;
        option(std::move(each.label), checked, [&form, value = each.value] { form.setWaitDays(value); });
      }
      break;
    case UnitOptions:
      for (Unit each : Unit::allCases()) {
        option(each.name(), unit_ == each, [&form, each] { form.setUnit(each); });
      }
      break;
    case WithinOptions:
    case LastAgoOptions: {
      const bool within = which == WithinOptions;
      for (const Span& span : within ? withinSpans() : lastAgoSpans()) {
        const bool checked = (within ? within_ : lastAgo_) == span;
        option(spanText(span), checked,
               [&form, span, within] { within ? form.setWithin(span) : form.setLastAgo(span); });
      }
      break;
    }
    case KindOptions:
      for (auto& kind : kindChoices(CategoryStyles::shared())) {
        const bool checked = category_ == kind.id;
        list.push_back({kind.name, checked, [&form, id = kind.id] { form.setCategory(id); }, false, false, kind.symbol});
      }
      break;
    case NoOptions:
      break;
  }
  return list;
}

QVariantList ThingFormState::options(OptionList which) const {
  QVariantList list;
  for (const Row& row : rows(which)) {
    ThingOptionRow shown;
    shown.label = qt(row.label);
    shown.checked = row.checked;
    shown.heading = row.heading;
    shown.divider = row.divider;
    shown.symbol = qt(row.symbol);
    list.append(QVariant::fromValue(shown));
  }
  return list;
}

QVariantList ThingFormState::optionListRows() const {
  if (!read_.optionLists) {
    read_.optionLists.emplace();
    for (int each = 0; each < NoOptions; ++each) read_.optionLists->append(QVariant(options(OptionList(each))));
  }
  return *read_.optionLists;
}

void ThingFormState::choose(OptionList which, int index, bool fromRadio) {
  std::vector<Row> list = rows(which);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[index].pick) return;
  if (fromRadio) {
    chooseOption(list[index].pick);
  } else {
    list[index].pick();
  }
}

void ThingFormState::chooseWay(WhenWay way) {
  if (way >= Within && way <= Asap) chooseWay(static_cast<Way>(way));
}

void ThingFormState::pushStep(FormStep step) {
  const auto found = formStep(step);
  if (!found) return;
  std::vector<Step> path = path_;
  path.push_back(*found);
  setPath(std::move(path));
}

void ThingFormState::popStep() {
  std::vector<Step> path = path_;
  if (path.empty()) return;
  path.pop_back();
  setPath(std::move(path));
}

}  // namespace sorrelby
