#include "Sorrelby/editor/ThingFormState.h"

#include <algorithm>
#include <utility>

#include <QUuid>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CountryData.h"
#include "core/engine/Action.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/text/Text.h"

namespace sorrelby {

using namespace ThingForm;

namespace {

std::optional<std::string> nonBlankOrNone(const std::string& text) {
  std::string cleaned = Text::trimmed(text);
  if (cleaned.empty()) return std::nullopt;
  return cleaned;
}

bool isAnchor(const Rule& rule) { return rule.schedule.kind() == Schedule::Kind::anchor; }

}  // namespace

ThingFormState::ThingFormState(AppModel& model, Clock& clock, Given given, ModelCalls calls, QObject* parent)
    : QObject(parent), model_(model), clock_(clock), given_(std::move(given)), calls_(std::move(calls)) {
  // The views' maps are read again after any change; this runs before any view hears of it.
  connect(this, &ThingFormState::formChanged, this, [this] { read_ = {}; });
  given_.onDone = [this, onDone = std::move(given_.onDone)] {
    if (onDone) onDone();
    emit done();
  };
  if (auto* origin = std::get_if<NewOrigin>(&given_.origin)) {
    origin->onBack = [this, onBack = std::move(origin->onBack)] {
      if (onBack) onBack();
      emit back();
    };
  }
  const FormRules& formRules = ThingForm::rules();
  rhythm_ = Rhythm::usual(formRules.rhythm.defaultValue);
  waitDays_ = formRules.waitDays.defaultValue;
  within_ = Span{formRules.within.defaultValue};
  lastAgo_ = Span{formRules.lastAgo.defaultValue};
  before_ = lastOn_ = validUntil_ = today();
  auto follow = [this] {
    reloadWhenIdle();
    emit formChanged();
  };
  connections_.push_back(connect(&model_, &AppModel::listingChanged, this, follow));
  connections_.push_back(connect(&model_, &AppModel::stateChanged, this, follow));
  connections_.push_back(connect(&model_, &AppModel::todayOverrideChanged, this, follow));
}

ThingFormState::~ThingFormState() {
  for (const auto& connection : connections_) disconnect(connection);
}

void ThingFormState::changed() { emit formChanged(); }

// ---- Answers ----

namespace {
template <class T>
bool assign(T& field, T value) {
  if (field == value) return false;
  field = std::move(value);
  return true;
}
}  // namespace

void ThingFormState::setTitle(std::string text) {
  if (assign(title_, std::move(text))) changed();
}
void ThingFormState::setChoice(Choice choice) {
  if (assign(choice_, std::move(choice))) changed();
}
void ThingFormState::setNewFirstName(std::string text) {
  if (assign(newFirstName_, std::move(text))) changed();
}
void ThingFormState::setNewLastName(std::string text) {
  if (assign(newLastName_, std::move(text))) changed();
}
void ThingFormState::setNewLocation(std::string text) {
  if (assign(newLocation_, std::move(text))) changed();
}
void ThingFormState::setCategory(std::string id) {
  if (!assign(category_, std::move(id))) return;
  changed();
  // A kind chosen in the compact edit list's header is kept at once.
  saveEditsWhenIdle();
}
void ThingFormState::setRecurs(bool recurs) {
  if (!assign(recurs_, recurs)) return;
  recursChanged();
  changed();
}
void ThingFormState::setRhythm(Rhythm rhythm) {
  if (assign(rhythm_, std::move(rhythm))) changed();
}
bool ThingFormState::setEvery(std::int64_t count) {
  // A rhythm of a thousand years and more is past what the engine computes: the
  // thing's cycle would fail and it would drop out of every list.
  if (count > maxEvery) return false;
  if (assign(every_, count)) changed();
  return true;
}
void ThingFormState::setUnit(Unit unit) {
  if (assign(unit_, unit)) changed();
}
void ThingFormState::setMode(Mode mode) {
  if (assign(mode_, mode)) changed();
}
void ThingFormState::setWaitDays(std::int64_t days) {
  if (assign(waitDays_, days)) changed();
}
void ThingFormState::setWay(Way way) {
  if (assign(way_, way)) changed();
}
void ThingFormState::setWithin(Span span) {
  if (assign(within_, span)) changed();
}
void ThingFormState::setBefore(CalendarDate day) {
  if (assign(before_, day)) changed();
}
void ThingFormState::setLastOn(CalendarDate day) {
  if (assign(lastOn_, day)) changed();
}
void ThingFormState::setLastAgo(Span span) {
  if (assign(lastAgo_, span)) changed();
}
void ThingFormState::setValidUntil(CalendarDate day) {
  if (assign(validUntil_, day)) changed();
}
void ThingFormState::setNoteText(std::string text) {
  if (assign(noteText_, std::move(text))) changed();
}

void ThingFormState::setCompact(bool compact) {
  if (assign(given_.isCompact, compact)) changed();
}
void ThingFormState::setPath(std::vector<Step> path) {
  bool closes = path.size() < path_.size();
  if (!assign(path_, std::move(path))) return;
  changed();
  // A page of the compact edit list closed: its answers are kept.
  if (closes && isCompactEdit()) saveEdits();
}

// ---- Derived values ----

const NewOrigin* ThingFormState::newOrigin() const { return std::get_if<NewOrigin>(&given_.origin); }
const Tracker* ThingFormState::existingOrigin() const { return std::get_if<Tracker>(&given_.origin); }

std::optional<Tracker> ThingFormState::currentTracker() const {
  const Tracker* origin = existingOrigin();
  if (!origin) return std::nullopt;
  if (auto listed = model_.entry(origin->id)) return listed->tracker;
  return *origin;
}

bool ThingFormState::isOwn() const {
  if (const NewOrigin* origin = newOrigin()) {
    return !(origin->templateValue && origin->templateValue->suggestionId);
  }
  auto tracker = currentTracker();
  return !tracker || !tracker->entryId;
}

ThingFormState::TemplateNote ThingFormState::templateNote() const {
  if (const NewOrigin* origin = newOrigin()) {
    if (!origin->templateValue) return {};
    return {origin->templateValue->note, origin->templateValue->image};
  }
  auto tracker = currentTracker();
  if (!tracker || !tracker->entryId || !model_.contentCache()) return {};
  for (const CatalogEntry& entry : model_.contentCache()->catalog) {
    if (entry.id == *tracker->entryId) return {entry.note, entry.image};
  }
  return {};
}

std::optional<CalendarDate> ThingFormState::lastDoneOn() const {
  const Tracker* origin = existingOrigin();
  if (!origin) return std::nullopt;
  auto listed = model_.entry(origin->id);
  if (!listed) return std::nullopt;
  return listed->cycle.lastDoneOn;
}

std::optional<Rule> ThingFormState::baseRule() const {
  if (const NewOrigin* origin = newOrigin()) {
    if (!origin->templateValue) return std::nullopt;
    return origin->templateValue->rule;
  }
  return currentTracker()->rule;
}

bool ThingFormState::canSave() const {
  if ((isOwn() || existingOrigin()) && Text::trimmedOfSpaces(title_).empty()) return false;
  if (choice_.kind == Choice::Kind::newContact && Text::trimmedOfSpaces(newFirstName_).empty()) return false;
  return true;
}

bool ThingFormState::isCompactAdd() const { return given_.isCompact && !existingOrigin(); }
bool ThingFormState::isCompactEdit() const { return given_.isCompact && existingOrigin(); }

CalendarDate ThingFormState::today() const { return model_.today(); }

// ---- Answers, draft and preview ----

DateDuration ThingFormState::rhythmDuration() const {
  if (rhythm_.usualDuration) return *rhythm_.usualDuration;
  std::int64_t n = std::max<std::int64_t>(every_, 1);
  switch (unit_.value()) {
    case Unit::Value::days: return DateDuration(0, 0, 0, n);
    case Unit::Value::weeks: return DateDuration(0, 0, n, 0);
    case Unit::Value::months: return DateDuration(0, n, 0, 0);
    case Unit::Value::years: return DateDuration(n, 0, 0, 0);
  }
  return DateDuration(n, 0, 0, 0);
}

ThingAnswers ThingFormState::answers() const {
  ThingAnswers answers;
  answers.base = baseRule();
  answers.isOwn = isOwn();
  answers.hasHistory = lastDoneOn().has_value();
  answers.comesBack = recurs_;
  answers.every = rhythmDuration();
  answers.mode = mode_;
  answers.waitDays = waitDays_;
  switch (way_) {
    case Way::within: answers.date = DateAnswer::within(within_.duration); break;
    case Way::before: answers.date = DateAnswer::before(before_); break;
    case Way::lastOn: answers.date = DateAnswer::lastOn(lastOn_); break;
    case Way::lastAgo: answers.date = DateAnswer::lastAgo(lastAgo_.duration); break;
    case Way::asap: answers.date = DateAnswer::asap(); break;
  }
  answers.lastDone = lastOn_;
  answers.validUntil = validUntil_;
  return answers;
}

ThingDraft ThingFormState::draft() const { return Engine::draft(answers(), today()); }

EngineInput ThingFormState::previewInput(const ThingDraft& draft) const {
  auto current = currentTracker();
  EngineInput input;
  if (!current) {
    input.today = today();
    input.tracker = Tracker{.id = "draft", .title = title_, .category = category_, .startDate = input.today};
  } else {
    input = model_.engineInput(*current);
  }
  input.tracker.rule = draft.rule;
  input.tracker.entryId = current ? current->entryId : std::nullopt;
  if (!current) {
    const NewOrigin* origin = newOrigin();
    if (origin && origin->templateValue) input.tracker.entryId = origin->templateValue->suggestionId;
  }
  if (draft.lastDone && current) {
    try {
      input.occurrences = Engine::apply(Action::setLastTime(*draft.lastDone), input, [] { return std::string("draft"); });
    } catch (const EngineError&) {
      // The preview then tells the thing as it stands.
    }
  }
  if (draft.dueDate) input.anchors[Engine::anchorKey(draft.rule)] = *draft.dueDate;
  return input;
}

std::optional<std::string> ThingFormState::preview(const ThingDraft& draft) const {
  Cycle cycle;
  try {
    cycle = Engine::computeCycle(previewInput(draft));
  } catch (const EngineError&) {
    return std::nullopt;
  }
  if (!cycle.dueDate) return std::nullopt;
  bool task = draft.rule.mode == Mode::task;
  std::string before = localizedFormat("add.previewBefore", {dateLongText(*cycle.dueDate)});
  switch (cycle.status) {
    case Status::toBook:
    case Status::toDo:
      return before + " " + localizedString(task ? "add.previewNowTask" : "add.previewNowAppointment");
    case Status::overdue:
      return localizedFormat(task ? "add.previewLateTask" : "add.previewLateAppointment",
                             {dateLongText(cycle.momentEnd.value_or(*cycle.dueDate))});
    case Status::scheduled:
      if (!cycle.bookFrom) return before;
      return before + " " +
             localizedFormat(task ? "add.previewRemind" : "add.previewRemindAppointment", {dateLongText(*cycle.bookFrom)});
    default:
      return std::nullopt;
  }
}

// ---- Starting ----

void ThingFormState::applyEvery(const DateDuration& every) {
  for (const Rhythm& choice : rhythmChoices()) {
    if (choice.usualDuration == every) {
      setRhythm(choice);
      return;
    }
  }
  setRhythm(Rhythm::other());
  if (every.years() >= 1) {
    every_ = every.years(), unit_ = Unit::years();
  } else if (every.months() >= 1) {
    every_ = every.months(), unit_ = Unit::months();
  } else if (every.weeks() >= 1) {
    every_ = every.weeks(), unit_ = Unit::weeks();
  } else {
    every_ = std::max<std::int64_t>(every.days(), 1), unit_ = Unit::days();
  }
  every_ = std::min(every_, maxEvery);
  changed();
}

void ThingFormState::startNew(const NewOrigin& origin) {
  const FormRules& formRules = ThingForm::rules();
  const auto& chosen = origin.templateValue;
  title_ = chosen ? chosen->title : origin.initialTitle;
  category_ = chosen ? chosen->category : origin.initialCategory.value_or("other");
  if (chosen) mode_ = chosen->rule.mode;
  waitDays_ = formRules.waitDays.defaultValue;
  const auto& content = model_.contentCache();
  if (content && content->waitTimes && chosen && chosen->suggestionId) {
    auto postal = model_.state().readerProfile().postalCode;
    std::optional<std::string_view> code;
    if (postal) code = *postal;
    if (auto days = content->waitTimes->waitDays(*chosen->suggestionId, code)) waitDays_ = *days;
  }
  if (model_.pendingCustomRecurs()) {
    recurs_ = *model_.pendingCustomRecurs();
    model_.setPendingCustomRecurs(std::nullopt);
  }
  CalendarDate day = today();
  before_ = day.adding(formRules.dates.before);
  lastOn_ = day.adding(formRules.dates.lastOn);
  validUntil_ = day.adding(formRules.dates.validUntil);
  choice_ = Choice::user();
  if (origin.preset) {
    if (origin.preset->kind() == Recipient::Kind::contact) choice_ = Choice::contact(origin.preset->id());
    if (origin.preset->kind() == Recipient::Kind::group) choice_ = Choice::group(origin.preset->id());
  }
  if (chosen) {
    if (const auto* interval = chosen->rule.schedule.ifInterval()) applyEvery(interval->every);
  }
  if (given_.proposed) {
    ProposedAnswers presets = *given_.proposed;
    auto unsureHas = [&](std::string_view name) {
      return presets.unsure && std::ranges::find(*presets.unsure, name) != presets.unsure->end();
    };
    if (chosen) {
      presets.title.reset(), presets.category.reset(), presets.comesBack.reset(), presets.every.reset();
      presets.mode.reset();
      DateQuestion question = Engine::dateQuestion(answers());
      const auto* when = std::get_if<DateQuestion::When>(&question.value);
      if (!(when && when->comesBack)) presets.date.reset();
      bool dateUnsure = presets.date && unsureHas("date");
      presets.unsure = dateUnsure ? std::optional(std::vector<std::string>{"date"}) : std::nullopt;
    } else if (origin.initialCategory && presets.unsure) {
      std::erase(*presets.unsure, "category");
    }
    applyProposed(presets);
    isAssisted_ = true;
  }
  changed();
}

void ThingFormState::loadExisting(const Tracker& tracker) {
  title_ = tracker.title;
  category_ = tracker.category;
  noteText_ = tracker.note.value_or("");
  if (tracker.contactId) {
    choice_ = Choice::contact(*tracker.contactId);
  } else if (tracker.groupId) {
    choice_ = Choice::group(*tracker.groupId);
  } else {
    choice_ = Choice::user();
  }
  mode_ = tracker.rule.mode;
  if (tracker.rule.typicalWaitDays > 0) waitDays_ = tracker.rule.typicalWaitDays;
  if (const auto* interval = tracker.rule.schedule.ifInterval()) {
    recurs_ = true;
    applyEvery(interval->every);
  } else {
    recurs_ = false;
  }
  way_ = Way::before;
  auto listed = model_.entry(tracker.id);
  CalendarDate dueDay = listed && listed->cycle.dueDate ? *listed->cycle.dueDate : today();
  before_ = dueDay;
  auto lastDone = listed ? listed->cycle.lastDoneOn : std::nullopt;
  lastOn_ = lastDone ? *lastDone : today().adding(ThingForm::rules().dates.lastOn);
  // The anchor under the schedule's own key: a second anchor beside it never stands
  // in for it.
  AnchorDays anchors = model_.state().anchorsOf(tracker.id);
  if (auto own = anchors.find(Engine::anchorKey(tracker.rule)); own != anchors.end()) {
    validUntil_ = own->second;
  } else if (!anchors.empty()) {
    validUntil_ = anchors.begin()->second;
  } else {
    validUntil_ = dueDay;
  }
  changed();
}

void ThingFormState::prepare() {
  if (const NewOrigin* origin = newOrigin()) {
    startNew(*origin);
  } else {
    loadExisting(*currentTracker());
  }
  lastSeen_ = currentTracker();
  lastSeenCycle_ = listedCycle();
  hasSeen_ = true;
}

// ---- Saving ----

Tracker ThingFormState::editedThing(const Tracker& base, const ThingDraft& draft, bool asEdits) const {
  Tracker edited = base;
  std::string typed = Text::trimmedOfSpaces(title_);
  edited.title = typed.empty() && asEdits ? base.title : typed;
  edited.category = category_;
  switch (choice_.kind) {
    case Choice::Kind::user: edited.contactId.reset(), edited.groupId.reset(); break;
    case Choice::Kind::contact: edited.contactId = choice_.id, edited.groupId.reset(); break;
    case Choice::Kind::group: edited.contactId.reset(), edited.groupId = choice_.id; break;
    case Choice::Kind::newContact:
      if (!asEdits) edited.contactId.reset(), edited.groupId.reset();
      break;
  }
  edited.rule = draft.rule;
  edited.note = Engine::thingNote(noteText_);
  return edited;
}

ThingFormState::DueToStore ThingFormState::dueToStore(const Tracker& base, const ThingDraft& draft,
                                                      bool always) const {
  if (isAnchor(draft.rule)) {
    // An anchor thing keeps its stored anchor unless a date was asked of the user.
    DateQuestion question = Engine::dateQuestion(answers());
    bool asked = question.kind() == DateQuestion::Kind::when || question.kind() == DateQuestion::Kind::validity;
    if (asked) return {true, draft.dueDate};
    AnchorDays anchors = model_.state().anchorsOf(base.id);
    auto stored = anchors.find(Engine::anchorKey(draft.rule));
    return {true, stored == anchors.end() ? std::nullopt : std::optional(stored->second)};
  }
  if (always) return {true, draft.dueDate};
  auto listed = model_.entry(base.id);
  std::optional<CalendarDate> listedDue = listed ? listed->cycle.dueDate : std::nullopt;
  if (draft.dueDate && draft.dueDate != listedDue) return {true, draft.dueDate};
  return {};
}

std::optional<CalendarDate> ThingFormState::lastDoneToApply(const ThingDraft& draft) const {
  if (!draft.lastDone) return std::nullopt;
  auto done = lastDoneOn();
  if (done && *done == *draft.lastDone) return std::nullopt;
  return draft.lastDone;
}

void ThingFormState::saveBody(const Tracker& edited, const DueToStore& due,
                              const std::optional<CalendarDate>& lastDone) {
  model_.performUndoableEdit([&] {
    model_.saveTracker(edited, due.store ? due.day : std::nullopt);
    if (lastDone) model_.applyTrackerChange(Action::setLastTime(*lastDone), edited.id, false);
  });
}

void ThingFormState::saveEdits() {
  if (!existingOrigin()) return;
  Tracker base = *currentTracker();
  ThingDraft thingDraft = draft();
  Tracker edited = editedThing(base, thingDraft, true);
  DueToStore due = dueToStore(base, thingDraft, false);
  auto lastDone = lastDoneToApply(thingDraft);
  bool dueUnchanged = !due.store;
  if (isAnchor(thingDraft.rule)) {
    AnchorDays anchors = model_.state().anchorsOf(base.id);
    auto stored = anchors.find(Engine::anchorKey(thingDraft.rule));
    std::optional<CalendarDate> storedDay;
    if (stored != anchors.end()) storedDay = stored->second;
    dueUnchanged = due.day == storedDay;
  }
  if (edited == base && !lastDone && dueUnchanged) return;
  saveBody(edited, due, lastDone);
  model_.showToast(localizedFormat("edit.saved", {edited.title}), std::nullopt, AppModel::Toast::Button::undo);
}

void ThingFormState::saveEditsWhenIdle() {
  if (isCompactEdit() && path_.empty()) saveEdits();
}

std::optional<Cycle> ThingFormState::listedCycle() const {
  const Tracker* origin = existingOrigin();
  if (!origin) return std::nullopt;
  auto listed = model_.entry(origin->id);
  return listed ? std::optional(listed->cycle) : std::nullopt;
}

void ThingFormState::reloadWhenIdle() {
  if (!hasSeen_) return;
  // The listed cycle too: an engine action elsewhere moves the thing's last-done and
  // due days without touching its record, and answers loaded before it would write
  // the old days back at the next save.
  auto current = currentTracker();
  auto cycle = listedCycle();
  if (current == lastSeen_ && cycle == lastSeenCycle_) return;
  lastSeen_ = current;
  lastSeenCycle_ = cycle;
  if (isCompactEdit() && path_.empty() && current) loadExisting(*current);
}

void ThingFormState::save() {
  ThingDraft thingDraft = draft();
  std::optional<Contact> contact;
  std::optional<std::string> contactId;
  std::optional<std::string> groupId;
  switch (choice_.kind) {
    case Choice::Kind::user: break;
    case Choice::Kind::contact: contactId = choice_.id; break;
    case Choice::Kind::group: groupId = choice_.id; break;
    case Choice::Kind::newContact:
      contact = Contact{"contact-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString(),
                        Text::trimmedOfSpaces(newFirstName_), nonBlankOrNone(newLastName_),
                        nonBlankOrNone(newLocation_), std::nullopt};
      break;
  }
  if (auto current = currentTracker()) {
    Tracker edited = editedThing(*current, thingDraft, false);
    saveBody(edited, dueToStore(*current, thingDraft, true), lastDoneToApply(thingDraft));
  } else {
    const NewOrigin* origin = newOrigin();
    NewTracker thing;
    if (origin->templateValue) thing.suggestionId = origin->templateValue->suggestionId;
    thing.title = isOwn() ? Text::trimmedOfSpaces(title_)
                          : (origin->templateValue ? origin->templateValue->title : std::string());
    thing.category = category_;
    thing.contactId = contactId;
    thing.groupId = groupId;
    thing.rule = thingDraft.rule;
    thing.dueDate = thingDraft.dueDate;
    thing.note = Engine::thingNote(noteText_);
    std::set<std::string> groupIds;
    if (origin->preset && origin->preset->kind() == Recipient::Kind::group && model_.group(origin->preset->id())) {
      groupIds.insert(origin->preset->id());
    }
    if (calls_.addThing) calls_.addThing(thing, contact, groupIds);
  }
  if (given_.onDone) given_.onDone();
}

void ThingFormState::deleteThing() {
  auto current = currentTracker();
  if (current && calls_.deleteThing) calls_.deleteThing(current->id);
  if (given_.onDone) given_.onDone();
}

void ThingFormState::openShare() {
  auto current = currentTracker();
  if (!current) return;
  saveEdits();
  model_.setSelectedTrackerId(current->id);
  model_.askThingQuestion(AppModel::ThingQuestion::share);
}

// ---- The assistant's guesses ----

void ThingFormState::applyProposed(const ProposedAnswers& presets) {
  if (presets.title) title_ = *presets.title;
  if (presets.category) category_ = *presets.category;
  if (presets.comesBack) recurs_ = *presets.comesBack;
  if (presets.every) applyEvery(*presets.every);
  if (presets.mode) mode_ = *presets.mode;
  const NewOrigin* origin = newOrigin();
  bool presetPerson = origin && origin->preset && origin->preset->kind() != Recipient::Kind::user;
  if (!presetPerson && presets.personId) {
    choice_ = model_.contact(*presets.personId) ? Choice::contact(*presets.personId) : Choice::group(*presets.personId);
  }
  if (presets.date) {
    if (const auto* on = std::get_if<DateAnswer::LastOn>(&presets.date->value)) {
      way_ = Way::lastOn, lastOn_ = on->day;
    } else if (const auto* ago = std::get_if<DateAnswer::LastAgo>(&presets.date->value)) {
      way_ = Way::lastAgo, lastAgo_ = Span{ago->span};
    }
  }
  auto unsure = [&](std::string_view name) {
    return presets.unsure && std::ranges::find(*presets.unsure, name) != presets.unsure->end();
  };
  guesses_ = {};
  if (unsure("title")) guesses_.title = presets.title;
  if (unsure("category")) guesses_.category = presets.category;
  if (unsure("comesBack")) guesses_.comesBack = presets.comesBack;
  if (unsure("every")) guesses_.every = presets.every;
  if (unsure("mode")) guesses_.mode = presets.mode;
  if (unsure("date")) guesses_.date = presets.date;
  changed();
}

bool ThingFormState::isTitleGuessed() const { return guesses_.title == title_; }
bool ThingFormState::isCategoryGuessed() const { return guesses_.category == category_; }
bool ThingFormState::isComesBackGuessed() const { return guesses_.comesBack == recurs_; }
bool ThingFormState::rhythmMatchesGuess() const { return guesses_.every == rhythmDuration(); }
bool ThingFormState::isModeGuessed() const { return guesses_.mode == mode_; }
bool ThingFormState::dateMatchesGuess() const { return guesses_.date && guesses_.date == answers().date; }

bool ThingFormState::hasStandingGuess() const {
  return isTitleGuessed() || isCategoryGuessed() || isComesBackGuessed() || rhythmMatchesGuess() ||
         isModeGuessed() || dateMatchesGuess();
}

}  // namespace sorrelby
