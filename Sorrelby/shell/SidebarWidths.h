#pragma once
// The sidebar column's widths in points, for a text size that scales the body text
// by `scale` (1 at the standard size): the ideal is 210 scaled, at most 320; the
// column never narrows below 190 and widens up to the larger of the ideal and 260.

namespace sorrelby {

struct SidebarWidths {
  double minimum = 0;
  double ideal = 0;
  double maximum = 0;
  friend bool operator==(const SidebarWidths&, const SidebarWidths&) = default;
};

SidebarWidths sidebarWidths(double scale);

}  // namespace sorrelby
