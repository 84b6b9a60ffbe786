// The choose-a-day form drawn in a sheet over the demonstration state: a thing to book
// and a booked one, in French and English, light and dark, without a QML warning, and
// a pick that shows its confirmation over the form. With SORRELBY_VIEW_GRABS set to a
// folder, the sheets are saved there ("chooseday-<case>-<language>-<appearance>.png").

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <string>
#include <tuple>

#include "Sorrelby/detail/ChooseDayState.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/views/ViewGrabs.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace choose_day_form_test {

using ChooseDayViewTest = ViewsTest;

constexpr const char* sheetText = R"(
import QtQuick
import Sorrelby
SheetFrame {
    id: sheet
    property string thing
    readonly property alias form: form
    sheetWidth: Math.round(Theme.scaled(460))
    padding: Math.round(Theme.scaled(24))
    ChooseDayForm { id: form; trackerId: sheet.thing; width: parent.width }
}
)";

void saveGrab(ViewsFixture& views, const std::string& name) { saveViewGrab(views, "chooseday-" + name); }

TEST_F(ChooseDayViewTest, AThingToBookAndABookedOneInEachLanguageAndLook) {
  for (const std::string appearance : {"light", "dark"}) {
    for (const std::string language : {"fr", "en"}) {
      SCOPED_TRACE(language + " " + appearance);
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      for (const std::string thing : {"demo-eyes", "demo-boiler"}) {
        QObject* sheet = views.loadText(sheetText, {{"thing", QString::fromStdString(thing)}}, 760, 820);
        ASSERT_NE(sheet, nullptr);
        auto* form = sheet->property("form").value<QQuickItem*>();
        ASSERT_NE(form, nullptr);
        auto* state = form->property("dayState").value<ChooseDayState*>();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->entry().tracker.id, thing);
        // The booked thing on its appointment's day, whose hours are taken in part.
        if (const auto booked = state->entry().cycle.appointmentDate) state->setChosenDay(*booked);
        EXPECT_FALSE(state->rows().empty());
        EXPECT_NE(form->findChild<QQuickItem*>("previousWeek"), nullptr);
        saveGrab(views, thing + "-" + language + "-" + appearance);
      }
      // A free hour picked for each: its question over the form.
      for (const auto& [thing, kind, kept] : {std::tuple{"demo-eyes", "place", ChooseDayState::Kept::place},
                                              std::tuple{"demo-boiler", "move", ChooseDayState::Kept::move}}) {
        QObject* sheet = views.loadText(sheetText, {{"thing", thing}}, 760, 820);
        auto* state = sheet->property("form").value<QQuickItem*>()->property("dayState").value<ChooseDayState*>();
        if (const auto booked = state->entry().cycle.appointmentDate) state->setChosenDay(*booked);
        const auto free = state->freeHours(state->shownDay());
        ASSERT_FALSE(free.empty());
        EXPECT_EQ(state->pick(WallTime{*free.rbegin() * 60}), AppModel::DropOutcome::pending);
        EXPECT_EQ(state->shownConfirmation(), kept);
        saveGrab(views, std::string("confirmation-") + kind + "-" + language + "-" + appearance);
      }
    }
  }
}

}  // namespace
}  // namespace sorrelby
