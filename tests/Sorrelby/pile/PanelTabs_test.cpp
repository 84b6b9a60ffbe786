// The pile's tabs over a small book (the to-place count, the current tab, the ring on
// the tab that holds the chosen thing) and the equal columns they fall back on.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/PanelTabs.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/pile/PileFixturesModel.h"

namespace sorrelby {
namespace panel_tabs_test {

using View = AppModel::PanelView;

std::optional<View> ringed(const std::vector<PanelTabs::Tab>& tabs) {
  for (const auto& tab : tabs) {
    if (tab.holdsChosen) return tab.view;
  }
  return std::nullopt;
}

TEST(PanelTabs, CountsCurrentTabAndRing) {
  ModelWorld world;
  AppModel& model = world.start();
  const MainBundleScope strings(echoBundle());

  // No thing to place: no count.
  auto tabs = PanelTabs::tabs(model);
  ASSERT_EQ(tabs.size(), 4u);
  EXPECT_EQ(tabs[1].view, View::toPlace);
  EXPECT_EQ(tabs[1].count, 0);
  EXPECT_EQ(tabs[1].title, "[pile.title]");
  EXPECT_EQ(tabs[0].hint, "[pile.hint.done]");
  EXPECT_TRUE(tabs[1].isCurrent);

  GlobalState state = pile::panelState();
  for (const char* id : {"a2", "a3"}) state.trackers.erase(id);
  model.setState(state);
  EXPECT_EQ(PanelTabs::tabs(model)[1].count, 1);

  // e1 is listed in done and estimated: from to place, its estimated tab is ringed, or
  // its done tab while the agenda's selection is its done item.
  model.setChosenTrackerId("e1");
  EXPECT_EQ(ringed(PanelTabs::tabs(model)), View::estimated);
  EXPECT_EQ(PanelTabs::chosenHereText(model), "pile.chosenHere(Dentist)");
  model.setSelection(AppModel::Selection::done("e1-1"));
  EXPECT_EQ(ringed(PanelTabs::tabs(model)), View::done);
  // A view that lists it: no ring.
  PanelTabs::press(model, View::estimated);
  EXPECT_EQ(model.panelView(), View::estimated);
  EXPECT_EQ(ringed(PanelTabs::tabs(model)), std::nullopt);
  EXPECT_TRUE(PanelTabs::tabs(model)[3].isCurrent);

  // Pressing the current tab tells nothing.
  QSignalSpy told(&model, &AppModel::panelViewChanged);
  PanelTabs::press(model, View::estimated);
  EXPECT_EQ(told.count(), 0);
  PanelTabs::press(model, View::done);
  EXPECT_EQ(told.count(), 1);
}

TEST(EqualColumns, RowsSizeAndPlacement) {
  // Five subviews in two columns make three rows, the last holding one in the first column.
  const std::vector<double> widths{40, 60, 50, 30, 20};
  const std::vector<double> heights{10, 12, 20, 8, 15};
  const auto heightAt = [&](std::size_t i, double) { return heights[i]; };
  const EqualColumns::Layout layout = EqualColumns::layout(widths, heightAt, 200.0, 2, 2);
  EXPECT_EQ(layout.columnWidth, 99);  // (200 - 2) / 2
  EXPECT_EQ(layout.rowHeights, (std::vector<double>{12, 20, 15}));
  EXPECT_EQ(layout.width, 200);
  EXPECT_EQ(layout.height, 12 + 20 + 15 + 2 * 2);
  ASSERT_EQ(layout.frames.size(), 5u);
  EXPECT_EQ(layout.frames[1], (EqualColumns::Frame{101, 0, 99, 12}));
  EXPECT_EQ(layout.frames[3], (EqualColumns::Frame{101, 14, 99, 20}));
  EXPECT_EQ(layout.frames[4], (EqualColumns::Frame{0, 36, 99, 15}));

  // Offered less than the widest subview: every column takes that ideal width.
  const auto narrow = EqualColumns::layout(widths, heightAt, 80.0, 2, 2);
  EXPECT_EQ(narrow.columnWidth, 60);
  EXPECT_EQ(narrow.width, 122);
  // Nothing proposed: the widest; no subview: nothing at all.
  EXPECT_EQ(EqualColumns::columnWidth(widths, std::nullopt, 2, 2), 60);
  const auto empty = EqualColumns::layout({}, heightAt, std::nullopt, 2, 2);
  EXPECT_EQ(empty.height, 0);
  EXPECT_TRUE(empty.frames.empty());
}

}  // namespace panel_tabs_test
}  // namespace sorrelby
