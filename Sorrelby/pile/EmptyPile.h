#pragma once
// What the empty to-place view of the pile shows: a new book's welcome, or an empty
// pile among listed things with the line about the sibling product; and below either,
// the way back for a returning user.

#include <string>
#include <string_view>

namespace sorrelby {

class AppModel;

namespace EmptyPile {

struct Content {
  // No thing is listed at all.
  bool isNewBook = false;
  // The mascot picture and the most width it takes.
  std::string illustration;
  double maxWidth = 0;
  std::string titleKey;
  std::string bodyKey;
  // The sibling line ("pile.fennlight" with its link), for an empty pile only; rich text.
  std::string siblingLine;
  // The returning user's block follows.
  bool returning = false;
  friend bool operator==(const Content&, const Content&) = default;
};

Content content(AppModel& model);

}  // namespace EmptyPile

// Least form until "App shell views: root view and sheets, the settings window, the
// menu bar, the about dialog and the suggestion note" lands with linkFennlightName:
// the text as rich text (escaped), its first "Fennlight" a link to the localized
// "brand.fennlightUrl" when that is an http or https address; no link otherwise.
std::string linkFennlightNameStandIn(std::string_view text);

}  // namespace sorrelby
