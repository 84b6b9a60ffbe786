// The bookmark ribbon's outline and the bookmark button's look in each state.

#include <gtest/gtest.h>

#include "Sorrelby/widgets/Bookmark.h"

namespace sorrelby {
namespace bookmark_test {

TEST(Ribbon, NotchIsFortyFivePercentOfTheWidthAboveTheBottomAtTheCentre) {
  const auto points = Ribbon::outline(QRectF(0, 0, 10, 14));
  const std::array<QPointF, 5> expected = {QPointF(0, 0), QPointF(10, 0), QPointF(10, 14), QPointF(5, 14 - 4.5),
                                           QPointF(0, 14)};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(points[i].x(), expected[i].x(), 1e-12) << i;
    EXPECT_NEAR(points[i].y(), expected[i].y(), 1e-12) << i;
  }
  // Placed by its rectangle's corner; the depth does not follow the height.
  EXPECT_EQ(Ribbon::outline(QRectF(20, 30, 10, 40))[3], QPointF(25, 70 - 4.5));
}

TEST(BookmarkLook, EveryState) {
  struct Case {
    bool bookmarked, hovered, showsEmpty, isActive;
    BookmarkLook look;
  };
  // takesRoom, isStatic, fill, stroke, opacity, clicks, scale, shadow, text
  const Case cases[] = {
      {true, false, false, true, {true, false, 1.0, 0, 1, true, 1.0, 0, "bookmark.remove"}},
      {true, true, false, true, {true, false, 0.7, 0, 1, true, 1.15, 0.35, "bookmark.remove"}},
      {false, false, true, true, {true, false, 0.12, 0.8, 1, true, 1.0, 0, "bookmark.add"}},
      {false, true, true, true, {true, false, 0.45, 0.8, 1, true, 1.15, 0.35, "bookmark.add"}},
      // Active without showsEmpty: an invisible, unclickable space of its frame.
      {false, false, false, true, {true, false, 0.12, 0.8, 0, false, 1.0, 0, "bookmark.add"}},
      {false, true, false, true, {true, false, 0.45, 0.8, 0, false, 1.15, 0.35, "bookmark.add"}},
      // Inactive: the still ribbon named "bookmark.add", or nothing that takes room.
      {true, true, false, false, {true, true, 1.0, 0, 1, false, 1.0, 0, "bookmark.add"}},
      {false, false, true, false, {false, false, 1.0, 0, 0, false, 1.0, 0, "bookmark.add"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bookmarked << c.hovered << c.showsEmpty << c.isActive);
    EXPECT_EQ(bookmarkLook(c.bookmarked, c.hovered, c.showsEmpty, c.isActive), c.look);
  }
}

}  // namespace bookmark_test
}  // namespace sorrelby
