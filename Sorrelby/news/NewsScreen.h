#pragma once
// What the news screen decides: the chosen article, the grid's columns, which body it
// shows, and its two strips about the reader (the country and the profile), with what
// their buttons do. The views draw it; it keeps `chosen` and `gridWidth` for as long
// as the screen is shown, and opens an article in the news reader it is given.

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Sorrelby/news/NewsArticlesModel.h"

namespace sorrelby {

class AppModel;
class NewsReader;

class NewsScreen : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // The news reader an opened article goes to; none opens nothing.
  Q_PROPERTY(sorrelby::NewsReader* newsReader READ newsReader WRITE setNewsReader NOTIFY newsReaderChanged)
  Q_PROPERTY(sorrelby::NewsArticlesModel* articles READ articles CONSTANT)
  // The highlighted article's id; empty for none. Kept while its article is hidden.
  Q_PROPERTY(QString chosen READ chosen WRITE choose NOTIFY chosenChanged)
  Q_PROPERTY(qreal gridWidth READ gridWidth WRITE setGridWidth NOTIFY gridWidthChanged)
  Q_PROPERTY(int columnCount READ columnCount NOTIFY gridWidthChanged)
  // What the body shows.
  Q_PROPERTY(Body body READ body NOTIFY readerChanged)
  // The system's region code ("FR"), as the locale has it; tests set their own.
  Q_PROPERTY(QString systemRegion READ systemRegion WRITE setSystemRegion NOTIFY readerChanged)

  // What the country strip says.
  Q_PROPERTY(CountryNotice countryNotice READ countryNotice NOTIFY readerChanged)
  Q_PROPERTY(QString countryText READ countryText NOTIFY readerChanged)
  // The suggested country's code and name; empty without a suggestion.
  Q_PROPERTY(QString suggestedCountry READ suggestedCountry NOTIFY readerChanged)
  Q_PROPERTY(QString suggestedCountryName READ suggestedCountryName NOTIFY readerChanged)

  // The profile strip.
  Q_PROPERTY(QString profileSummary READ profileSummary NOTIFY readerChanged)
  Q_PROPERTY(QString profileSymbol READ profileSymbol NOTIFY readerChanged)
  Q_PROPERTY(QString profileText READ profileText NOTIFY readerChanged)

 public:
  // The hero and the grid, that the search keeps none, or that there are none.
  enum Body { Articles, NoResult, Empty };
  Q_ENUM(Body)
  // The country strip: not shown, asking for a country, or that none of its data exists.
  enum CountryNotice { NoNotice, ChooseCountry, NoData };
  Q_ENUM(CountryNotice)

  // The grid's columns are at least this wide, this far apart.
  static constexpr double columnWidth = 300;
  static constexpr double columnSpacing = 16;

  explicit NewsScreen(QObject* parent = nullptr);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);
  NewsReader* newsReader() const { return newsReader_; }
  void setNewsReader(NewsReader* reader);
  NewsArticlesModel* articles() { return &articles_; }

  const QString& chosen() const noexcept { return chosen_; }
  // Highlights the article.
  Q_INVOKABLE void choose(const QString& id);
  // Highlights the article, then opens it in the news reader.
  Q_INVOKABLE void open(const QString& id);
  // Opens the article, as Return on the highlighted card.
  Q_INVOKABLE void openFromKeyboard(const QString& id);

  qreal gridWidth() const noexcept { return gridWidth_; }
  void setGridWidth(qreal width);
  int columnCount() const { return columnCount(gridWidth_); }
  static int columnCount(double width);

  Body body() const;

  QString systemRegion() const { return systemRegion_; }
  void setSystemRegion(const QString& region);
  // The region of the system's locale; empty when it names none.
  static QString localeRegion();

  CountryNotice countryNotice() const;
  QString countryText() const;
  QString suggestedCountry() const;
  QString suggestedCountryName() const;
  // Stores the code as the reader's country, with undo; the rest of the profile as
  // the state holds it now.
  Q_INVOKABLE void chooseCountry(const QString& code);
  // Opens the settings window at the profile tab.
  Q_INVOKABLE void openProfileSettings();

  // The reader's age and country ("35 years · France"); none without a birth year.
  std::optional<std::string> summary() const;
  QString profileSummary() const;
  QString profileSymbol() const;
  QString profileText() const;

 signals:
  void modelChanged();
  void newsReaderChanged();
  void chosenChanged();
  void gridWidthChanged();
  // The state, today, the search or the region changed what the strips and body show.
  void readerChanged();

 private:
  std::optional<std::string> suggested() const;

  QPointer<AppModel> model_;
  QPointer<NewsReader> newsReader_;
  NewsArticlesModel articles_;
  QString chosen_;
  qreal gridWidth_ = 0;
  QString systemRegion_;
};

}  // namespace sorrelby
