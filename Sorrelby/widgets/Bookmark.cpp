#include "Sorrelby/widgets/Bookmark.h"

namespace sorrelby {

std::array<QPointF, 5> Ribbon::outline(const QRectF& rect) {
  return {QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.top()),
          QPointF(rect.right(), rect.bottom()),
          QPointF(rect.center().x(), rect.bottom() - 0.45 * rect.width()),
          QPointF(rect.left(), rect.bottom())};
}

BookmarkLook bookmarkLook(bool bookmarked, bool hovered, bool showsEmpty, bool isActive) {
  BookmarkLook look;
  if (!isActive) {
    // The static ribbon, or nothing at all; hover means nothing here.
    look.takesRoom = bookmarked;
    look.isStatic = bookmarked;
    look.opacity = bookmarked ? 1 : 0;
    look.textKey = "bookmark.add";
    return look;
  }
  if (bookmarked) {
    look.fillOpacity = hovered ? 0.7 : 1.0;
    look.strokeOpacity = 0;
  } else {
    look.fillOpacity = hovered ? 0.45 : 0.12;
    look.strokeOpacity = 0.8;
  }
  const bool shown = bookmarked || showsEmpty;
  look.opacity = shown ? 1 : 0;
  look.takesClicks = shown;
  look.scale = hovered ? 1.15 : 1.0;
  look.shadowOpacity = hovered ? 0.35 : 0;
  look.textKey = bookmarked ? "bookmark.remove" : "bookmark.add";
  return look;
}

}  // namespace sorrelby
