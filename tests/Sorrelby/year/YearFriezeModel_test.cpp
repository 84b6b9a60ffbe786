// The year frieze's view model over the model on fakes: rows of the year list, the
// event band placed by measured titles, the legend, the click actions and a hidden frieze
// brought up to date once shown. Today is Monday 2026-01-05, so the frieze runs from
// 2026-01-01 to 2027-01-01.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <utility>

#include <string>
#include <vector>

#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/year/YearFriezeModel.h"
#include "Sorrelby/year/YearRows.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace year_frieze_model_test {

using namespace listing;

using testing::D;
// Beyond the days a text may name.
CalendarDate Y(int year, int month, int day) { return CalendarDate::fromYearMonthDay(year, month, day); }

AppModel::YearEvent yearEvent(const std::string& id, const std::string& title, const char* first, const char* last) {
  AgendaEvent event;
  event.setId(id);
  event.edit().title = title;
  event.day = D(first);
  event.isAllDay = true;
  return AppModel::YearEvent{D(first), D(last), event};
}

class YearFriezeTest : public ::testing::Test {
 protected:
  YearFriezeTest() {
    GlobalState state;
    add(state, thing("a", Schedule::interval(DateDuration(0, 6, 0, 0)), "Boiler"));
    add(state, thing("b", Schedule::interval(DateDuration(1, 0, 0, 0)), "Dentist"));
    add(state, "b", appointment("b1", monday.adding(20), "10:00"));
    model.setState(state);
  }

  // Ten points a character (bytes: enough for the tests), and the texts it measured.
  YearFriezeModel::Measure measure() {
    return [this](const std::string& text) {
      measured.push_back(text);
      return 10.0 * static_cast<double>(text.size()) - 0.5;
    };
  }

  ModelWorld world;
  AppModel& model = world.start();
  std::vector<std::string> measured;
};

TEST_F(YearFriezeTest, RowsFollowTheYearListAndAWidthChangeOnlyPlacesThem) {
  YearFriezeModel frieze(model, measure());
  EXPECT_EQ(frieze.start(), D("2026-01-01"));
  const auto& rows = frieze.rowList().rows();
  std::vector<std::string> ids;
  for (const YearRow& row : rows) ids.push_back(row.trackerId);
  EXPECT_EQ(ids, model.listing().lists.year);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(frieze.trackWidth(), 100);  // no width reported yet
  EXPECT_DOUBLE_EQ(frieze.contentHeight(), 44 + 2 * 48);

  const std::int64_t builds = frieze.rowBuilds();
  const auto narrow = frieze.rowList().geometry();
  frieze.setCardWidth(230 + 130 + 365);
  EXPECT_EQ(frieze.rowBuilds(), builds);
  EXPECT_DOUBLE_EQ(frieze.trackWidth(), 365);
  EXPECT_NE(frieze.rowList().geometry(), narrow);
  // The booked thing's marker sits on its day: 2026-01-25 is day 24 of a 365-point axis.
  const auto booked = std::find_if(rows.begin(), rows.end(), [](const YearRow& r) { return r.trackerId == "b"; });
  const auto& geometry = frieze.rowList().geometry()[static_cast<std::size_t>(booked - rows.begin())];
  EXPECT_EQ(geometry.marker, 24 - 8);

  // A new state builds the rows again.
  GlobalState more = model.state();
  add(more, thing("c", Schedule::once(), "Passport"));
  model.setState(more);
  EXPECT_EQ(frieze.rowBuilds(), builds + 1);
  // A new colour of the things' category reaches the rows with the state that brings it.
  GlobalState recoloured = model.state();
  recoloured.categories.set("health", Stamped<Category>(Category{"health", std::nullopt, "paletteRose", 0},
                                                        "2026-01-03T10:00:00.000Z", "device-a"));
  model.setState(recoloured);
  EXPECT_EQ(frieze.rowList().rows().front().colorKey, QStringLiteral("paletteRose"));
  model.setState(more);
  // So does another first month, which writing "" gives back to the focus month.
  frieze.setStartText("2026-08-17");
  EXPECT_EQ(frieze.start(), D("2026-08-01"));
  EXPECT_EQ(frieze.rowBuilds(), builds + 4);
  frieze.setStartText("");
  EXPECT_EQ(frieze.start(), D("2026-01-01"));
}

// Rows of things that an edit did not touch are taken from the build before: after
// each edit the rows are those a new frieze builds.
TEST_F(YearFriezeTest, RowsKeptAcrossEditsEqualAFreshBuild) {
  YearFriezeModel frieze(model, measure());
  const GlobalState first = model.state();
  const std::vector<std::pair<const char*, std::function<void(GlobalState&)>>> edits = {
      {"booked", [](GlobalState& s) { add(s, "a", appointment("a1", monday.adding(40), "09:00")); }},
      {"completed", [](GlobalState& s) { add(s, "a", appointment("a1", monday.adding(40), "09:00", true)); }},
      {"renamed", [](GlobalState& s) { add(s, thing("b", Schedule::interval(DateDuration(1, 0, 0, 0)), "Teeth")); }},
      {"added", [](GlobalState& s) { add(s, thing("c", Schedule::interval(DateDuration(0, 3, 0, 0)), "Gutter")); }},
      {"removed", [](GlobalState& s) { s.trackers.erase("b"); }},
      {"undone", [&first](GlobalState& s) { s = first; }},
  };
  for (const auto& [name, edit] : edits) {
    GlobalState state = model.state();
    edit(state);
    model.setState(state);
    YearFriezeModel fresh(model, measure());
    EXPECT_EQ(frieze.rowList().rows(), fresh.rowList().rows()) << name;
    // Each row is the one made from all the thing's records.
    for (const YearRow& row : fresh.rowList().rows()) {
      const AppModel::Entry entry = *model.entry(row.trackerId);
      EXPECT_EQ(row, makeYearRow(entry, model.engineInput(entry.tracker), fresh.start(), fresh.axis().end(),
                                 CategoryStyles::shared()))
          << name << " " << row.trackerId;
    }
  }
}

// A hidden frieze builds nothing for the changes it follows; shown again, it builds
// once and its rows, first month and today line are those of a new frieze.
TEST_F(YearFriezeTest, AHiddenFriezeBuildsOnceWhenShownAgain) {
  YearFriezeModel frieze(model, measure());
  frieze.setCardWidth(230 + 130 + 365);
  frieze.setShown(false);
  const std::int64_t builds = frieze.rowBuilds();
  for (const char* title : {"Passport", "Passport renewal"}) {
    GlobalState more = model.state();
    add(more, thing("c", Schedule::once(), title));
    model.setState(more);
  }
  model.setFocusDay(Y(2026, 5, 10));
  EXPECT_EQ(frieze.rowBuilds(), builds);
  frieze.setShown(true);
  EXPECT_EQ(frieze.rowBuilds(), builds + 1);
  YearFriezeModel fresh(model, measure());
  fresh.setCardWidth(230 + 130 + 365);
  EXPECT_EQ(frieze.rowList().rows(), fresh.rowList().rows());
  EXPECT_EQ(frieze.todayX(), fresh.todayX());
  EXPECT_EQ(frieze.start(), D("2026-05-01"));
  EXPECT_EQ(frieze.start(), fresh.start());
}

// A build that makes the rows the list holds, at the same places, leaves the list's
// rows (and the views made for them) as they are; another row resets it.
TEST(YearFriezeRows, ResetsOnlyForOtherRowsOrPlaces) {
  YearFriezeRows rows;
  QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
  const YearAxis axis(D("2026-01-01"), 365);
  std::vector<YearRow> list(2);
  list[0].trackerId = "a";
  list[1].trackerId = "b";
  list[1].appointment = D("2026-03-02");
  rows.reset(list, axis);
  rows.reset(list, axis);
  EXPECT_EQ(resets.count(), 1);
  rows.reset(list, YearAxis(D("2026-02-01"), 365));
  EXPECT_EQ(resets.count(), 2) << "the marker moved";
  list[0].nextText = QStringLiteral("Soon");
  rows.reset(list, YearAxis(D("2026-02-01"), 365));
  EXPECT_EQ(resets.count(), 3);
  EXPECT_EQ(rows.rows(), list);
}

TEST(YearRow, AThingWhoseWindowsFailKeepsItsRowAndMarker) {
  Tracker tracker = listing::thing("far", Schedule::interval(DateDuration(0, 3, 0, 0)));
  Cycle cycle("far", Status::booked);
  cycle.appointmentDate = Y(9999, 12, 1);
  EngineInput input;
  input.today = Y(9999, 7, 1);
  input.tracker = tracker;
  const CategoryStyles styles(std::vector<OriginalCategory>{{"health", "paletteRose"}});
  // The window after the appointment would fall in the year 10000.
  const CalendarDate end(Y(9999, 12, 31).dayNumber() + 150);
  EXPECT_THROW(Engine::yearWindows(input, cycle, Y(9999, 6, 1), end), std::exception);
  const YearRow row = makeYearRow({tracker, cycle}, input, Y(9999, 6, 1), end, styles);
  EXPECT_EQ(row.trackerId, "far");
  EXPECT_EQ(row.colorKey, QStringLiteral("paletteRose"));
  EXPECT_TRUE(row.windows.empty());
  EXPECT_EQ(row.appointment, Y(9999, 12, 1));
  EXPECT_FALSE(row.nextText.isEmpty());
}

TEST_F(YearFriezeTest, MaskedTitlesArePlacedByTheirOwnWidth) {
  YearFriezeModel frieze(model, measure());
  frieze.setCardWidth(230 + 130 + 365);  // a point a day
  // The first title does not fit inside its bar and goes after it, ending the line
  // far to the right unmasked; the second event starts at day 151.
  model.setYearEvents({yearEvent("e1", "Long holiday in the mountains", "2026-01-01", "2026-01-20"),
                       yearEvent("e2", "Fair", "2026-06-01", "2026-06-15")});
  EXPECT_EQ(frieze.lines(), 2);
  EXPECT_DOUBLE_EQ(frieze.bandHeight(), 54);
  const QVariantList unmasked = frieze.events();
  ASSERT_EQ(unmasked.size(), 2);
  EXPECT_EQ(unmasked[0].value<YearEventRow>().titleKind, YearFriezeModel::TitlePlace::After);
  EXPECT_DOUBLE_EQ(unmasked[0].value<YearEventRow>().titleX, 24);
  EXPECT_DOUBLE_EQ(unmasked[1].value<YearEventRow>().y, 31);

  measured.clear();
  model.setMaskedForCapture(true);
  const std::string busy = frieze.events()[0].value<YearEventRow>().title.toStdString();
  EXPECT_NE(busy, "Long holiday in the mountains");
  EXPECT_EQ(measured, std::vector<std::string>{busy});  // one text, measured once
  EXPECT_EQ(frieze.lines(), 1);
  EXPECT_DOUBLE_EQ(frieze.bandHeight(), 44);
  for (const QVariant& span : frieze.events()) {
    EXPECT_EQ(span.value<YearEventRow>().title.toStdString(), busy);
    EXPECT_TRUE(span.value<YearEventRow>().tooltip.startsWith(QString::fromStdString(busy)));
  }
}

TEST_F(YearFriezeTest, ADuplicateEventIdDrawsItsFirstEvent) {
  YearFriezeModel frieze(model, measure());
  model.setYearEvents({yearEvent("e1", "Ski", "2026-02-02", "2026-02-08"),
                       yearEvent("e1", "Copy", "2026-05-02", "2026-05-08")});
  const QVariantList spans = frieze.events();
  ASSERT_EQ(spans.size(), 1);
  EXPECT_EQ(spans[0].value<YearEventRow>().title, "Ski");

  frieze.selectEvent("e1");
  ASSERT_TRUE(model.selection());
  EXPECT_EQ(std::get<AppModel::Selection::Event>(model.selection()->value).event.title(), "Ski");
  frieze.openEvent("e1");
  ASSERT_TRUE(model.eventSheet());
  EXPECT_EQ(model.eventSheet()->id(), "edit-e1");
}

TEST_F(YearFriezeTest, LegendHasTheEventsItemOnlyWithYearEvents) {
  YearFriezeModel frieze(model, measure());
  QSignalSpy told(&frieze, &YearFriezeModel::legendChanged);
  EXPECT_EQ(frieze.legendItems().size(), 5);
  EXPECT_DOUBLE_EQ(frieze.bandHeight(), 0);
  model.setYearEvents({yearEvent("e1", "Ski", "2026-02-02", "2026-02-08")});
  ASSERT_EQ(frieze.legendItems().size(), 6);
  EXPECT_EQ(frieze.legendItems().back().value<YearLegendRow>().kind, YearFriezeModel::Mark::Events);
  EXPECT_EQ(told.count(), 1);
}

TEST_F(YearFriezeTest, ClicksChooseAndOpenThings) {
  YearFriezeModel frieze(model, measure());
  frieze.chooseThing("a");
  EXPECT_EQ(model.chosenTrackerId(), "a");
  frieze.openThing("b");
  EXPECT_EQ(model.selectedTrackerId(), "b");
}

}  // namespace year_frieze_model_test
}  // namespace sorrelby
