// The event sheet as drawn over its state and the model on fakes: what each kind of
// event shows, and the keys and fields handing the user's input over. With
// SORRELBY_VIEW_GRABS set to a folder, the shown sheets are saved there as pictures
// ("event-<kind>-<language>-<appearance>.png") for people to look at.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>

#include "Sorrelby/editor/EventEditorSheet.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace event_editor_sheet_test {

using EventEditorViewTest = ViewsTest;

// The sheet over one event of the fixture's calendars ("work", the destination, and
// "holidays", read-only), the fixture's model and a state per showing.
class SheetWorld {
 public:
  explicit SheetWorld(const std::string& language = "fr", std::vector<std::string> arguments = {})
      : views(std::move(arguments)) {
    views.setLanguage(language);
    views.calendarStore().addSource({"src-online", "Online", CalendarStore::SourceType::calDAV});
    views.calendarStore().addCalendar({"work", "Travail", DisplayColor{46, 125, 50, 255}, true, "src-online"});
    views.calendarStore().addCalendar({"holidays", "Jours fériés", DisplayColor{198, 40, 40, 255}, false, "src-online"});
    model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  }

  AppModel& model() { return views.model(); }

  AgendaEvent systemEvent(const std::string& calendar, int fromMinute, int minutes, bool recurring = false) {
    CalendarStore::Event event;
    event.calendarIdentifier = calendar;
    event.title = calendar == "holidays" ? "Mardi gras" : "Réunion d’équipe";
    event.location = "Salle 3";
    const Calendar paris = Calendar::current();
    event.start = dateOn(WallTime{fromMinute}, noonDate(ViewsFixture::today(), paris), paris);
    event.end = event.start.adding(minutes * 60.0);
    event.hasRecurrenceRules = recurring;
    views.calendarStore().addEvent(event);
    model().setFocusDay(ViewsFixture::today());
    model().reloadVisibleEvents();
    for (const AgendaEvent& shown : model().visibleEvents().at(ViewsFixture::today())) {
      if (shown.calendarId() == calendar) return shown;
    }
    ADD_FAILURE() << "no event in " << calendar;
    return {};
  }

  AgendaEvent ownEvent() {
    const Calendar paris = Calendar::current();
    const Instant start = dateOn(WallTime{14 * 60}, noonDate(ViewsFixture::today(), paris), paris);
    EXPECT_TRUE(model().saveEventDraft(EventDraft{"Déjeuner avec Léa", start, start.adding(5400), false, "Chez Paul",
                                                  AppModel::ownCalendarId},
                                       std::nullopt, CalendarService::Span::thisEvent));
    for (const AgendaEvent& shown : model().visibleEvents().at(ViewsFixture::today())) {
      if (shown.calendarId() == AppModel::ownCalendarId) return shown;
    }
    ADD_FAILURE() << "no own event";
    return {};
  }

  // Shows the sheet: the model's sheet set, as the host does, and a state over it.
  QObject* show(AppModel::EventSheet opened) {
    model().setEventSheet(opened);
    state = std::make_unique<EventEditorSheet>(model(), views.services().calendar(), views.services().clock(), opened);
    sheet = views.loadView("EventEditorSheet", {{"state", QVariant::fromValue<QObject*>(state.get())}}, 640, 760);
    if (sheet) {
      EXPECT_TRUE(waitUntil([this] { return sheet->property("opened").toBool(); }));
    }
    return sheet;
  }

  QQuickItem* item(const QString& name) { return findItem(views.window()->contentItem(), name); }
  bool shown(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  QString text(const QString& name) {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QString();
  }
  void key(int key) { QTest::keyClick(views.window(), static_cast<Qt::Key>(key)); }
  void type(const std::string& text) {
    for (const char c : text) QTest::keyClick(views.window(), c);
  }
  bool isOpen() { return sheet->property("visible").toBool(); }

  void saveGrab(const std::string& name, const std::string& language, const std::string& appearance) {
    const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
    if (!folder) return;
    EXPECT_TRUE(waitUntilSettled(views.window()));  // the sheet's entrance
    views.grab().save(QString::fromStdString(std::string(folder) + "/event-" + name + "-" + language + "-" +
                                             appearance + ".png"));
  }

  // Before the views: it outlives the sheet drawn over it.
  std::unique_ptr<EventEditorSheet> state;
  ViewsFixture views;
  QObject* sheet = nullptr;
};

QString plain(const char* key) { return QString::fromStdString(localizedString(key)); }

TEST_F(EventEditorViewTest, EachKindOfEventShowsItsRowsAndButtons) {
  enum class Kind { fresh, own, readOnly, repeating, masked };
  struct Case {
    const char* name;
    Kind kind;
    const char* header;
    bool editable;
    bool span;
    bool remove;
    const char* cancel;
  };
  const Case cases[] = {
      {"new", Kind::fresh, "event.newTitle", true, false, false, "event.cancel"},
      {"editable", Kind::own, "event.editTitle", true, false, true, "event.cancel"},
      {"readonly", Kind::readOnly, "event.viewTitle", false, false, false, "action.close"},
      {"repeating", Kind::repeating, "event.editTitle", true, true, true, "event.cancel"},
      {"masked", Kind::readOnly, "event.viewTitle", false, false, false, "action.close"},
  };
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      for (const Case& c : cases) {
        const bool masked = std::string(c.name) == "masked";
        SheetWorld world(language, {"-appearance", appearance});
        if (masked) world.model().setMaskedForCapture(true);
        AppModel::EventSheet opened = AppModel::EventSheet::newEvent(ViewsFixture::today(), WallTime{9 * 60}, 60);
        switch (c.kind) {
          case Kind::fresh: break;
          case Kind::own: opened = AppModel::EventSheet::edit(world.ownEvent()); break;
          case Kind::readOnly: opened = AppModel::EventSheet::edit(world.systemEvent("holidays", 8 * 60, 24 * 60)); break;
          case Kind::repeating: opened = AppModel::EventSheet::edit(world.systemEvent("work", 11 * 60, 45, true)); break;
          case Kind::masked: break;
        }
        ASSERT_NE(world.show(opened), nullptr) << c.name;
        SCOPED_TRACE(std::string(c.name) + " " + language + " " + appearance);
        EXPECT_EQ(world.item("titleField")->parentItem()->isEnabled(), c.editable);
        EXPECT_EQ(world.shown("readOnlyNote"), !c.editable);
        EXPECT_EQ(world.shown("saveButton"), c.editable);
        EXPECT_EQ(world.shown("deleteButton"), c.remove);
        EXPECT_EQ(world.shown("spanThis"), c.span);
        EXPECT_FALSE(world.shown("bookingButton"));
        EXPECT_FALSE(world.shown("errorText"));
        EXPECT_EQ(world.text("cancelButton"), plain(c.cancel));
        EXPECT_EQ(world.state->headerKey(), c.header);
        if (c.kind == Kind::fresh) {
          EXPECT_EQ(world.text("titleField"), "");
          EXPECT_FALSE(world.item("saveButton")->isEnabled());
          EXPECT_EQ(world.item("startTime")->property("time").toString(), "09:00");
          EXPECT_EQ(world.item("endTime")->property("time").toString(), "10:00");
          EXPECT_EQ(world.text("calendarName"), "Travail");
        }
        if (masked) {
          EXPECT_EQ(world.text("calendarName"), plain("settings.hiddenName"));
        }
        if (c.kind == Kind::own) {
          EXPECT_EQ(world.text("calendarName"), plain("app.name"));
        }
        world.saveGrab(c.name, language, appearance);
      }
    }
  }
}

TEST_F(EventEditorViewTest, ATypedTitleAndReturnSaveAndDismiss) {
  SheetWorld world;
  world.model().setMainAgendaChoice(AppModel::MainAgendaChoice::sorrelby());
  world.show(AppModel::EventSheet::newEvent(ViewsFixture::today(), WallTime{9 * 60}, 60));
  QQuickItem* save = world.item("saveButton");
  world.type("   ");
  EXPECT_FALSE(save->isEnabled());
  world.key(Qt::Key_Return);
  EXPECT_TRUE(world.isOpen());
  EXPECT_EQ(world.model().state().events.size(), 0u);

  world.type("Dentiste");
  EXPECT_TRUE(save->isEnabled());
  world.key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !world.isOpen(); }));
  ASSERT_EQ(world.model().state().events.size(), 1u);
  EXPECT_EQ(world.model().state().events.begin()->second.value.title, "Dentiste");
  EXPECT_FALSE(world.model().eventSheet());
}

TEST_F(EventEditorViewTest, MovingTheStartInTheFieldsMovesTheEnd) {
  SheetWorld world;
  world.show(AppModel::EventSheet::newEvent(ViewsFixture::today(), WallTime{22 * 60 + 30}, 60));
  QQuickItem* start = world.item("startTime");
  start->forceActiveFocus();
  start->setProperty("text", "23:30");
  QTest::keyClick(world.views.window(), Qt::Key_Tab);
  EXPECT_EQ(world.item("startTime")->property("time").toString(), "23:30");
  EXPECT_EQ(world.item("endTime")->property("time").toString(), "00:30");
  EXPECT_EQ(world.item("endDay")->property("day").toString(), "2025-03-06");
  EXPECT_TRUE(world.isOpen());
}

TEST_F(EventEditorViewTest, EscapeClosesTheDayGridFirstThenTheSheetWithoutSaving) {
  SheetWorld world;
  world.show(AppModel::EventSheet::newEvent(ViewsFixture::today(), WallTime{9 * 60}, 60));
  world.type("Piscine");
  QQuickItem* day = world.item("startDay");
  QMetaObject::invokeMethod(day, "clicked");
  QObject* grid = nullptr;
  for (QObject* child : day->children()) {
    if (child->inherits("QQuickPopup")) grid = child;
  }
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(waitUntil([&] { return grid->property("opened").toBool(); }));
  world.key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !grid->property("visible").toBool(); }));
  EXPECT_TRUE(world.isOpen());
  world.key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !world.isOpen(); }));
  EXPECT_EQ(world.model().state().events.size(), 0u);
  EXPECT_FALSE(world.model().eventSheet());
}

TEST_F(EventEditorViewTest, DeletingWithFutureEventsHandsTheSpanOver) {
  SheetWorld world;
  world.show(AppModel::EventSheet::edit(world.systemEvent("work", 11 * 60, 45, true)));
  QMetaObject::invokeMethod(world.item("spanFuture"), "clicked");
  EXPECT_EQ(world.state->span(), CalendarService::Span::futureEvents);
  QMetaObject::invokeMethod(world.item("deleteButton"), "clicked");
  ASSERT_TRUE(waitUntil([&] { return !world.isOpen(); }));
  const auto& call = world.views.calendarStore().calls().back();
  EXPECT_EQ(call.kind, FakeCalendarStore::Call::Kind::remove);
  EXPECT_EQ(call.span, CalendarStore::Span::futureEvents);
}

TEST_F(EventEditorViewTest, AFailedSaveStaysWithItsErrorWhichClosingClears) {
  SheetWorld world;
  world.show(AppModel::EventSheet::edit(world.systemEvent("work", 11 * 60, 45)));
  world.views.calendarStore().refuseSaves("locked");
  QMetaObject::invokeMethod(world.item("saveButton"), "clicked");
  EXPECT_TRUE(world.isOpen());
  EXPECT_TRUE(world.shown("errorText"));
  EXPECT_EQ(world.text("errorText"), plain("event.saveFailed"));
  world.key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !world.isOpen(); }));
  EXPECT_FALSE(world.model().errorMessage());
}

TEST_F(EventEditorViewTest, TheHostMakesAStateOverTheOpenSheet) {
  SheetWorld world;
  QObject* none = world.views.loadText("import QtQuick\nimport Sorrelby\nItem { property var made: EventEditorStates.forOpenSheet() }");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->property("made").isNull());
  world.model().setEventSheet(AppModel::EventSheet::newEvent(ViewsFixture::today(), WallTime{9 * 60}, 60));
  QObject* host = world.views.loadText(
      "import QtQuick\nimport Sorrelby\n"
      "Item { property var made: EventEditorStates.forOpenSheet(); property string shown: made.headerKey }");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->property("shown").toString(), "event.newTitle");
}

}  // namespace
}  // namespace sorrelby
