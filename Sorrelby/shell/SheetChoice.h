#pragma once
// Which sheet the main window shows over its screens. Each sheet follows one field of
// the model or, for the article, of the news reader, and for the editors of contacts
// and groups, of the contact sheets asked for: the detail of the selected thing (when
// the listing holds it), adding a thing, the event sheet, the opened article (when the
// country's news holds it), the contact editor and the group editor. One sheet shows at
// a time; when two fields are set at once, the first of that order wins.
//
// A selection or an article id that names nothing shows no sheet, and the choice says
// to clear it: a model field left set with nothing on screen would keep counting as an
// open sheet and leave the new-thing items and the Delete key dead.

#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/resources/Article.h"

namespace sorrelby {

enum class RootSheet { none, detail, adding, event, article, contact, group };

struct SheetFields {
  // selectedTrackerId is set, and whether the current listing holds that thing.
  bool hasSelection = false;
  bool isSelectionListed = false;
  bool isAdding = false;
  bool hasEventSheet = false;
  // The news reader's openedArticleId is set, and whether the content's news holds that article.
  bool hasArticleId = false;
  bool isArticleKnown = false;
  bool hasContactSheet = false;
  bool hasGroupSheet = false;
};

struct SheetChoice {
  RootSheet sheet = RootSheet::none;
  // The selection names no listed thing: write it back to none.
  bool clearsSelection = false;
  // The article id names no article of the content: write it back to none.
  bool clearsArticle = false;

  static SheetChoice choose(const SheetFields& fields);

  // The first article of `news` with this id; null when none has it.
  static const Article* findArticle(const std::vector<Article>& news, const std::optional<std::string>& id);

  friend bool operator==(const SheetChoice&, const SheetChoice&) = default;
};

}  // namespace sorrelby
