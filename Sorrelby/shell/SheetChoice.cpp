#include "Sorrelby/shell/SheetChoice.h"

namespace sorrelby {

SheetChoice SheetChoice::choose(const SheetFields& fields) {
  SheetChoice choice;
  choice.clearsSelection = fields.hasSelection && !fields.isSelectionListed;
  choice.clearsArticle = fields.hasArticleId && !fields.isArticleKnown;
  if (fields.hasSelection && fields.isSelectionListed) {
    choice.sheet = RootSheet::detail;
  } else if (fields.isAdding) {
    choice.sheet = RootSheet::adding;
  } else if (fields.hasEventSheet) {
    choice.sheet = RootSheet::event;
  } else if (fields.hasArticleId && fields.isArticleKnown) {
    choice.sheet = RootSheet::article;
  } else if (fields.hasContactSheet) {
    choice.sheet = RootSheet::contact;
  } else if (fields.hasGroupSheet) {
    choice.sheet = RootSheet::group;
  }
  return choice;
}

const Article* SheetChoice::findArticle(const std::vector<Article>& news, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  for (const Article& article : news) {
    if (article.id == *id) return &article;
  }
  return nullptr;
}

}  // namespace sorrelby
