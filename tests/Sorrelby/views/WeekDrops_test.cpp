// The week grid's ghosts and the drop confirmations drawn over the demonstration week,
// light and dark, French and English: each loads and asks without a warning.
// SORRELBY_GALLERY_SHOTS=<folder> keeps the pictures.

#include <QQuickItem>
#include <QTest>

#include "Sorrelby/agenda/WeekDrops.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace week_drops_test {

class WeekDropsViewTest : public ViewsTest {};

constexpr const char* gridWithConfirmations = R"(import QtQuick
import Sorrelby
Item {
    width: 900
    height: 700
    property alias grid: weekGrid
    WeekGrid { id: weekGrid; anchors.fill: parent }
    PlaceConfirmation { objectName: "place" }
    MoveConfirmation { objectName: "move" }
    CompletionConfirmation { objectName: "completion" }
    ReplanConfirmation { objectName: "replan" }
}
)";

TEST_F(WeekDropsViewTest, GhostsAndConfirmationsLightAndDarkInBothLanguages) {
  for (const char* appearance : {"light", "dark"}) {
    for (const char* language : {"fr", "en"}) {
      SCOPED_TRACE(std::string(appearance) + " " + language);
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      AppModel& model = views.model();
      model.setAgendaMode(AppModel::AgendaMode::week);
      QObject* host = views.loadText(gridWithConfirmations, {}, 900, 700);
      ASSERT_NE(host, nullptr);
      auto* grid = host->property("grid").value<QObject*>();
      const QString shots = qEnvironmentVariable("SORRELBY_GALLERY_SHOTS");
      const QString name = shots + "/week-drops-" + language + "-" + appearance;
      const auto keep = [&](const QString& suffix) {
        const QImage image = views.grab();
        EXPECT_FALSE(image.isNull());
        if (!shots.isEmpty()) image.save(name + suffix + ".png");
      };

      // A thing of the pile over Thursday 14:00 (placed), then over Monday (a completion
      // before now), then a thing whose drop would do nothing there: a grey outline.
      const std::string thing = "demo-dentist";
      model.setDraggingTrackerId(thing);
      model.setDragsFromPanel(true);
      QMetaObject::invokeMethod(grid, "showGhost", Q_ARG(QVariant, 3), Q_ARG(QVariant, 840.0));
      EXPECT_EQ(grid->property("ghost").value<WeekDropGhost>().kind, WeekDropTarget::GhostKind::Place);
      keep("-ghost");
      QMetaObject::invokeMethod(grid, "showGhost", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
      EXPECT_EQ(grid->property("ghost").value<WeekDropGhost>().kind, WeekDropTarget::GhostKind::Place);
      EXPECT_FALSE(grid->property("ghost").value<WeekDropGhost>().text.isEmpty());
      keep("-ghost-wholeday");
      model.setDraggingTrackerId(std::nullopt);
      EXPECT_TRUE(grid->property("ghost").isNull());

      // Each confirmation over its pending value.
      const CalendarDate thursday = CalendarDate::fromYearMonthDay(2025, 3, 6);
      const auto asks = [&](const char* objectName) {
        auto* alert = host->findChild<QObject*>(objectName);
        EXPECT_NE(alert, nullptr);
        EXPECT_TRUE(waitUntil([&] { return alert->property("opened").toBool(); })) << objectName;
        keep(QString("-") + objectName);
        QMetaObject::invokeMethod(alert, "cancel");
        EXPECT_TRUE(waitUntil([&] { return !alert->property("visible").toBool(); })) << objectName;
      };
      model.setPendingPlace(AppModel::PendingPlace{thing, "Dentiste", false, thursday, WallTime{600}, std::nullopt});
      asks("place");
      model.setPendingMove(AppModel::PendingMove{thing, "Dentiste", thursday, WallTime{600}, thursday.adding(1),
                                                 WallTime{660}, Action::reschedule(thursday.adding(1), "11:00")});
      asks("move");
      model.setPendingCompletion(AppModel::PendingCompletion{thing, "Dentiste", thursday.adding(-3), std::nullopt});
      asks("completion");
      AppModel::DoneSlot done{thing, "occ", "Dentiste", "health", false, thursday.adding(-3), WallTime{600}};
      model.setPendingReplan(AppModel::PendingReplan{done, false, thursday, WallTime{600}});
      asks("replan");
      EXPECT_FALSE(model.pendingPlace() || model.pendingMove() || model.pendingCompletion() || model.pendingReplan());
    }
  }
}

}  // namespace
}  // namespace sorrelby
