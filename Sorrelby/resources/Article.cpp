#include "Sorrelby/resources/Article.h"

#include <QByteArray>
#include <QFile>

#include "core/news/NewsReason.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace {

// An absolute address with a scheme and a host, read strictly.
std::optional<QUrl> webAddress(const std::string& text) {
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
  return url;
}

std::string_view reasonKey(NewsReason::Case reason) {
  switch (reason) {
    case NewsReason::Case::ageRange: return "news.whyAgeRange";
    case NewsReason::Case::ageMin: return "news.whyAgeMin";
    case NewsReason::Case::owner: return "news.whyOwner";
    case NewsReason::Case::car: return "news.whyCar";
    case NewsReason::Case::children: return "news.whyChildren";
    case NewsReason::Case::season: return "news.whySeason";
  }
  return {};
}

}  // namespace

void fromJSON(const JSONValue& json, Article::Source& out) {
  const JSONObject& object = json.asObject();
  out = Article::Source{required<std::string>(object, "publisher"), required<std::string>(object, "url")};
}

void fromJSON(const JSONValue& json, Article::Item& out) {
  const JSONObject& object = json.asObject();
  Article::Item item;
  item.id = required<std::string>(object, "id");
  item.publishedOn = required<std::string>(object, "publishedOn");
  item.category = required<std::string>(object, "category");
  item.title = required<DataText::Table>(object, "title");
  item.summary = required<DataText::Table>(object, "summary");
  item.keywords = optional<DataText::ParagraphTable>(object, "keywords");
  item.body = required<DataText::ParagraphTable>(object, "body");
  item.audience = required<Audience>(object, "audience");
  item.source = optional<Article::Source>(object, "source");
  item.suggestion = optional<std::string>(object, "suggestion");
  out = std::move(item);
}

void fromJSON(const JSONValue& json, Article::File& out) {
  const JSONObject& object = json.asObject();
  Article::File file;
  file.articles = required<std::vector<Article::Item>>(object, "articles");
  file.without = optional<std::vector<std::string>>(object, "without");
  out = std::move(file);
}

std::optional<Article> Article::fromItem(const Item& item, const std::vector<std::string>& countryLanguages,
                                         std::string_view appLanguage, const DataText::SpacingTable& spacing) {
  Article article;
  try {
    article.publishedOn = CalendarDate::parsing(item.publishedOn);
  } catch (const CoreError&) {
    return std::nullopt;
  }
  article.id = item.id;
  article.category = item.category;
  article.title = DataText::text(item.title, appLanguage, countryLanguages, spacing);
  article.summary = DataText::text(item.summary, appLanguage, countryLanguages, spacing);
  if (item.keywords) {
    if (const auto language = DataText::language(*item.keywords, appLanguage, countryLanguages)) {
      article.keywords = item.keywords->at(*language);
    }
  }
  article.body = DataText::paragraphs(item.body, appLanguage, countryLanguages, spacing);
  article.audience = item.audience;
  if (item.source) {
    article.publisher = item.source->publisher;
    article.url = webAddress(item.source->url);
  }
  article.suggestion = item.suggestion;
  return article;
}

Article::Loaded Article::load(const QString& path, const std::vector<std::string>& countryLanguages,
                              std::string_view appLanguage, const DataText::SpacingTable& spacing) {
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError) return {};

  File file;
  try {
    file = decodeAs<File>(JSONValue::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
  } catch (const DecodingError&) {
    return {};
  } catch (const CoreError&) {
    return {};
  }

  Loaded loaded;
  loaded.articles.reserve(file.articles.size());
  for (const auto& item : file.articles) {
    if (auto article = fromItem(item, countryLanguages, appLanguage, spacing)) {
      loaded.articles.push_back(std::move(*article));
    }
  }
  if (file.without) loaded.without = std::set<std::string>(file.without->begin(), file.without->end());
  return loaded;
}

std::vector<std::string> Article::reasonTexts(const LocalizedFormat& localized) const {
  std::vector<std::string> texts;
  for (const NewsReason& reason : NewsReason::reasons(audience)) {
    std::vector<std::string> arguments;
    if (reason.kind() == NewsReason::Case::ageRange || reason.kind() == NewsReason::Case::ageMin) {
      arguments.push_back(std::to_string(reason.min()));
    }
    if (reason.kind() == NewsReason::Case::ageRange) arguments.push_back(std::to_string(reason.max()));
    texts.push_back(localized(reasonKey(reason.kind()), arguments));
  }
  return texts;
}

}  // namespace sorrelby
