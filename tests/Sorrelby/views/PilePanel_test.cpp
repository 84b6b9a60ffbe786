// The pile panel offscreen over the demonstration state: its four views, narrow and
// wide, the elsewhere strip, the drop zone, and the empty pile of a new book and of a
// book with nothing to place, without a warning.

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>

#include "Sorrelby/common/QtText.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/pile/Panel.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace pile_panel_test {

using PilePanelTest = ViewsTest;

void saveShot(ViewsFixture& views, const QString& name) {
  if (const QByteArray folder = qgetenv("SORRELBY_SHOTS"); !folder.isEmpty()) {
    views.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
  }
}

QQuickItem* loadPanel(ViewsFixture& views, int width) {
  return qobject_cast<QQuickItem*>(
      views.loadView("PilePanel", {{"width", width}, {"height", 800}}, width, 800));
}

TEST_F(PilePanelTest, FourViewsNarrowAndWide) {
  for (const char* appearance : {"light", "dark"}) {
    for (const char* language : {"fr", "en"}) {
      SCOPED_TRACE(std::string(appearance) + " " + language);
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      AppModel& model = views.model();
      for (const int width : {380, 600}) {
        for (const char* view : {"toPlace", "planned", "estimated", "done"}) {
          SCOPED_TRACE(std::to_string(width) + " " + view);
          model.setPanelView(*panelViewFromRawText(view));
          QQuickItem* panel = loadPanel(views, width);
          ASSERT_NE(panel, nullptr);
          EXPECT_EQ(panel->property("isWide").toBool(), width >= 560);
          QObject* rows = panel->property("rows").value<QObject*>();
          ASSERT_NE(rows, nullptr);
          EXPECT_GT(rows->property("count").toInt(), 0);
          saveShot(views, QString("pile-panel-%1-%2-%3-%4").arg(appearance, language).arg(width).arg(view));
        }
      }
    }
  }
}

TEST_F(PilePanelTest, ElsewhereStripAndDropZone) {
  ViewsFixture views;
  views.setLanguage("en");
  AppModel& model = views.model();
  // A planned thing, chosen while the to-place view shows.
  std::string planned;
  std::size_t elsewhere = 0;
  for (const auto& entry : model.listing().entries) {
    const auto listing = model.panelViewsListing(entry.tracker.id);
    if (std::ranges::count(listing, AppModel::PanelView::planned) == 1 &&
        std::ranges::count(listing, AppModel::PanelView::toPlace) == 0) {
      planned = entry.tracker.id;
      elsewhere = listing.size();
    }
  }
  ASSERT_FALSE(planned.empty());
  model.setPanelView(AppModel::PanelView::toPlace);
  model.setChosenTrackerId(planned);
  QQuickItem* panel = loadPanel(views, 380);
  ASSERT_NE(panel, nullptr);
  const QVariantList strip = panel->property("elsewhere").toList();
  EXPECT_EQ(strip.size(), static_cast<qsizetype>(elsewhere));
  panel->setProperty("hoveredDrop", static_cast<int>(Panel::Drop::CancelAppointment));
  saveShot(views, "pile-panel-strip-zone");
  panel->setProperty("hoveredDrop", static_cast<int>(Panel::Drop::NoDrop));

  // The strip's views are the pile's tabs by number; a number that names no view
  // presses nothing.
  const Panel tabs;
  ASSERT_FALSE(strip.isEmpty());
  for (const int stray : {-1, 4}) tabs.pressTab(stray);
  EXPECT_EQ(model.panelView(), AppModel::PanelView::toPlace);
  const int first = strip.front().value<ElsewhereViewRow>().view;
  EXPECT_NE(first, static_cast<int>(AppModel::PanelView::toPlace));
  tabs.pressTab(first);
  EXPECT_EQ(static_cast<int>(model.panelView()), first);
  EXPECT_EQ(tabs.dropTitle(static_cast<int>(Panel::Drop::NoDrop)), QString());
  EXPECT_EQ(tabs.dropTitle(static_cast<int>(Panel::Drop::NotDone)), qt(panelDropTitle(PanelDrop::notDone)));
}

TEST_F(PilePanelTest, EmptyPileOfANewBookAndOfABookWithNothingToPlace) {
  ViewsFixture views;
  views.setLanguage("en");
  AppModel& model = views.model();
  model.setState(GlobalState{});
  QQuickItem* panel = loadPanel(views, 380);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->property("rows").value<QObject*>()->property("count").toInt(), 0);
  saveShot(views, "pile-panel-new-book");

  using namespace listing;
  GlobalState state;
  add(state, thing("booked"));
  add(state, "booked", appointment("b1", ViewsFixture::today().adding(3), "10:00"));
  model.setState(state);
  ASSERT_TRUE(model.listing().lists.moment.empty());
  ASSERT_FALSE(model.listing().entries.empty());
  panel = loadPanel(views, 600);
  ASSERT_NE(panel, nullptr);
  saveShot(views, "pile-panel-empty-pile");
}

}  // namespace
}  // namespace sorrelby
