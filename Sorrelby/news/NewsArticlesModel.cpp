#include "Sorrelby/news/NewsArticlesModel.h"

#include <utility>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/theme/ThemeColor.h"
#include "core/layout/ListSearch.h"
#include "core/news/NewsRules.h"

namespace sorrelby {

namespace {

QStringList qtTexts(const std::vector<std::string>& texts) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) list.append(QString::fromStdString(text));
  return list;
}

}  // namespace

NewsArticlesModel::NewsArticlesModel(QObject* parent) : QAbstractListModel(parent) {}

void NewsArticlesModel::setModel(AppModel* model) {
  if (model_ == model) return;
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (model_) {
    // The state carries the reader profile (and so the content), the categories and
    // the read marks.
    connect(model_, &AppModel::stateChanged, this, &NewsArticlesModel::reload);
    connect(model_, &AppModel::searchChanged, this, &NewsArticlesModel::reload);
    connect(model_, &AppModel::currentDayChanged, this, &NewsArticlesModel::reload);
  }
  reload();
}

void NewsArticlesModel::setChosen(const QString& id) {
  if (chosen_ == id) return;
  chosen_ = id;
  if (!cards_.empty()) emit dataChanged(index(0), index(count() - 1), {ChosenRole});
}

std::vector<Article> NewsArticlesModel::shown(const std::vector<Article>& articles, std::string_view search,
                                              const CategoryStyles& styles) {
  std::vector<Article> kept;
  for (const Article& article : articles) {
    std::vector<std::string> candidates{article.title, article.summary, styles.style(article.category).name};
    candidates.insert(candidates.end(), article.keywords.begin(), article.keywords.end());
    if (ListSearch::matches(search, std::span<const std::string>(candidates))) kept.push_back(article);
  }
  return kept;
}

NewsArticlesModel::Card NewsArticlesModel::card(const Article& article, const std::set<std::string>& readIds,
                                                const CategoryStyles& styles, const CatalogImage& catalogImage) {
  Card card;
  card.id = article.id;
  card.title = article.title;
  card.summary = article.summary;
  card.day = dayMonthShortText(article.publishedOn);
  card.reasons = article.reasonTexts(localizedWith);
  if (article.publisher) card.source = localizedFormat("news.source", {*article.publisher});
  card.category = article.category;
  const std::string colorKey = styles.style(article.category).colorKey;
  card.accentKey = Color::paletteColor(colorKey) ? colorKey : std::string(Color::paletteSlate.name);
  if (article.suggestion && catalogImage) card.badgeImage = catalogImage(*article.suggestion).value_or("");
  card.unread = !readIds.contains(article.id);
  return card;
}

void NewsArticlesModel::reload() {
  beginResetModel();
  cards_.clear();
  hasArticles_ = false;
  if (model_) {
    AppModel& model = *model_;
    const std::vector<Article> articles = model.articles();
    hasArticles_ = !articles.empty();
    const std::optional<std::string> readText = model.newsReadText();
    const std::set<std::string> read =
        NewsRules::readIds(readText ? std::optional<std::string_view>(*readText) : std::nullopt);
    const CategoryStyles& styles = CategoryStyles::shared();
    const CatalogImage image = [&model](std::string_view entryId) -> std::optional<std::string> {
      if (auto entry = model.catalogEntry(entryId)) return entry->image;
      return std::nullopt;
    };
    for (const Article& article : shown(articles, model.search(), styles)) {
      cards_.push_back(card(article, read, styles, image));
    }
  }
  endResetModel();
  emit shownChanged();
}

QStringList NewsArticlesModel::ids() const {
  QStringList list;
  for (const Card& card : cards_) list.append(QString::fromStdString(card.id));
  return list;
}

int NewsArticlesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant NewsArticlesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const Card& card = cards_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case IdRole: return QString::fromStdString(card.id);
    case TitleRole: return QString::fromStdString(card.title);
    case SummaryRole: return QString::fromStdString(card.summary);
    case DayRole: return QString::fromStdString(card.day);
    case ReasonsRole: return qtTexts(card.reasons);
    case SourceRole: return QString::fromStdString(card.source);
    case CategoryRole: return QString::fromStdString(card.category);
    case AccentKeyRole: return QString::fromStdString(card.accentKey);
    case BadgeImageRole: return QString::fromStdString(card.badgeImage);
    case UnreadRole: return card.unread;
    case ChosenRole: return !chosen_.isEmpty() && chosen_ == QString::fromStdString(card.id);
    default: return {};
  }
}

QHash<int, QByteArray> NewsArticlesModel::roleNames() const {
  return {{IdRole, "articleId"},     {TitleRole, "title"},       {SummaryRole, "summary"},
          {DayRole, "day"},          {ReasonsRole, "reasons"},   {SourceRole, "source"},
          {CategoryRole, "category"}, {AccentKeyRole, "accentKey"}, {BadgeImageRole, "badgeImage"},
          {UnreadRole, "unread"},    {ChosenRole, "chosen"}};
}

}  // namespace sorrelby
