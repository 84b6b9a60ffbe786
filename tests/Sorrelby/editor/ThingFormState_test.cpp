// The thing form over a started model on fakes, today fixed to 1 March 2026, with the
// echo string table: starting from each origin, the answers and their draft, saving
// (undo steps, toasts, records), reloading the compact edit list, and the
// assistant's guesses.

#include "Sorrelby/editor/ThingFormState.h"

#include <gtest/gtest.h>

#include <memory>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/UndoStack.h"
#include "tests/Sorrelby/editor/EditorFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace thing_form_state_test {

using namespace ThingForm;

CalendarDate day(int year, int month, int dayOfMonth) { return CalendarDate::fromYearMonthDay(year, month, dayOfMonth); }
const CalendarDate march1 = day(2026, 3, 1);

Tracker thingOf(std::string id, Schedule schedule, std::string title = "Vet") {
  Tracker tracker{.id = std::move(id), .title = std::move(title), .category = "health", .startDate = day(2025, 1, 1)};
  tracker.rule = Rule{std::move(schedule), Mode::task, 0};
  return tracker;
}

TrackerTemplate templateOf(std::optional<std::string> suggestionId, Schedule schedule) {
  return {"t", std::move(suggestionId), "Eyes", "health", Rule{std::move(schedule), Mode::task, 0}, "Look.", std::nullopt};
}

class FormRig {
 public:
  FormRig() : model(world.start()) {
    world.activity.setActive(true);
    model.attachUndoStack(&stack);
    model.setTodayOverride(march1);
  }

  std::unique_ptr<ThingFormState> open(Origin origin, bool compact = false,
                                       std::optional<ProposedAnswers> proposed = std::nullopt) {
    ThingFormState::Given given{std::move(origin), [this] { ++done; }, std::move(proposed), std::nullopt, {}, compact};
    ThingFormState::ModelCalls calls{
        [this](const NewTracker& thing, const std::optional<Contact>& contact, const std::set<std::string>& groups) {
          added.push_back({thing, contact, groups});
        },
        {}};
    auto form = std::make_unique<ThingFormState>(model, world.clock, std::move(given), std::move(calls));
    form->prepare();
    return form;
  }
  std::unique_ptr<ThingFormState> openNew(NewOrigin origin, std::optional<ProposedAnswers> proposed = std::nullopt) {
    return open(std::move(origin), false, std::move(proposed));
  }
  // Stores the thing (with an anchor day) outside any undo step.
  Tracker store(Tracker tracker, std::optional<CalendarDate> anchor = std::nullopt) {
    model.saveTracker(tracker, anchor);
    return tracker;
  }
  std::optional<CalendarDate> anchor(const std::string& id, const std::string& key) {
    auto anchors = model.state().anchorsOf(id);
    auto found = anchors.find(key);
    return found == anchors.end() ? std::nullopt : std::optional(found->second);
  }
  std::string toastText() { return model.toast() ? model.toastText().toStdString() : ""; }

  struct Added {
    NewTracker thing;
    std::optional<Contact> contact;
    std::set<std::string> groups;
  };
  MainBundleScope bundle{std::make_shared<EditorBundle>()};
  ModelWorld world;
  UndoStack stack;
  AppModel& model;
  std::vector<Added> added;
  int done = 0;
};

// ---- Starting ----

TEST(ThingFormStart, NewOwnThingStartsFromTheTypedTitleAndTheRulesDefaults) {
  FormRig rig;
  auto form = rig.openNew({std::nullopt, "Dentist", "health", std::nullopt, {}});
  EXPECT_EQ(form->title(), "Dentist");
  EXPECT_EQ(form->category(), "health");
  EXPECT_TRUE(form->recurs());
  EXPECT_EQ(form->rhythm(), Rhythm::usual(DateDuration(1, 0, 0, 0)));
  EXPECT_EQ(form->mode(), Mode::appointment);
  EXPECT_EQ(form->waitDays(), 14);
  EXPECT_EQ(form->way(), Way::within);
  EXPECT_EQ(form->choice(), Choice::user());
  EXPECT_EQ(form->before(), day(2026, 4, 1));
  EXPECT_EQ(form->lastOn(), day(2026, 2, 1));
  EXPECT_EQ(form->validUntil(), day(2027, 3, 1));
  EXPECT_TRUE(form->isOwn());
  EXPECT_EQ(rig.openNew({})->category(), "other");
}

TEST(ThingFormStart, TemplatesPresetsAndThePendingRecursAnswer) {
  struct Case {
    const char* name;
    std::optional<TrackerTemplate> chosen;
    std::optional<Recipient> preset;
    std::optional<bool> pending;
    Rhythm rhythm;
    std::int64_t every;
    Unit unit;
    bool recurs;
    Choice choice;
    bool own;
  };
  const Case cases[] = {
      {"usual interval", templateOf("eyes", Schedule::interval(DateDuration(2, 0, 0, 0))), std::nullopt, std::nullopt,
       Rhythm::usual(DateDuration(2, 0, 0, 0)), 1, Unit::years(), true, Choice::user(), false},
      {"5 weeks", templateOf("eyes", Schedule::interval(DateDuration(0, 0, 5, 0))), Recipient::group("g1"),
       std::nullopt, Rhythm::other(), 5, Unit::weeks(), true, Choice::group("g1"), false},
      {"1 year 6 months", templateOf(std::nullopt, Schedule::interval(DateDuration(1, 6, 0, 0))),
       Recipient::contact("c1"), std::nullopt, Rhythm::other(), 1, Unit::years(), true, Choice::contact("c1"), true},
      {"once, pending false", templateOf("eyes", Schedule::once()), Recipient::user(), false,
       Rhythm::usual(DateDuration(1, 0, 0, 0)), 1, Unit::years(), false, Choice::user(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    rig.model.setPendingCustomRecurs(c.pending);
    auto form = rig.openNew({c.chosen, "", std::nullopt, c.preset, {}});
    EXPECT_EQ(form->title(), "Eyes");
    EXPECT_EQ(form->mode(), Mode::task);
    EXPECT_EQ(form->rhythm(), c.rhythm);
    EXPECT_EQ(form->every(), c.every);
    EXPECT_EQ(form->unit(), c.unit);
    EXPECT_EQ(form->recurs(), c.recurs);
    EXPECT_EQ(form->choice(), c.choice);
    EXPECT_EQ(form->isOwn(), c.own);
    EXPECT_FALSE(rig.model.pendingCustomRecurs());
  }
}

TEST(ThingFormStart, ExistingThingLoadsItsAnswersFromTheListing) {
  FormRig rig;
  Tracker weekly = thingOf("w", Schedule::interval(DateDuration(0, 0, 5, 0)));
  weekly.groupId = "g1";
  weekly.note = "Bring the card";
  rig.store(weekly);
  auto form = rig.open(weekly);
  EXPECT_TRUE(form->recurs());
  EXPECT_EQ(form->rhythm(), Rhythm::other());
  EXPECT_EQ(form->every(), 5);
  EXPECT_EQ(form->unit(), Unit::weeks());
  EXPECT_EQ(form->waitDays(), 14) << "a typical wait of 0 keeps the default";
  EXPECT_EQ(form->choice(), Choice::group("g1"));
  EXPECT_EQ(form->noteText(), "Bring the card");
  EXPECT_EQ(form->way(), Way::before);
  EXPECT_EQ(form->lastOn(), day(2026, 2, 1)) << "never done: today plus the offset";

  // Not listed, no anchors: today for the due day and the validity.
  Tracker unlisted = thingOf("gone", Schedule::once());
  auto orphan = rig.open(unlisted);
  EXPECT_FALSE(orphan->recurs());
  EXPECT_EQ(orphan->before(), march1);
  EXPECT_EQ(orphan->validUntil(), march1);

  // Two anchors: the schedule's own key seeds the validity.
  Tracker passport = thingOf("p", Schedule::anchor("expiry", DateDuration(0, -6, 0, 0), true));
  rig.model.saveTracker(thingOf("p", Schedule::interval(DateDuration(1, 0, 0, 0))), day(2026, 1, 5));  // "p.due"
  rig.store(passport, day(2030, 6, 1));
  EXPECT_EQ(rig.open(passport)->validUntil(), day(2030, 6, 1));
}

TEST(ThingFormStart, UnitReadsOnlyItsFourRawTexts) {
  EXPECT_EQ(Unit::fromRaw("weeks"), Unit::weeks());
  for (const char* text : {"Weeks", "week", "", "years "}) EXPECT_FALSE(Unit::fromRaw(text)) << text;
}

// ---- Answers, draft, save check ----

TEST(ThingFormAnswers, DraftsFromTheWayAndTheRhythm) {
  FormRig rig;
  auto form = rig.openNew({std::nullopt, "Vet", std::nullopt, std::nullopt, {}});

  form->setRhythm(Rhythm::other());
  form->setUnit(Unit::weeks());
  ASSERT_TRUE(form->setEvery(0));
  EXPECT_EQ(form->rhythmDuration(), DateDuration(0, 0, 1, 0));
  EXPECT_TRUE(form->setEvery(150));
  EXPECT_FALSE(form->setEvery(1000));
  EXPECT_EQ(form->every(), 150);
  form->setEvery(3);
  form->setUnit(Unit::months());
  EXPECT_EQ(form->rhythmDuration(), DateDuration(0, 3, 0, 0));

  form->setRhythm(Rhythm::usual(DateDuration(0, 1, 0, 0)));
  form->setWithin(Span{DateDuration(0, 0, 2, 0)});
  ThingDraft within = form->draft();
  EXPECT_EQ(within.rule.schedule, Schedule::interval(DateDuration(0, 1, 0, 0)));
  EXPECT_EQ(within.dueDate, day(2026, 3, 15));
  EXPECT_FALSE(within.lastDone);

  form->setWay(Way::lastAgo);
  form->setLastAgo(Span{DateDuration(0, 0, 0, 10)});
  EXPECT_EQ(form->draft().dueDate, day(2026, 3, 19)) << "today - 10 days + 1 month";

  form->setWay(Way::lastOn);
  form->setLastOn(day(2026, 2, 10));
  EXPECT_EQ(form->answers().date, DateAnswer::lastOn(day(2026, 2, 10)));

  form->setRecurs(false);
  form->setWay(Way::before);
  form->setBefore(day(2026, 5, 2));
  ThingDraft once = form->draft();
  EXPECT_EQ(once.rule.schedule, Schedule::anchor("due", DateDuration(), false));
  EXPECT_EQ(once.dueDate, day(2026, 5, 2));
  EXPECT_EQ(form->preview(), "add.previewBefore(" + dateLongText(day(2026, 5, 2)) + ") add.previewRemindAppointment(" +
                                 dateLongText(day(2026, 4, 4)) + ")");
  form->setMode(Mode::task);
  form->setBefore(march1);
  EXPECT_EQ(form->preview(), "add.previewBefore(" + dateLongText(march1) + ") [add.previewNowTask]");
}

TEST(ThingFormAnswers, SaveCheck) {
  FormRig rig;
  auto own = rig.openNew({std::nullopt, " \t", std::nullopt, std::nullopt, {}});
  EXPECT_FALSE(own->canSave());
  own->setTitle("Vet");
  EXPECT_TRUE(own->canSave());
  own->setChoice(Choice::newContact());
  own->setNewFirstName("  ");
  EXPECT_FALSE(own->canSave());
  auto catalogue = rig.openNew({templateOf("eyes", Schedule::once()), "", std::nullopt, std::nullopt, {}});
  catalogue->setTitle("");
  EXPECT_TRUE(catalogue->canSave());
}

// ---- Saving ----

TEST(ThingFormSave, EditsSaveOnlyWhatChangedInOneStep) {
  FormRig rig;
  Tracker vet = rig.store(thingOf("v", Schedule::interval(DateDuration(1, 0, 0, 0)), "Dr."));
  auto form = rig.open(vet, true);

  form->saveEdits();
  EXPECT_EQ(rig.stack.undoCount(), 0u) << "nothing changed";
  EXPECT_FALSE(rig.model.toast());

  form->setRhythm(Rhythm::usual(DateDuration(0, 6, 0, 0)));
  form->setTitle("  ");
  form->saveEdits();
  EXPECT_EQ(rig.stack.undoCount(), 1u);
  EXPECT_EQ(rig.toastText(), "edit.saved(Dr.)");
  Tracker saved = rig.model.entry("v")->tracker;
  EXPECT_EQ(saved.title, "Dr.") << "a blank title keeps the stored one";
  EXPECT_EQ(saved.rule.schedule, Schedule::interval(DateDuration(0, 6, 0, 0)));
  ASSERT_TRUE(rig.model.undo());
  EXPECT_EQ(rig.model.entry("v")->tracker, vet);
}

TEST(ThingFormSave, AnchorThingsKeepTheirAnchor) {
  FormRig rig;
  // A done one-time thing: no date is asked, its note is edited.
  Tracker once = thingOf("o", Schedule::anchor("due", DateDuration(), false));
  rig.store(once, day(2026, 2, 1));
  rig.model.applyTrackerChange(Action::setLastTime(day(2026, 2, 1)), "o", false);
  ASSERT_EQ(rig.model.entry("o")->cycle.status, Status::ended);
  auto form = rig.open(rig.model.entry("o")->tracker, true);
  form->setNoteText("kept");
  form->saveEdits();
  EXPECT_EQ(rig.anchor("o", "due"), day(2026, 2, 1));
  EXPECT_EQ(rig.model.entry("o")->cycle.status, Status::ended);
  EXPECT_EQ(rig.model.entry("o")->tracker.note, "kept");

  // A catalogue anchor with an offset, untouched: nothing saved.
  Tracker passport = thingOf("p", Schedule::anchor("expiry", DateDuration(0, 6, 0, 0), true));
  passport.entryId = "passport";
  rig.store(passport, day(2030, 6, 1));
  std::size_t steps = rig.stack.undoCount();
  rig.open(passport, true)->saveEdits();
  EXPECT_EQ(rig.stack.undoCount(), steps);

  // Two anchors: the schedule's own stays.
  rig.model.saveTracker(thingOf("p", Schedule::interval(DateDuration(1, 0, 0, 0))), day(2026, 1, 5));
  rig.store(passport, day(2030, 6, 1));
  auto two = rig.open(passport, true);
  two->setNoteText("x");
  two->saveEdits();
  EXPECT_EQ(rig.anchor("p", "expiry"), day(2030, 6, 1));
}

TEST(ThingFormSave, ExplicitSaveOfNewAndExistingThings) {
  FormRig rig;
  rig.model.commitState([](GlobalState& state, const std::string& stamp, const std::string& device) {
    (void)device;
    state.groups.set("g1", Stamped<ContactGroup>(ContactGroup{"g1", "Family"}, stamp, "test"));
  });
  auto forContact = rig.openNew({std::nullopt, " Vet ", std::nullopt, Recipient::group("g1"), {}});
  forContact->setChoice(Choice::newContact());
  forContact->setNewFirstName(" Ann ");
  forContact->save();
  auto gone = rig.openNew({std::nullopt, "Vet", std::nullopt, Recipient::group("g2"), {}});
  gone->setChoice(Choice::newContact());
  gone->setNewFirstName("Bo");
  gone->save();
  auto catalogue = rig.openNew({templateOf("eyes", Schedule::once()), "", std::nullopt, std::nullopt, {}});
  catalogue->setTitle("typed");
  catalogue->save();
  ASSERT_EQ(rig.added.size(), 3u);
  EXPECT_TRUE(rig.added[0].contact->id.starts_with("contact-"));
  EXPECT_EQ(rig.added[0].contact->firstName, "Ann");
  EXPECT_EQ(rig.added[0].thing.title, "Vet");
  EXPECT_EQ(rig.added[0].groups, std::set<std::string>{"g1"});
  EXPECT_TRUE(rig.added[1].groups.empty());
  EXPECT_EQ(rig.added[2].thing.title, "Eyes");
  EXPECT_EQ(rig.added[2].thing.suggestionId, "eyes");
  EXPECT_EQ(rig.done, 3);

  Tracker vet = rig.store(thingOf("v", Schedule::interval(DateDuration(1, 0, 0, 0))));
  auto page = rig.open(vet);
  page->setTitle("Vet 2");
  page->save();
  EXPECT_EQ(rig.model.entry("v")->tracker.title, "Vet 2");
  EXPECT_FALSE(rig.model.toast()) << "the toolbar's save shows no toast";
  EXPECT_EQ(rig.done, 4);
}

TEST(ThingFormSave, CompactEditListReloadsWhileNoPageIsOpen) {
  FormRig rig;
  Tracker vet = rig.store(thingOf("v", Schedule::interval(DateDuration(1, 0, 0, 0))));
  auto form = rig.open(vet, true);
  form->setTitle("typed, unsaved");
  form->setPath({Step::note});
  Tracker renamed = vet;
  renamed.title = "Renamed";
  rig.store(renamed);
  EXPECT_EQ(form->title(), "typed, unsaved") << "a page is open";
  form->setPath({});
  renamed.title = "Again";
  rig.store(renamed);
  EXPECT_EQ(form->title(), "Again");
}

// ---- Guesses ----

TEST(ThingFormGuesses, UnsurePresetsStandUntilChanged) {
  FormRig rig;
  ProposedAnswers presets;
  presets.title = "Eyes";
  presets.category = "health";
  presets.every = DateDuration(2, 0, 0, 0);
  presets.personId = "g9";
  presets.date = DateAnswer::lastAgo(DateDuration(0, 3, 0, 0));
  presets.unsure = std::vector<std::string>{"title", "category", "every"};
  auto form = rig.openNew({std::nullopt, "", std::nullopt, std::nullopt, {}}, presets);
  EXPECT_TRUE(form->isAssisted());
  EXPECT_TRUE(form->isTitleGuessed());
  EXPECT_TRUE(form->isCategoryGuessed());
  EXPECT_TRUE(form->rhythmMatchesGuess());
  EXPECT_FALSE(form->dateMatchesGuess());
  EXPECT_EQ(form->choice(), Choice::group("g9")) << "no such contact";
  EXPECT_EQ(form->way(), Way::lastAgo);
  form->setTitle("Eye test");
  form->setCategory("home");
  EXPECT_TRUE(form->hasStandingGuess());
  form->setRhythm(Rhythm::usual(DateDuration(1, 0, 0, 0)));
  EXPECT_FALSE(form->hasStandingGuess());

  // On a suggestion, only the person and a date stay; a kind filter is never a guess.
  auto onTemplate = rig.openNew({templateOf("eyes", Schedule::interval(DateDuration(0, 1, 0, 0))), "", std::nullopt,
                                 Recipient::contact("c1"), {}},
                                presets);
  EXPECT_EQ(onTemplate->title(), "Eyes");
  EXPECT_EQ(onTemplate->rhythm(), Rhythm::usual(DateDuration(0, 1, 0, 0)));
  EXPECT_EQ(onTemplate->choice(), Choice::contact("c1"));
  EXPECT_FALSE(onTemplate->hasStandingGuess());
  auto filtered = rig.openNew({std::nullopt, "", "home", std::nullopt, {}}, presets);
  EXPECT_EQ(filtered->category(), "health");
  EXPECT_FALSE(filtered->isCategoryGuessed());
}

}  // namespace thing_form_state_test
}  // namespace sorrelby

namespace sorrelby {
namespace thing_form_state_test {

using namespace ThingForm;

// ---- Steps, labels, choices ----

TEST(ThingFormSteps, TypicalListsAndAShrinkingListCapsThePage) {
  FormRig rig;
  using enum Step;
  auto own = rig.openNew({std::nullopt, "Vet", std::nullopt, std::nullopt, {}});
  EXPECT_EQ(own->steps(), (std::vector<Step>{what, who, recurs, often, appointment, wait, date}));
  own->setRecurs(false);
  own->setMode(Mode::task);
  EXPECT_EQ(own->steps(), (std::vector<Step>{what, who, recurs, appointment, date}));
  TrackerTemplate eyes = templateOf("eyes", Schedule::interval(DateDuration(1, 0, 0, 0)));
  eyes.rule.mode = Mode::appointment;
  auto catalogue = rig.openNew({eyes, "", std::nullopt, std::nullopt, {}});
  EXPECT_EQ(catalogue->steps(), (std::vector<Step>{who, often, wait, date}));

  own->setTitle(" \t");
  EXPECT_FALSE(own->canAdvance());
  own->setTitle("Vet");
  own->setRecurs(true);
  own->setMode(Mode::appointment);
  for (int page = 0; page < 6; ++page) own->advance();
  EXPECT_EQ(own->question(own->steps()[own->pageIndex()]), "[add.dueQuestion]");
  EXPECT_EQ(own->stepCounter(), "wizard.step(7|8)");
  own->setRecurs(false);
  own->setMode(Mode::task);  // five steps left: page 6 is capped to the final page
  EXPECT_EQ(own->pageIndex(), 5u);
  EXPECT_TRUE(own->isFinalPage());
  EXPECT_EQ(own->advanceLabel(), "[add.save]");
  EXPECT_EQ(own->progress(), (std::pair<std::size_t, std::size_t>{6, 6}));
  own->goBack();
  EXPECT_EQ(own->pageIndex(), 4u);
  EXPECT_FALSE(own->isFinalPage());
}

TEST(ThingFormSteps, LabelsOfRhythmsWaitsAndSpans) {
  FormRig rig;
  EXPECT_EQ(ThingFormState::rhythmText(Rhythm::other()), "[add.rhythmOther]");
  EXPECT_EQ(ThingFormState::rhythmText(Rhythm::usual(DateDuration(1, 6, 0, 0))), "rhythm.months(18)");
  EXPECT_EQ(ThingFormState::rhythmText(Rhythm::usual(DateDuration(0, 0, 0, 14))), "rhythm.weeks(2)");
  const std::pair<std::int64_t, std::string> waits[] = {
      {365, "[add.waitYear]"}, {360, "add.waitMonths(12)"}, {364, "add.waitWeeks(52)"},
      {210, "add.waitMonths(7)"}, {7, "add.waitWeeks.exactlyOne"}, {10, "add.waitDays(10)"},
      {0, "add.waitMonths(0)"}};
  for (const auto& [days, text] : waits) EXPECT_EQ(ThingFormState::waitText(days), text) << days;
  EXPECT_EQ(ThingFormState::spanText(Span{DateDuration(1, 6, 0, 0)}), "add.spanYears.exactlyOne");
  EXPECT_EQ(ThingFormState::spanText(Span{DateDuration(0, 0, 0, 10)}), "add.spanWeeks(0)");

  auto form = rig.openNew({});
  EXPECT_EQ(form->waitChoices(), ThingForm::rules().waitDays.choices);
  form->setWaitDays(45);
  std::vector<std::int64_t> grown = ThingForm::rules().waitDays.choices;
  grown.push_back(45);
  std::ranges::sort(grown);
  EXPECT_EQ(form->waitChoices(), grown);
}

TEST(ThingFormSteps, WaysDayBoundsAndFocus) {
  FormRig rig;
  auto form = rig.openNew({std::nullopt, "Vet", std::nullopt, std::nullopt, {}});
  EXPECT_EQ(form->earliestBefore(), march1);
  EXPECT_EQ(form->latestLastOn(), march1);
  rig.model.setTodayOverride(std::nullopt);
  EXPECT_EQ(form->earliestBefore(), rig.model.today());
  rig.model.setTodayOverride(march1);

  EXPECT_EQ(form->waysShown().size(), 5u);
  form->chooseWay(Way::lastAgo);
  EXPECT_EQ(form->focus(), Field::lastAgo);
  form->setRecurs(false);
  EXPECT_EQ(form->way(), Way::within) << "a thing that no longer comes back leaves the last-time ways";
  EXPECT_EQ(form->focus(), Field::within);
  EXPECT_EQ(form->waysShown(), (std::vector<Way>{Way::within, Way::before, Way::asap}));
  form->chooseWay(Way::asap);
  EXPECT_FALSE(form->focus());

  Tracker vet = rig.store(thingOf("v", Schedule::interval(DateDuration(1, 0, 0, 0))));
  EXPECT_FALSE(rig.open(vet)->earliestBefore()) << "an existing thing takes any day";
}

TEST(ThingFormSteps, ChoosingAnOptionClosesOnlyTheCompactEditPage) {
  FormRig rig;
  Tracker vet = rig.store(thingOf("v", Schedule::interval(DateDuration(1, 0, 0, 0))));
  struct Case {
    bool compact;
    bool existing;
    std::size_t left;
  };
  for (const Case c : {Case{true, true, 0}, Case{false, true, 1}, Case{true, false, 1}}) {
    auto form = c.existing ? rig.open(vet, c.compact) : rig.open(NewOrigin{}, c.compact);
    form->setPath({Step::appointment});
    std::size_t steps = rig.stack.undoCount();
    form->chooseOption([&] { form->setMode(Mode::appointment); });
    EXPECT_EQ(form->path().size(), c.left) << c.compact << c.existing;
    // Only the closed page saves, in one step.
    EXPECT_EQ(rig.stack.undoCount(), steps + (c.left == 0 ? 1 : 0)) << c.compact << c.existing;
  }
  // A kind chosen on the list with no page open is saved at once.
  auto list = rig.open(vet, true);
  list->setCategory("home");
  EXPECT_EQ(rig.model.entry("v")->tracker.category, "home");
  auto edit = rig.open(vet, true);
  auto options = edit->forWhomOptions();
  EXPECT_NE(options.back().value, Choice::newContact()) << "no new contact on the edit list";
  EXPECT_EQ(rig.open(NewOrigin{})->forWhomOptions().back().value, Choice::newContact());
}

TEST(ThingFormSteps, SeasonSummaryAndHeading) {
  FormRig rig;
  Tracker garden = thingOf("g", Schedule::seasonal(MonthDay::fromMonthDay(5, 1), MonthDay::fromMonthDay(9, 30)));
  garden.entryId = "garden";
  rig.store(garden);
  auto form = rig.open(garden);
  std::int64_t year = calendarDateOf(rig.world.clock.now(), Calendar::current()).year();
  EXPECT_EQ(form->summary(Step::date), "add.season(" + dayMonthLongText(day(year, 5, 1)) + "|" +
                                           dayMonthLongText(day(year, 9, 30)) + ")");
  EXPECT_EQ(form->headingText(), "[edit.title]");
  EXPECT_EQ(rig.openNew({})->summary(Step::what), "");
  EXPECT_EQ(rig.openNew({templateOf("eyes", Schedule::once()), "", std::nullopt, std::nullopt, {}})->headingText(),
            "Eyes");
}

// ---- Guesses and the assistant block ----

TEST(ThingFormGuesses, AssistHeaderEscapesTheTitleAndKeepsOnePeriod) {
  FormRig rig;
  ProposedAnswers presets;
  presets.unsure = std::vector<std::string>{"date"};
  presets.date = DateAnswer::lastAgo(DateDuration(0, 6, 0, 0));
  TrackerTemplate suggestion = templateOf("eyes", Schedule::interval(DateDuration(1, 0, 0, 0)));
  suggestion.title = "<b>x</b>.";
  ThingFormState::Given given{NewOrigin{suggestion, "", std::nullopt, std::nullopt, {}}, {}, presets, std::nullopt,
                              [] {}, false};
  ThingFormState form(rig.model, rig.world.clock, std::move(given), {});
  form.prepare();
  ASSERT_TRUE(form.dateMatchesGuess());
  TextRuns header = form.assistHeader();
  EXPECT_EQ(plainText(header), "add.assistRecognized(<b>x</b>.) [add.assistCheckGuesses] ");
  std::string styled = styledText(header, Appearance::light);
  EXPECT_TRUE(styled.starts_with("add.assistRecognized(&lt;b&gt;x&lt;/b&gt;.) [add.assistCheckGuesses] <img "))
      << styled;
  EXPECT_NE(styled.find("image://icon/exclamationmark.triangle.fill?color=%23ff6b4a"), std::string::npos) << styled;
  EXPECT_EQ(form.questionRuns(Step::date).size(), 2u);
  form.setLastAgo(Span{DateDuration(1, 0, 0, 0)});
  EXPECT_EQ(plainText(form.assistHeader()), "add.assistRecognized(<b>x</b>.)");
}

TEST(ThingFormSave, ReloadFollowsEngineActionsOnlyAfterTheFirstValue) {
  FormRig rig;
  Tracker vet = rig.store(thingOf("v", Schedule::interval(DateDuration(1, 0, 0, 0))));
  ThingFormState::Given given{vet, {}, std::nullopt, std::nullopt, {}, true};
  ThingFormState form(rig.model, rig.world.clock, std::move(given), {});
  form.setTitle("not loaded");
  Tracker renamed = vet;
  renamed.title = "Renamed";
  rig.store(renamed);
  EXPECT_EQ(form.title(), "not loaded") << "nothing before the form has started";
  form.prepare();
  rig.model.applyTrackerChange(Action::setLastTime(day(2026, 2, 20)), "v", false);
  EXPECT_EQ(form.lastOn(), day(2026, 2, 20)) << "an engine action reloads the list";
}

}  // namespace thing_form_state_test
}  // namespace sorrelby
