#pragma once
// A news article as the views show it, in the reader's language, and the reader of
// the article files that ship with the program.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QUrl>

#include "core/news/Audience.h"
#include "core/news/NewsArticle.h"
#include "core/values/CalendarDate.h"
#include "core/values/DataText.h"

namespace sorrelby {

class JSONValue;

struct Article {
  // Who published the source text and where it is; both keys required.
  struct Source {
    std::string publisher;
    std::string url;
    friend bool operator==(const Source&, const Source&) = default;
  };

  // One article object of a file, as written: texts per language code. Every member
  // has an initializer, so designated initializers may name only some.
  struct Item {
    std::string id{};
    // A day "YYYY-MM-DD", read when the article is built.
    std::string publishedOn{};
    std::string category{};
    DataText::Table title{};
    DataText::Table summary{};
    std::optional<DataText::ParagraphTable> keywords{};
    DataText::ParagraphTable body{};
    Audience audience{};
    std::optional<Source> source{};
    // The catalogue entry whose thing the article suggests adding.
    std::optional<std::string> suggestion{};
    friend bool operator==(const Item&, const Item&) = default;
  };

  // An article file: the articles in file order, and the ids of world articles that a
  // country file removes.
  struct File {
    std::vector<Item> articles;
    std::optional<std::vector<std::string>> without;
    friend bool operator==(const File&, const File&) = default;
  };

  struct Loaded;

  // Fills a localized text's template with its arguments, in order.
  using LocalizedFormat = std::function<std::string(std::string_view key, const std::vector<std::string>& arguments)>;

  std::string id;
  CalendarDate publishedOn;
  std::string category;
  std::string title;
  std::string summary;
  std::vector<std::string> keywords;
  // One entry per paragraph.
  std::vector<std::string> body;
  Audience audience;
  std::optional<std::string> publisher;
  // Absent when the source's address does not read as an absolute address with a host.
  std::optional<QUrl> url;
  std::optional<std::string> suggestion;

  // The article of an item in the first language the item has of the application's
  // language, the country's languages in order, then French; each text looked up on
  // its own, titles, summaries and paragraphs with that language's no-break spaces.
  // None when the publication day does not read.
  static std::optional<Article> fromItem(const Item& item, const std::vector<std::string>& countryLanguages,
                                         std::string_view appLanguage, const DataText::SpacingTable& spacing);

  // The articles of a file (a path, or a Qt resource path ":/..."), in file order, and
  // its "without" ids. A file that cannot be read or decoded gives nothing at all: one
  // faulty article spoils its file. An article whose day does not read is left out.
  static Loaded load(const QString& path, const std::vector<std::string>& countryLanguages,
                     std::string_view appLanguage, const DataText::SpacingTable& spacing);

  // The texts of the reasons the article is shown, one per reason in reason order;
  // ages are passed as decimal texts.
  std::vector<std::string> reasonTexts(const LocalizedFormat& localized) const;

  friend bool operator==(const Article&, const Article&) = default;
};

struct Article::Loaded {
  std::vector<Article> articles;
  std::set<std::string> without;
};

static_assert(NewsArticle<Article>);

void fromJSON(const JSONValue& json, Article::Source& out);
// Throws DecodingError, or CoreError for an audience's month-day that does not read.
void fromJSON(const JSONValue& json, Article::Item& out);
void fromJSON(const JSONValue& json, Article::File& out);

}  // namespace sorrelby
