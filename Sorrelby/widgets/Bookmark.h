#pragma once
// The bookmark ribbon and how the bookmark button looks in each of its states, as
// plain functions; BookmarkButton.qml and Ribbon.qml draw them.

#include <array>
#include <string>

#include <QPointF>
#include <QRectF>

namespace sorrelby {

namespace Ribbon {

// The ribbon in `rect`: top left, top right, bottom right, the notch at the middle
// 0.45 of the width above the bottom, bottom left; the outline closes back to the start.
std::array<QPointF, 5> outline(const QRectF& rect);

}  // namespace Ribbon

// The look of the bookmark button in one state.
struct BookmarkLook {
  // Whether anything is in the row: an inactive button of a thing without bookmark
  // takes no room at all.
  bool takesRoom = true;
  // The inactive bookmarked ribbon: drawn full, one accessibility element, no clicks.
  bool isStatic = false;
  double fillOpacity = 1;
  double strokeOpacity = 0;
  // The whole button's opacity, and whether it takes clicks (never without a look).
  double opacity = 1;
  bool takesClicks = false;
  // Scaled from the top centre while hovered.
  double scale = 1;
  double shadowOpacity = 0;
  // The tooltip and the accessible name alike.
  std::string textKey;

  friend bool operator==(const BookmarkLook&, const BookmarkLook&) = default;
};

BookmarkLook bookmarkLook(bool bookmarked, bool hovered, bool showsEmpty, bool isActive);

}  // namespace sorrelby
