#pragma once
// The articles the news screen shows: the app model's articles that the search text
// keeps, each with the values its card draws. Rebuilt whenever the state (and with it
// the country content and the read marks), today or the search text change.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

#include "Sorrelby/resources/Article.h"

namespace sorrelby {

class AppModel;
class CategoryStyles;

class NewsArticlesModel : public QAbstractListModel {
  Q_OBJECT
  // The ids of the shown articles, in order: the hero's first.
  Q_PROPERTY(QStringList ids READ ids NOTIFY shownChanged)
  Q_PROPERTY(int count READ count NOTIFY shownChanged)
  // Whether the app model offers any article at all, whatever the search.
  Q_PROPERTY(bool hasArticles READ hasArticles NOTIFY shownChanged)

 public:
  // The roles, named in QML as the comment says.
  enum Role {
    IdRole = Qt::UserRole + 1,  // articleId: text
    TitleRole,                  // title: text, as written
    SummaryRole,                // summary: text, as written
    DayRole,                    // day: the publication day's short text ("4 Mar")
    ReasonsRole,                // reasons: list of texts, the reasons it is shown
    SourceRole,                 // source: "news.source" with the publisher; empty without one
    CategoryRole,               // category: the category id
    AccentKeyRole,              // accentKey: the category's palette key, "paletteSlate" for none
    BadgeImageRole,             // badgeImage: the suggested entry's picture; empty for the category badge
    UnreadRole,                 // unread: bool
    ChosenRole,                 // chosen: bool, the screen's chosen article
  };

  // What a card draws of one article.
  struct Card {
    std::string id;
    std::string title;
    std::string summary;
    std::string day;
    std::vector<std::string> reasons;
    std::string source;
    std::string category;
    std::string accentKey;
    std::string badgeImage;
    bool unread = true;
    friend bool operator==(const Card&, const Card&) = default;
  };

  // The image of the catalogue entry of an id; none for no entry or an entry without one.
  using CatalogImage = std::function<std::optional<std::string>(std::string_view entryId)>;

  explicit NewsArticlesModel(QObject* parent = nullptr);

  // The app model it follows; none shows nothing.
  void setModel(AppModel* model);
  // The chosen article's id; empty for none.
  void setChosen(const QString& id);

  // The articles the search text keeps, in order: matched over the title, the summary,
  // the category's name and each keyword.
  static std::vector<Article> shown(const std::vector<Article>& articles, std::string_view search,
                                    const CategoryStyles& styles);
  static Card card(const Article& article, const std::set<std::string>& readIds, const CategoryStyles& styles,
                   const CatalogImage& catalogImage);

  const std::vector<Card>& cards() const noexcept { return cards_; }
  QStringList ids() const;
  int count() const { return static_cast<int>(cards_.size()); }
  bool hasArticles() const noexcept { return hasArticles_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Reads the articles anew.
  void reload();

 signals:
  void shownChanged();

 private:
  QPointer<AppModel> model_;
  std::vector<Card> cards_;
  bool hasArticles_ = false;
  QString chosen_;
};

}  // namespace sorrelby
