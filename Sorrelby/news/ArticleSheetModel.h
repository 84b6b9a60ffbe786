#pragma once
// The article sheet's reads and actions over a copy of one article: its day, reasons,
// source line and link, the things already made from its suggestion and the add
// button; marking it read when it shows, and the two actions that close the sheet and
// then, 0.35 s later, ask the model for the add sheet or the thing's detail.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <string>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/resources/Article.h"

namespace sorrelby {

class AppModel;
class Clock;

class ArticleSheetModel : public QObject {
  Q_OBJECT

  Q_PROPERTY(QString articleId READ articleId CONSTANT)
  Q_PROPERTY(QString category READ category CONSTANT)
  Q_PROPERTY(QString badgeImage READ badgeImage CONSTANT)
  Q_PROPERTY(QString accentKey READ accentKey CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString dayText READ dayText CONSTANT)
  Q_PROPERTY(QStringList paragraphs READ paragraphs CONSTANT)
  Q_PROPERTY(QStringList reasons READ reasons NOTIFY changed)
  Q_PROPERTY(QString sourceText READ sourceText CONSTANT)
  Q_PROPERTY(bool showsLink READ showsLink CONSTANT)
  // The things made from the suggestion: ArticleTrackedRows (below).
  Q_PROPERTY(QVariantList tracked READ tracked NOTIFY changed)
  Q_PROPERTY(bool showsAdd READ showsAdd CONSTANT)
  Q_PROPERTY(QString addText READ addText NOTIFY changed)
  Q_PROPERTY(bool addIsProminent READ addIsProminent NOTIFY changed)
  // The appearance the tracked rows' status lines are coloured for.
  Q_PROPERTY(bool dark MEMBER dark_ NOTIFY changed)

 public:
  // The delay between closing the sheet and asking for what comes next.
  static constexpr double afterDismissalSeconds = 0.35;

  // The model and `clock`, which times the steps after dismissal, outlive the sheet.
  ArticleSheetModel(AppModel& model, Clock& clock, Article article, QObject* parent = nullptr);

  const Article& article() const noexcept { return article_; }
  QString articleId() const;
  QString category() const;
  // The badge: the suggested catalogue entry's picture, and the category's colour key.
  QString badgeImage() const;
  QString accentKey() const;
  QString title() const;
  // The day phrase of the publication day.
  QString dayText() const;
  QStringList paragraphs() const;
  QStringList reasons() const;
  // "news.source" with the publisher, one period at its end; empty without a publisher.
  QString sourceText() const;
  // A publisher and an address to open.
  bool showsLink() const;
  // The things made from the suggestion, in order, as rows for ThingLine: an
  // ArticleTrackedRow each.
  QVariantList tracked() const;
  std::vector<std::string> trackedIds() const;
  bool showsAdd() const;
  // "news.add" while nothing is tracked, else "news.addAnother".
  QString addText() const;
  bool addIsProminent() const;

  // The source text of a publisher: "news.source" filled, without a doubled period.
  static std::string sourceTextFor(const std::string& publisher);

  // Once the sheet shows: the article joins the read marks, written only when new.
  Q_INVOKABLE void markRead();
  // Closes the sheet, then asks for the add sheet on the article's suggestion.
  Q_INVOKABLE void addSuggestion();
  // Closes the sheet, then selects the thing (its detail), any question put away.
  Q_INVOKABLE void openTracked(const QString& trackerId);
  // Opens the article's page in the browser; the sheet stays.
  Q_INVOKABLE bool openSource() const;

 signals:
  void changed();
  // The sheet is to close.
  void dismissRequested();

 private:
  // Runs `step` afterDismissalSeconds later, while the model exists.
  void afterDismissal(std::function<void(AppModel&)> step);

  // Reads the things made from the suggestion again, after a change of the listing.
  void readTracked();

  QPointer<AppModel> model_;
  Clock& clock_;
  Article article_;
  // The things made from the suggestion, as the listing last had them.
  std::vector<AppModelTypes::Entry> tracked_;
  bool dark_ = false;
};

// A thing made from the article's suggestion, as its ThingLine shows it.
struct ArticleTrackedRow {
  Q_GADGET
  Q_PROPERTY(QString trackerId MEMBER trackerId)
  Q_PROPERTY(QString category MEMBER category)
  Q_PROPERTY(QString categoryName MEMBER categoryName)
  Q_PROPERTY(QString symbol MEMBER symbol)
  // The status line as a styled text, and as plain words.
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(QString statusText MEMBER statusText)

 public:
  QString trackerId;
  QString category;
  QString categoryName;
  QString symbol;
  QString status;
  QString statusText;

  bool operator==(const ArticleTrackedRow&) const = default;
};

}  // namespace sorrelby
