#include "Sorrelby/views/editor/ThingFormView.h"

#include <QJSEngine>

#include <array>
#include <string_view>
#include <utility>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "core/engine/Engine.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

using namespace ThingForm;

namespace {

constexpr std::array<std::string_view, 8> stepNames = {"what", "who",         "recurs", "often",
                                                       "appointment", "wait", "date",   "note"};
constexpr std::array<std::string_view, 6> fieldNames = {"title", "within", "before", "lastOn", "lastAgo", "note"};
constexpr std::array<std::string_view, 5> wayNames = {"within", "before", "lastOn", "lastAgo", "asap"};

template <class E, std::size_t N>
std::optional<E> named(const std::array<std::string_view, N>& names, const QString& name) {
  const std::string text = name.toStdString();
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <class E, std::size_t N>
QString nameOf(const std::array<std::string_view, N>& names, E value) {
  return qt(names[static_cast<std::size_t>(value)]);
}

std::optional<Step> stepNamed(const QString& name) { return named<Step>(stepNames, name); }

QString dayText(CalendarDate day) { return qt(day.description()); }

std::optional<CalendarDate> dayNamed(const QString& text) {
  try {
    return CalendarDate::parsing(text.toStdString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

ThingFormState::ModelCalls modelCalls(AppModel& model) {
  ThingFormState::ModelCalls calls;
  calls.addThing = [&model](const NewTracker& thing, const std::optional<Contact>& contact,
                            const std::set<std::string>& groupIds) { model.addThing(thing, contact, groupIds); };
  calls.deleteThing = [&model](const std::string& trackerId) { model.deleteThing(trackerId); };
  return calls;
}

ThingFormView::ThingFormView(AppModel& model, ThingFormState::Given given, Hooks hooks, QObject* parent)
    : QObject(parent), model_(model), hooks_(std::move(hooks)) {
  given.onDone = [this] { emit done(); };
  if (auto* origin = std::get_if<NewOrigin>(&given.origin)) origin->onBack = [this] { emit back(); };
  if (given.offer) given.offer->take = [this] { takeOffer(); };
  given.ownInstead = hooks_.ownInstead ? std::function<void()>([this] { ownInstead(); }) : std::function<void()>();
  state_ = std::make_unique<ThingFormState>(model, std::move(given), modelCalls(model));
  connect(state_.get(), &ThingFormState::formChanged, this, [this] {
    read_ = {};
    emit changed();
  });
}

ThingFormView::~ThingFormView() = default;

// ---- Properties ----

ThingFormView::Layout ThingFormView::layout() const {
  if (state_->isCompactAdd()) return Wizard;
  if (state_->isCompactEdit()) return CompactEdit;
  return Regular;
}

bool ThingFormView::isExisting() const { return std::holds_alternative<Tracker>(state_->origin()); }

QString ThingFormView::trackerId() const {
  const auto current = state_->currentTracker();
  return current ? qt(current->id) : QString();
}

QStringList ThingFormView::steps() const {
  QStringList list;
  for (Step step : state_->steps()) list << nameOf(stepNames, step);
  return list;
}

QString ThingFormView::pageStep() const {
  if (state_->isFinalPage()) return {};
  return nameOf(stepNames, state_->steps()[state_->pageIndex()]);
}

QString ThingFormView::stepCounter() const { return qt(state_->stepCounter()); }
QString ThingFormView::advanceLabel() const { return qt(state_->advanceLabel()); }
QString ThingFormView::backName() const {
  return qt(localizedString(state_->pageIndex() == 0 ? "add.back" : "wizard.previous"));
}

QString ThingFormView::headingText() const { return qt(state_->headingText()); }
QString ThingFormView::category() const { return qt(state_->category()); }
void ThingFormView::setCategory(const QString& id) { state_->setCategory(id.toStdString()); }
QString ThingFormView::categoryName() const { return qt(CategoryStyles::shared().style(state_->category()).name); }
QString ThingFormView::categorySymbol() const { return qt(CategoryStyles::shared().symbolName(state_->category())); }
QString ThingFormView::categoryColorKey() const {
  return qt(CategoryStyles::shared().style(state_->category()).colorKey);
}

QString ThingFormView::assistHeaderPlain() const { return qt(plainText(state_->assistHeader())); }
QString ThingFormView::offerText() const { return qt(state_->offerText().value_or("")); }
QString ThingFormView::templateNote() const { return qt(state_->templateNote().note.value_or("")); }
QString ThingFormView::templateImage() const { return qt(state_->templateNote().image.value_or("")); }

QString ThingFormView::title() const { return qt(state_->title()); }
void ThingFormView::setTitle(const QString& text) { state_->setTitle(text.toStdString()); }
QString ThingFormView::noteText() const { return qt(state_->noteText()); }
void ThingFormView::setNoteText(const QString& text) { state_->setNoteText(text.toStdString()); }
QString ThingFormView::newFirstName() const { return qt(state_->newFirstName()); }
void ThingFormView::setNewFirstName(const QString& text) { state_->setNewFirstName(text.toStdString()); }
QString ThingFormView::newLastName() const { return qt(state_->newLastName()); }
void ThingFormView::setNewLastName(const QString& text) { state_->setNewLastName(text.toStdString()); }
QString ThingFormView::newLocation() const { return qt(state_->newLocation()); }
void ThingFormView::setNewLocation(const QString& text) { state_->setNewLocation(text.toStdString()); }
bool ThingFormView::isNewContact() const { return state_->choice().kind == Choice::Kind::newContact; }
QString ThingFormView::newContactGroupNote() const { return qt(state_->newContactGroupNote().value_or("")); }

ThingFormView::DateQuestionKind ThingFormView::dateQuestion() const {
  switch (Engine::dateQuestion(state_->answers()).kind()) {
    case DateQuestion::Kind::when: return When;
    case DateQuestion::Kind::season: return Season;
    case DateQuestion::Kind::lastTime: return LastTime;
    case DateQuestion::Kind::validity: return Validity;
    case DateQuestion::Kind::none: return NoDateQuestion;
  }
  return NoDateQuestion;
}

QString ThingFormView::seasonText() const {
  const DateQuestion question = Engine::dateQuestion(state_->answers());
  const auto* season = std::get_if<DateQuestion::Season>(&question.value);
  return season ? qt(state_->seasonText(season->start, season->end)) : QString();
}

QString ThingFormView::lastTimeHelp() const {
  return qt(localizedFormat("edit.lastTimeHelp", {localizedString("action.done")}));
}

QVariantList ThingFormView::ways() const {
  QVariantList list;
  for (Way way : state_->waysShown()) {
    list.append(QVariantMap{{"way", nameOf(wayNames, way)},
                            {"label", qt(ThingFormState::wayLabel(way))},
                            {"checked", state_->way() == way},
                            {"field", way == Way::asap ? QString() : nameOf(wayNames, way)}});
  }
  return list;
}

QString ThingFormView::way() const { return nameOf(wayNames, state_->way()); }

QString ThingFormView::before() const { return dayText(state_->before()); }
void ThingFormView::setBefore(const QString& day) {
  if (auto parsed = dayNamed(day)) state_->setBefore(*parsed);
}
QString ThingFormView::lastOn() const { return dayText(state_->lastOn()); }
void ThingFormView::setLastOn(const QString& day) {
  if (auto parsed = dayNamed(day)) state_->setLastOn(*parsed);
}
QString ThingFormView::validUntil() const { return dayText(state_->validUntil()); }
void ThingFormView::setValidUntil(const QString& day) {
  if (auto parsed = dayNamed(day)) state_->setValidUntil(*parsed);
}
QString ThingFormView::earliestBefore() const {
  const auto earliest = state_->earliestBefore();
  return earliest ? dayText(*earliest) : QString();
}
QString ThingFormView::latestLastOn() const { return dayText(state_->latestLastOn()); }

QString ThingFormView::focus() const {
  const auto& field = state_->focus();
  return field ? nameOf(fieldNames, *field) : QString();
}
void ThingFormView::setFocus(const QString& field) { state_->setFocus(named<Field>(fieldNames, field)); }

QString ThingFormView::preview() const { return qt(state_->preview().value_or("")); }
QString ThingFormView::saveLabel() const { return qt(state_->saveLabel()); }
QString ThingFormView::deleteTitle() const { return qt(state_->deleteTitle()); }

QStringList ThingFormView::path() const {
  QStringList list;
  for (Step step : state_->path()) list << nameOf(stepNames, step);
  return list;
}

QString ThingFormView::forWhomLine() const {
  const auto current = state_->currentTracker();
  if (!current) return {};
  const auto name = model_.recipientName(*current);
  return name ? qt(localizedFormat("detail.forWhom", {*name})) : QString();
}

QString ThingFormView::statusLine() const {
  const auto current = state_->currentTracker();
  if (!current) return {};
  const auto listed = model_.entry(current->id);
  return listed ? qt(formatStatusLine(listed->cycle, listed->tracker.rule)) : QString();
}

bool ThingFormView::isStatusLate() const {
  const auto current = state_->currentTracker();
  if (!current) return false;
  const auto listed = model_.entry(current->id);
  return listed && listed->cycle.status == Status::overdue && !listed->cycle.snoozed;
}

bool ThingFormView::hasStoredNote() const {
  const auto current = state_->currentTracker();
  return current && current->note;
}

// ---- Actions ----

void ThingFormView::prepare() {
  state_->prepare();
  state_->setFocus(state_->initialFocus());
}

void ThingFormView::close() {
  disappear();
  emit done();
}

void ThingFormView::disappear() {
  if (!state_->path().empty()) state_->setPath({});
}

void ThingFormView::openTypesSheet(const QString& mode) {
  state_->openTypesSheet(mode == "manage" ? TypesSheetMode::manage : TypesSheetMode::newCategory);
}

void ThingFormView::takeOffer() {
  if (hooks_.takeOffer) hooks_.takeOffer();
}

void ThingFormView::ownInstead() {
  if (hooks_.ownInstead) hooks_.ownInstead();
}

namespace {

// Each step's answer of `of`, by step name.
template <class Of>
QVariantMap byStep(Of of) {
  QVariantMap map;
  for (std::size_t i = 0; i < stepNames.size(); ++i) map.insert(qt(stepNames[i]), of(static_cast<Step>(i)));
  return map;
}

}  // namespace

QVariantMap ThingFormView::questions() const {
  if (!read_.questions) read_.questions = byStep([this](Step step) { return qt(state_->question(step)); });
  return *read_.questions;
}

QVariantMap ThingFormView::summaries() const {
  if (!read_.summaries) read_.summaries = byStep([this](Step step) { return qt(state_->summary(step)); });
  return *read_.summaries;
}

QVariantMap ThingFormView::guessed() const {
  if (!read_.guessed) read_.guessed = byStep([this](Step step) { return state_->isGuessed(step); });
  return *read_.guessed;
}

QString ThingFormView::question(const QString& step) const {
  const auto found = stepNamed(step);
  return found ? qt(state_->question(*found)) : QString();
}

QString ThingFormView::questionStyled(const QString& step, bool dark) const {
  const auto found = stepNamed(step);
  if (!found) return {};
  return qt(styledText(state_->questionRuns(*found), dark ? Appearance::dark : Appearance::light));
}

bool ThingFormView::isGuessed(const QString& step) const {
  const auto found = stepNamed(step);
  return found && state_->isGuessed(*found);
}

QString ThingFormView::summary(const QString& step) const {
  const auto found = stepNamed(step);
  return found ? qt(state_->summary(*found)) : QString();
}

bool ThingFormView::canContinue(const QString& step) const {
  const auto found = stepNamed(step);
  return !found || state_->canContinue(*found);
}

QString ThingFormView::assistHeaderStyled(bool dark) const {
  return qt(styledText(state_->assistHeader(), dark ? Appearance::dark : Appearance::light));
}

// ---- Choices ----

std::vector<ThingFormView::Row> ThingFormView::rows(const QString& name) const {
  ThingFormState& form = *state_;
  std::vector<Row> list;
  auto option = [&](std::string label, bool checked, std::function<void()> pick) {
    list.push_back({std::move(label), checked, std::move(pick), false, false, {}});
  };
  auto divider = [&] { list.push_back({{}, false, {}, false, true, {}}); };
  if (name == "forWhom") {
    for (auto& each : form.forWhomOptions()) {
      const bool checked = form.choice() == each.value;
      option(std::move(each.label), checked, [&form, value = each.value] { form.setChoice(value); });
    }
  } else if (name == "forWhomMenu") {
    for (auto& section : form.forWhomMenu()) {
      if (!list.empty() && section.heading.empty()) divider();
      if (!section.heading.empty()) list.push_back({section.heading, false, {}, true, false, {}});
      for (auto& each : section.items) {
        const bool checked = form.choice() == each.value;
        option(std::move(each.label), checked, [&form, value = each.value] { form.setChoice(value); });
      }
    }
  } else if (name == "recurs") {
    option(localizedString("add.recursYes"), form.recurs(), [&form] { form.setRecurs(true); });
    option(localizedString("add.recursNo"), !form.recurs(), [&form] { form.setRecurs(false); });
  } else if (name == "mode") {
    option(localizedString("add.appointmentYes"), form.mode() == Mode::appointment,
           [&form] { form.setMode(Mode::appointment); });
    option(localizedString("add.appointmentNo"), form.mode() == Mode::task, [&form] { form.setMode(Mode::task); });
  } else if (name == "rhythm" || name == "rhythmMenu") {
    for (auto& each : form.rhythmOptions()) {
      // The menu sets the custom rhythm apart.
      if (name == "rhythmMenu" && each.value.isOther()) divider();
      const bool checked = form.rhythm() == each.value;
      option(std::move(each.label), checked, [&form, value = each.value] { form.setRhythm(value); });
    }
  } else if (name == "wait") {
    for (auto& each : form.waitOptions()) {
      const bool checked = form.waitDays() == each.value;
      option(std::move(each.label), checked, [&form, value = each.value] { form.setWaitDays(value); });
    }
  } else if (name == "unit") {
    for (Unit unit : Unit::allCases()) {
      option(unit.name(), form.unit() == unit, [&form, unit] { form.setUnit(unit); });
    }
  } else if (name == "within" || name == "lastAgo") {
    const bool within = name == "within";
    for (const Span& span : within ? withinSpans() : lastAgoSpans()) {
      const bool checked = (within ? form.within() : form.lastAgo()) == span;
      option(ThingFormState::spanText(span), checked,
             [&form, span, within] { within ? form.setWithin(span) : form.setLastAgo(span); });
    }
  } else if (name == "kind") {
    for (auto& kind : ThingFormState::kindChoices(CategoryStyles::shared())) {
      const bool checked = form.category() == kind.id;
      list.push_back({kind.name, checked, [&form, id = kind.id] { form.setCategory(id); }, false, false, kind.symbol});
    }
  }
  return list;
}

QVariantList ThingFormView::options(const QString& name) const {
  QVariantList list;
  for (const Row& row : rows(name)) {
    list.append(QVariantMap{{"label", qt(row.label)},
                            {"checked", row.checked},
                            {"heading", row.heading},
                            {"divider", row.divider},
                            {"symbol", qt(row.symbol)}});
  }
  return list;
}

QVariantMap ThingFormView::optionLists() const {
  if (!read_.optionLists) {
    read_.optionLists.emplace();
    for (const char* name : {"forWhom", "forWhomMenu", "recurs", "mode", "rhythm", "rhythmMenu", "wait", "unit",
                             "within", "lastAgo", "kind"}) {
      read_.optionLists->insert(QString::fromLatin1(name), options(QString::fromLatin1(name)));
    }
  }
  return *read_.optionLists;
}

void ThingFormView::choose(const QString& name, int index, bool fromRadio) {
  std::vector<Row> list = rows(name);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[index].pick) return;
  if (fromRadio) {
    state_->chooseOption(list[index].pick);
  } else {
    list[index].pick();
  }
}

void ThingFormView::chooseWay(const QString& way) {
  if (auto found = named<Way>(wayNames, way)) state_->chooseWay(*found);
}

void ThingFormView::pushStep(const QString& step) {
  const auto found = stepNamed(step);
  if (!found) return;
  std::vector<Step> path = state_->path();
  path.push_back(*found);
  state_->setPath(std::move(path));
}

void ThingFormView::popStep() {
  std::vector<Step> path = state_->path();
  if (path.empty()) return;
  path.pop_back();
  state_->setPath(std::move(path));
}

// ---- ThingForms ----

ThingFormView* ThingForms::forThing(const QString& trackerId, bool compact) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return nullptr;
  const auto listed = model->entry(trackerId.toStdString());
  if (!listed) return nullptr;
  ThingFormState::Given given;
  given.origin = listed->tracker;
  given.isCompact = compact;
  auto* form = new ThingFormView(*model, std::move(given));
  QJSEngine::setObjectOwnership(form, QJSEngine::JavaScriptOwnership);
  return form;
}

ThingFormView* ThingForms::forNew(const QString& suggestionId, const QString& title, bool compact) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return nullptr;
  NewOrigin origin;
  if (!suggestionId.isEmpty()) {
    const auto entry = model->catalogEntry(suggestionId.toStdString());
    if (!entry) return nullptr;
    origin.templateValue = TrackerTemplate::suggesting(*entry);
  }
  origin.initialTitle = title.toStdString();
  origin.preset = model->addingFor();
  ThingFormState::Given given;
  given.origin = std::move(origin);
  given.isCompact = compact;
  auto* form = new ThingFormView(*model, std::move(given));
  QJSEngine::setObjectOwnership(form, QJSEngine::JavaScriptOwnership);
  return form;
}

}  // namespace sorrelby
