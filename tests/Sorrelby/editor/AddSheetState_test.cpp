// The add sheet over a model on fakes and the scripted model: the suggestion list,
// the texts of its controls, the hand-over to the form, readings of a sentence and
// the requests the sheet consumes when it appears.

#include "Sorrelby/editor/AddSheetState.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <chrono>
#include <functional>

#include "Sorrelby/editor/AddSheetRequests.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/editor/EditorFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace add_sheet_state_test {

using Text = AddSheetState::LocalizedText;

const CatalogEntry dentist = entry("dentist", "Dentiste");
const CatalogEntry kidsDentist = entry("kids-dentist", "DÉNTISTE");
const CatalogEntry eyes = entry("eyes", "Examen de la vue");
const CatalogEntry boiler = entry("boiler", "Entretien de la chaudière", "home", Mode::task);
const CatalogEntry tyres = entry("tyres", "Pneus", "car");  // a kind without a style

// The built-in kinds, home labelled "Maison" by the user.
CategoryStyles sheetStyles() {
  CategoryStyles styles(healthHomeOther());
  CategoryStyles::Table table;
  table.set("row", Stamped<Category>({"home", "Maison", "paletteOchre", 0}, "2026-01-01T00:00:00Z", "test"));
  styles.update(table);
  return styles;
}

class SheetRig {
 public:
  explicit SheetRig(bool compact = false, std::function<void(AppModel&)> before = {})
      : requests(started(std::move(before))),
        sheet(model(), requests, assistant, world.clock, [this] { return catalog; }, compact) {}

  // Runs the main queue and the clock until `done`.
  void until(const std::function<bool()>& done) {
    for (int turns = 0; !done(); ++turns) {
      ASSERT_LT(turns, 100) << "never";
      if (world.main.pending() > 0) {
        world.main.runPosted();
      } else if (!world.main.waitForPosted(std::chrono::milliseconds(100))) {
        world.clock.advance(ThingAssistant::retrySeconds);
      }
    }
  }
  // Runs what is posted now and what the model's worker posts within a moment.
  void drain() {
    do {
      world.main.runPosted();
    } while (world.main.waitForPosted(std::chrono::milliseconds(100)));
  }
  // Submits `sentence` and waits until the reading ends.
  void read(const std::string& sentence) {
    sheet.setQuery(sentence);
    sheet.submit();
    until([this] { return !sheet.isReading(); });
  }
  AppModel& model() { return world.model(); }

  MainBundleScope bundle{std::make_shared<EditorBundle>()};
  ModelWorld world;
  CategoryStyles styles = sheetStyles();
  ScriptedLanguageModel languageModel;
  ThingAssistant assistant{languageModel, world.clock, world.main, styles, smallPromptFile()};
  std::vector<CatalogEntry> catalog = {dentist, boiler, kidsDentist, tyres, eyes};
  AddSheetRequests requests;
  AddSheetState sheet;

 private:
  AppModel& started(std::function<void(AppModel&)> before) {
    AppModel& model = world.start();
    if (before) before(model);
    return model;
  }
};

std::vector<std::string> idsOf(const std::vector<AddSheetState::SuggestionGroup>& groups) {
  std::vector<std::string> ids;
  for (const auto& group : groups) {
    ids.push_back(group.category + ":");
    for (const auto& suggestion : group.templates) ids.back() += " " + suggestion.id;
  }
  return ids;
}

TEST(AddSheet, SuggestionsByTypedTextAndFilters) {
  SheetRig rig;
  struct Case {
    const char* query;
    Categories::FilterSet filters;
    std::vector<std::string> groups;
    std::optional<Text> noMatch;
  };
  const Case cases[] = {
      {"", {}, {"health: dentist kids-dentist eyes", "home: boiler"}, std::nullopt},
      {" \tdentiste ", {}, {"health: dentist kids-dentist"}, std::nullopt},
      {"DENTISTÉ", {}, {"health: dentist kids-dentist"}, std::nullopt},
      {"maison", {}, {"home: boiler"}, std::nullopt},  // the kind's name: all of its entries
      {"dentiste", {"home"}, {}, Text{"add.noMatch", {"dentiste"}}},
      {"", {"home"}, {"home: boiler"}, std::nullopt},
      {"", {"car"}, {}, std::nullopt},  // blank: no note
      {"pneus", {}, {}, Text{"add.noMatch", {"pneus"}}},
  };
  for (const auto& c : cases) {
    rig.sheet.setQuery(c.query);
    rig.sheet.setFilters(c.filters);
    EXPECT_EQ(idsOf(rig.sheet.groups()), c.groups) << "\"" << c.query << "\"";
    EXPECT_EQ(rig.sheet.noMatchNote(), c.noMatch) << "\"" << c.query << "\"";
  }
  EXPECT_EQ(rig.sheet.noMatchNoteText().toStdString(), "add.noMatch(pneus)");
  rig.sheet.setQuery("");
  EXPECT_EQ(rig.sheet.noMatchNoteText(), QString());
}

TEST(AddSheet, TextsOfTheFieldAndTheButton) {
  struct Case {
    bool available;
    bool compact;
    const char* prompt;
  };
  for (const Case& c : {Case{true, false, "add.searchPromptAssist"}, Case{true, true, "add.searchPromptAssistShort"},
                        Case{false, false, "add.searchPrompt"}}) {
    SheetRig rig(c.compact);
    if (!c.available) rig.languageModel.setAvailability({LanguageModelAvailability::Reason::other});
    rig.sheet.appear();
    EXPECT_EQ(rig.sheet.canAssist(), c.available);
    EXPECT_EQ(rig.sheet.fieldPrompt(), (Text{c.prompt, {}}));
    EXPECT_EQ(rig.sheet.isSearching(), !c.compact);  // the field takes the focus in the regular layout
  }
  SheetRig rig;
  EXPECT_EQ(rig.sheet.addButton(), (Text{"add.other", {}}));
  rig.sheet.setQuery("  Vidange\t");
  EXPECT_EQ(rig.sheet.addButton(), (Text{"add.addTyped", {"Vidange"}}));
  EXPECT_EQ(rig.sheet.addButtonText().toStdString(), "add.addTyped(Vidange)");
}

TEST(AddSheet, WhileItShowsTheSheetFollowsTheModel) {
  // A model server started after the sheet came on screen: the sheet offers the
  // reading at once, prewarmed; stopped again, it no longer does.
  SheetRig rig;
  rig.languageModel.setAvailability({LanguageModelAvailability::Reason::modelNotReady});
  rig.sheet.appear();
  ASSERT_FALSE(rig.sheet.canAssist());
  QSignalSpy changes(&rig.sheet, &AddSheetState::canAssistChanged);
  rig.languageModel.setAvailability(LanguageModelAvailability::available());
  EXPECT_TRUE(rig.sheet.canAssist());
  EXPECT_EQ(rig.sheet.fieldPrompt(), (Text{"add.searchPromptAssist", {}}));
  EXPECT_TRUE(rig.assistant.hasPrewarmedSession());
  rig.languageModel.setAvailability({LanguageModelAvailability::Reason::modelNotReady});
  EXPECT_FALSE(rig.sheet.canAssist());
  EXPECT_EQ(changes.count(), 2);

  // Gone from the screen, the sheet asks nothing until it shows again.
  rig.sheet.disappear();
  rig.languageModel.setAvailability(LanguageModelAvailability::available());
  EXPECT_FALSE(rig.sheet.canAssist());
  rig.sheet.appear();
  EXPECT_TRUE(rig.sheet.canAssist());
}

TEST(AddSheet, WhatTheFormStartsFrom) {
  SheetRig rig(false, [](AppModel& model) { model.setAddingFor(Recipient::contact("c1")); });
  EXPECT_EQ(rig.sheet.formStart(), std::nullopt);

  // Without the assistant, submitting opens an own thing titled with the trimmed text.
  rig.languageModel.setAvailability({LanguageModelAvailability::Reason::other});
  rig.sheet.appear();
  rig.sheet.setQuery("  Vidange de la voiture \t");
  rig.sheet.setFilters({"home"});
  rig.sheet.submit();
  AddSheetState::FormStart own;
  own.identity = "own";
  own.initialTitle = "Vidange de la voiture";
  own.initialCategory = "home";
  own.preset = Recipient::contact("c1");
  EXPECT_EQ(rig.sheet.formStart(), own);
  EXPECT_TRUE(rig.languageModel.requests().empty());

  // The initial category only with exactly one filter, and never on a suggestion.
  rig.sheet.setFilters({"home", "health"});
  EXPECT_EQ(rig.sheet.formStart()->initialCategory, std::nullopt);
  rig.sheet.setFilters({});
  EXPECT_EQ(rig.sheet.formStart()->initialCategory, std::nullopt);
  rig.sheet.backToList();
  rig.sheet.setFilters({"health"});
  rig.sheet.choose(TrackerTemplate::suggesting(dentist));
  const auto onSuggestion = rig.sheet.formStart();
  ASSERT_TRUE(onSuggestion);
  EXPECT_EQ(onSuggestion->identity, "dentist");
  EXPECT_EQ(onSuggestion->chosenTemplate, TrackerTemplate::suggesting(dentist));
  EXPECT_EQ(onSuggestion->initialTitle, "");
  EXPECT_EQ(onSuggestion->initialCategory, std::nullopt);

  // Back to the list: the text and the filters as they were.
  rig.sheet.backToList();
  EXPECT_FALSE(rig.sheet.showsForm());
  EXPECT_EQ(rig.sheet.query(), "  Vidange de la voiture \t");
  EXPECT_EQ(rig.sheet.filters(), Categories::FilterSet{"health"});
}

TEST(AddSheet, TheRecognisedSuggestionIsOfferedAndTheOwnThingCanComeBack) {
  SheetRig rig;
  rig.sheet.appear();
  rig.languageModel.queueAnswer(R"({"title": "examen de la vue", "suggestion": "Examen de la vue"})");
  rig.read("examen de la vue chaque année");
  ASSERT_TRUE(rig.sheet.proposed());
  EXPECT_EQ(rig.sheet.proposed()->suggestionId, "eyes");

  // The own thing's form offers the suggestion, and has no own-instead action.
  auto start = rig.sheet.formStart();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->identity, "own");
  EXPECT_EQ(start->initialTitle, "examen de la vue chaque année");
  EXPECT_EQ(start->proposed, rig.sheet.proposed());
  EXPECT_EQ(start->offer, (AddSheetState::FormStart::Offer{"Examen de la vue", eyes}));
  EXPECT_FALSE(start->ownInstead);

  // Taken: a fresh form on the suggestion, with the way back to the own thing.
  rig.sheet.takeEntry(start->offer->entry);
  start = rig.sheet.formStart();
  EXPECT_EQ(start->identity, "eyes");
  EXPECT_EQ(start->offer, std::nullopt);
  EXPECT_TRUE(start->ownInstead);
  EXPECT_EQ(start->proposed, rig.sheet.proposed());
  rig.sheet.startOwn();
  EXPECT_EQ(rig.sheet.formStart()->identity, "own");
  EXPECT_TRUE(rig.sheet.formStart()->offer);

  // A suggestion the catalogue no longer has: no offer, and no own-instead action.
  rig.catalog = {dentist, boiler};
  start = rig.sheet.formStart();
  EXPECT_EQ(start->offer, std::nullopt);
  EXPECT_FALSE(start->ownInstead);
}

TEST(AddSheet, ReadingsOfASentence) {
  // A proposal without values is none; the form opens on an own thing all the same.
  {
    SheetRig rig;
    rig.sheet.appear();
    rig.languageModel.queueAnswer("{}");
    rig.read("bof");
    EXPECT_EQ(rig.sheet.proposed(), std::nullopt);
    EXPECT_TRUE(rig.sheet.isCustom());
  }
  // A failed reading writes its one line and opens the own thing without a proposal.
  {
    SheetRig rig;
    rig.sheet.appear();
    rig.languageModel.queueError({LanguageModelError::Code::generationFailed, "busy"});
    rig.languageModel.queueError({LanguageModelError::Code::generationFailed, "still busy"});
    ::testing::internal::CaptureStdout();
    rig.read("vidange");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ThingAssistant: still busy\n");
    EXPECT_EQ(rig.sheet.proposed(), std::nullopt);
    EXPECT_TRUE(rig.sheet.isCustom());
    EXPECT_EQ(rig.sheet.formStart()->initialTitle, "vidange");
  }
  // A second submit while reading is ignored; a tile chosen meanwhile keeps the form
  // on its suggestion when the reading ends.
  {
    SheetRig rig;
    rig.sheet.appear();
    rig.languageModel.hold();
    rig.languageModel.queueAnswer(R"({"title": "vidange"})");
    rig.sheet.setQuery("vidange");
    rig.sheet.submit();
    EXPECT_TRUE(rig.sheet.isReading());
    EXPECT_EQ(rig.sheet.addButton(), (Text{"add.assistWorking", {}}));
    ASSERT_TRUE(rig.languageModel.waitForRequests(1));
    rig.sheet.submit();
    rig.sheet.choose(TrackerTemplate::suggesting(boiler));
    rig.languageModel.release();
    rig.until([&] { return !rig.sheet.isReading(); });
    EXPECT_EQ(rig.languageModel.requests().size(), 1u);
    EXPECT_TRUE(rig.sheet.isCustom());
    EXPECT_EQ(rig.sheet.formStart()->identity, "boiler");
    EXPECT_EQ(rig.sheet.proposed()->title, "Vidange");
  }
}

// A reading cancelled by the back action or by the sheet going assigns nothing: its
// answers never reach the next form.
TEST(AddSheet, ACancelledReadingLeavesNothingBehind) {
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "the sheet goes" : "back to the list");
    SheetRig rig(false, [](AppModel& model) { model.setAddingFor(Recipient::group("work")); });
    rig.sheet.appear();
    rig.languageModel.hold();
    rig.languageModel.queueAnswer(R"({"title": "dentiste", "suggestion": "Dentiste"})");
    rig.sheet.setQuery("dentiste pour Léa");
    rig.sheet.submit();
    ASSERT_TRUE(rig.languageModel.waitForRequests(1));
    rig.sheet.choose(TrackerTemplate::suggesting(boiler));

    ::testing::internal::CaptureStdout();
    if (closing) {
      rig.sheet.disappear();
      EXPECT_EQ(rig.model().addingFor(), std::nullopt);
    } else {
      rig.sheet.backToList();
      EXPECT_FALSE(rig.sheet.isReading());
    }
    rig.languageModel.release();
    rig.drain();
    rig.world.clock.advance(5);
    rig.drain();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ThingAssistant: the proposal was cancelled\n");

    EXPECT_EQ(rig.sheet.proposed(), std::nullopt);
    EXPECT_FALSE(rig.sheet.isCustom());
    EXPECT_EQ(rig.languageModel.requests().size(), 1u);
    if (closing) {
      EXPECT_TRUE(rig.sheet.isReading());  // the handle stays
      EXPECT_EQ(rig.sheet.formStart()->identity, "boiler");
    } else {
      EXPECT_FALSE(rig.sheet.showsForm());
    }
  }
}

TEST(AddSheet, RequestsTakenOnAppearing) {
  {
    // An unknown suggestion: dropped, the picker shown.
    SheetRig rig;
    rig.requests.setPendingSuggestionId("nothing-like-it");
    rig.sheet.appear();
    EXPECT_EQ(rig.requests.pendingSuggestionId(), std::nullopt);
    EXPECT_FALSE(rig.sheet.showsForm());
  }
  {
    SheetRig rig(false, [](AppModel& model) { model.setPendingCustomRecurs(false); });
    rig.requests.setPendingSuggestionId("boiler");
    rig.sheet.appear();
    EXPECT_EQ(rig.requests.pendingSuggestionId(), std::nullopt);
    EXPECT_EQ(rig.sheet.chosenTemplate(), TrackerTemplate::suggesting(boiler));
    EXPECT_TRUE(rig.sheet.isCustom());
    EXPECT_EQ(rig.model().pendingCustomRecurs(), false);  // the form takes it over
    EXPECT_TRUE(rig.assistant.hasPrewarmedSession());
  }
  {
    // A sentence: submitted at once, to the assistant when there is one.
    SheetRig rig;
    rig.requests.setPendingAddTextText("vidange");
    rig.languageModel.hold();
    rig.sheet.appear();
    EXPECT_EQ(rig.requests.pendingAddText(), std::nullopt);
    EXPECT_EQ(rig.sheet.query(), "vidange");
    EXPECT_TRUE(rig.sheet.isReading());
    EXPECT_EQ(rig.sheet.addButton(), (Text{"add.assistWorking", {}}));
    ASSERT_TRUE(rig.languageModel.waitForRequests(1));
    EXPECT_EQ(rig.languageModel.requests()[0].session, 0u);  // the session prewarmed on appearing
    rig.languageModel.release();
  }
  {
    SheetRig rig;
    rig.requests.setPendingAddText(" vidange ");
    rig.languageModel.setAvailability({LanguageModelAvailability::Reason::modelNotReady});
    rig.sheet.appear();
    EXPECT_FALSE(rig.sheet.isReading());
    EXPECT_EQ(rig.sheet.formStart()->initialTitle, "vidange");
  }
}

TEST(AddSheet, PresetsReadTheModelsToday) {
  SheetRig rig;
  const auto day = CalendarDate::fromYearMonthDay(2025, 3, 7);
  EXPECT_EQ(rig.assistant.presetInputs(rig.model(), rig.catalog).today, rig.model().today());
  rig.model().setTodayOverride(day);
  const auto inputs = rig.assistant.presetInputs(rig.model(), rig.catalog);
  EXPECT_EQ(inputs.today, day);
  EXPECT_EQ(inputs.suggestions.size(), rig.catalog.size());
  EXPECT_EQ(inputs.kinds.size(), 3u);
  EXPECT_FALSE(inputs.lastAgo.empty());

  // The people: the contacts, then the groups.
  GlobalState state = rig.model().state();
  state.contacts.set("c1", Stamped<Contact>({"c1", "Léa", "Martin", std::nullopt, std::nullopt},
                                            "2026-01-01T00:00:00Z", "test"));
  rig.model().setState(state);
  const auto people = rig.assistant.presetInputs(rig.model(), rig.catalog).people;
  ASSERT_FALSE(people.empty());
  EXPECT_EQ(people.front(), (ProposalChoice{"c1", {"Léa", "Léa Martin", "Léa Martin"}}));
  EXPECT_EQ(people.back().names, std::vector<std::string>{"[group.work]"});
}

}  // namespace add_sheet_state_test
}  // namespace sorrelby

namespace sorrelby {
namespace add_sheet_state_test {

std::vector<std::string> chipTitles(const AddSheetState& sheet) {
  std::vector<std::string> titles;
  for (const auto& chip : sheet.kindChips()) titles.push_back(chip.title + (chip.isSelected ? "*" : ""));
  return titles;
}

TEST(AddSheet, KindsFollowTheCatalogueAndTheStyles) {
  SheetRig rig;
  // "other" has no entry and "car" no style: neither has a chip; the styles' order holds.
  EXPECT_EQ(rig.sheet.kinds(), (std::vector<std::string>{"health", "home"}));
  rig.catalog.insert(rig.catalog.begin(), entry("misc", "Divers", "other"));
  EXPECT_EQ(rig.sheet.kinds(), (std::vector<std::string>{"health", "home", "other"}));

  // A style added for the catalogue's car, and health renamed: both show at once.
  CategoryStyles::Table table;
  table.set("row", Stamped<Category>({"home", "Maison", "paletteOchre", 0}, "2026-01-01T00:00:00Z", "test"));
  table.set("car", Stamped<Category>({"car", "Auto", "noSuchColour", 1}, "2026-01-01T00:00:00Z", "test"));
  table.set("health", Stamped<Category>({"health", "Soins", "paletteTeal", 0}, "2026-01-01T00:00:00Z", "test"));
  ASSERT_TRUE(rig.styles.update(table));
  EXPECT_EQ(rig.sheet.kinds(), (std::vector<std::string>{"health", "home", "other", "car"}));
  EXPECT_EQ(chipTitles(rig.sheet), (std::vector<std::string>{"[add.filterAll]*", "Soins", "Maison",
                                                             rig.styles.style("other").name, "Auto"}));

  // A colour key that is no palette key reads as paletteSlate, on the chip and the tile.
  EXPECT_EQ(AddSheetState::kindColor(rig.styles, "car"), Color::paletteSlate);
  EXPECT_EQ(AddSheetState::kindColor(rig.styles, "home"), Color::paletteOchre);
  const auto chips = rig.sheet.kindChips();
  EXPECT_EQ(chips.back().color, Color::paletteSlate);
  EXPECT_EQ(chips.front().color, std::nullopt);
  EXPECT_EQ(chips.front().symbol, "");
  const auto tile = AddSheetState::suggestionLabel(TrackerTemplate::suggesting(tyres), rig.styles);
  EXPECT_EQ(tile, (AddSheetState::SuggestionLabel{std::string(rig.styles.symbolName("car")), "Pneus",
                                                  Color::paletteSlate, std::nullopt}));
}

TEST(AddSheet, ChipsToggleKindsAndAllKindsClearsThem) {
  SheetRig rig;
  rig.sheet.toggleFilter("health");
  EXPECT_EQ(chipTitles(rig.sheet), (std::vector<std::string>{"[add.filterAll]", "[category.health]*", "Maison"}));
  rig.sheet.toggleFilter("health");
  EXPECT_EQ(chipTitles(rig.sheet), (std::vector<std::string>{"[add.filterAll]*", "[category.health]", "Maison"}));
  rig.sheet.toggleFilter("health");
  rig.sheet.toggleFilter("home");
  EXPECT_EQ(rig.sheet.filters(), (Categories::FilterSet{"health", "home"}));
  rig.sheet.toggleFilter(std::nullopt);
  EXPECT_TRUE(rig.sheet.filters().empty());
  EXPECT_TRUE(rig.sheet.kindChips().front().isSelected);
}

}  // namespace add_sheet_state_test
}  // namespace sorrelby
