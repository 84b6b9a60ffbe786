#pragma once
// The pile panel's four tabs as plain decisions (their titles, hints, the to-place
// count, the current tab and the ring on the tab that holds the chosen thing) and the
// equal columns the tabs use when a row of four does not fit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

namespace PanelTabs {

struct Tab {
  AppModelTypes::PanelView view = AppModelTypes::PanelView::toPlace;
  std::string title;
  std::string hint;
  // The things to place, on the to-place tab; 0 on the others.
  std::int64_t count = 0;
  bool isCurrent = false;
  // The tab of the view that holds the chosen thing, while the current view does not.
  bool holdsChosen = false;
  friend bool operator==(const Tab&, const Tab&) = default;
};

// done, toPlace, planned, estimated.
std::vector<Tab> tabs(AppModel& model);
// "pile.chosenHere" with the chosen thing's title; empty when it has no entry.
std::string chosenHereText(AppModel& model);
// A press: the view becomes the current one, when it is not already.
void press(AppModel& model, AppModelTypes::PanelView view);

}  // namespace PanelTabs

namespace EqualColumns {

struct Frame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
};

struct Layout {
  double columnWidth = 0;
  std::vector<double> rowHeights;
  double width = 0;
  double height = 0;
  // One per subview, in order, from the top-leading corner of the bounds.
  std::vector<Frame> frames;
  friend bool operator==(const Layout&, const Layout&) = default;
};

// The widest ideal width (0 without subviews); with a proposed width, at least the
// share of each column once the spacing is taken out.
double columnWidth(const std::vector<double>& idealWidths, std::optional<double> proposedWidth, std::int64_t columns,
                   double spacing);

// The subviews `columns` to a row: each row as tall as its tallest subview at the
// column width (`heightAt(index, width)`), the size, and each subview's frame. Fewer
// than one column counts as one.
Layout layout(const std::vector<double>& idealWidths, const std::function<double(std::size_t, double)>& heightAt,
              std::optional<double> proposedWidth, std::int64_t columns, double spacing);

}  // namespace EqualColumns
}  // namespace sorrelby
