#include "Sorrelby/news/ArticleSheetModel.h"

#include <span>
#include <string_view>
#include <utility>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/theme/TextRuns.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/services/WebPages.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/theme/ThemeColor.h"
#include "Sorrelby/widgets/ThingLine.h"
#include "core/news/NewsRules.h"
#include "platform/time/Clock.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

// Holds the pending step's timer under the model: the model going takes it along.
class PendingStep : public QObject {
 public:
  using QObject::QObject;
  Cancellable timer;
};

}  // namespace

ArticleSheetModel::ArticleSheetModel(AppModel& model, Clock& clock, Article article, QObject* parent)
    : QObject(parent), model_(&model), clock_(clock), article_(std::move(article)) {
  readTracked();
  connect(&model, &AppModel::listingChanged, this, [this] {
    readTracked();
    emit changed();
  });
}

void ArticleSheetModel::readTracked() {
  tracked_ = model_ ? model_->entriesForArticle(article_) : std::vector<AppModelTypes::Entry>{};
}

QString ArticleSheetModel::articleId() const { return qt(article_.id); }
QString ArticleSheetModel::category() const { return qt(article_.category); }
QString ArticleSheetModel::badgeImage() const {
  if (!model_ || !article_.suggestion) return {};
  const auto entry = model_->catalogEntry(*article_.suggestion);
  return entry && entry->image ? qt(*entry->image) : QString();
}

QString ArticleSheetModel::accentKey() const {
  const std::string key = CategoryStyles::shared().style(article_.category).colorKey;
  return qt(Color::paletteColor(key) ? key : std::string(Color::paletteSlate.name));
}

QString ArticleSheetModel::title() const { return qt(article_.title); }
QString ArticleSheetModel::dayText() const { return qt(weekdayShortText(article_.publishedOn)); }

QStringList ArticleSheetModel::paragraphs() const {
  QStringList list;
  for (const std::string& paragraph : article_.body) list.append(qt(paragraph));
  return list;
}

QStringList ArticleSheetModel::reasons() const {
  QStringList list;
  for (const std::string& reason : article_.reasonTexts(localizedWith)) list.append(qt(reason));
  return list;
}

std::string ArticleSheetModel::sourceTextFor(const std::string& publisher) {
  std::string text = localizedFormat("news.source", {publisher});
  if (publisher.empty() || publisher.back() != '.') return text;
  const std::string doubled = publisher + ".";
  for (std::size_t at = text.find(doubled); at != std::string::npos; at = text.find(doubled, at + publisher.size())) {
    text.erase(at + publisher.size(), 1);
  }
  return text;
}

QString ArticleSheetModel::sourceText() const {
  return article_.publisher ? qt(sourceTextFor(*article_.publisher)) : QString();
}

bool ArticleSheetModel::showsLink() const { return article_.publisher.has_value() && article_.url.has_value(); }

std::vector<std::string> ArticleSheetModel::trackedIds() const {
  std::vector<std::string> ids;
  for (const AppModelTypes::Entry& entry : tracked_) ids.push_back(entry.tracker.id);
  return ids;
}

QVariantList ArticleSheetModel::tracked() const {
  QVariantList rows;
  const CategoryStyles& styles = CategoryStyles::shared();
  for (const AppModelTypes::Entry& entry : tracked_) {
    const Tracker& tracker = entry.tracker;
    const RunTone tone = ThingLine::statusTone(entry.cycle, RunTone::secondary);
    const TextRuns status = ThingLine::statusText(entry, tone, true);
    ArticleTrackedRow row;
    row.trackerId = qt(tracker.id);
    row.category = qt(tracker.category);
    row.categoryName = qt(styles.style(tracker.category).name);
    row.symbol = qt(styles.symbolName(tracker.category));
    row.status = qt(styledText(status, dark_ ? Appearance::dark : Appearance::light));
    row.statusText = qt(plainText(status));
    rows.append(QVariant::fromValue(row));
  }
  return rows;
}

bool ArticleSheetModel::showsAdd() const { return article_.suggestion.has_value(); }

QString ArticleSheetModel::addText() const {
  return qt(localizedString(tracked_.empty() ? "news.add" : "news.addAnother"));
}

bool ArticleSheetModel::addIsProminent() const { return tracked_.empty(); }

void ArticleSheetModel::markRead() {
  if (!model_) return;
  const std::optional<std::string> read = model_->newsReadText();
  const std::optional<std::string> marked =
      NewsRules::markingRead(article_.id, read ? std::optional<std::string_view>(*read) : std::nullopt);
  if (marked) model_->saveNewsRead(*marked);
}

void ArticleSheetModel::afterDismissal(std::function<void(AppModel&)> step) {
  AppModel* model = model_.data();
  if (model == nullptr) return;
  // Never cancelled but by the model going: each press has its own step.
  auto* pending = new PendingStep(model);
  QPointer<AppModel> weak(model);
  QPointer<PendingStep> self(pending);
  pending->timer = clock_.after(afterDismissalSeconds, [weak, self, step = std::move(step)] {
    if (weak) step(*weak);
    if (self) self->deleteLater();
  });
}

void ArticleSheetModel::addSuggestion() {
  if (!article_.suggestion) return;
  emit dismissRequested();
  afterDismissal([suggestion = *article_.suggestion](AppModel& model) {
    model.requestAddSuggestion(suggestion);
    model.setAdding(true);
  });
}

void ArticleSheetModel::openTracked(const QString& trackerId) {
  emit dismissRequested();
  afterDismissal([id = trackerId.toStdString()](AppModel& model) {
    model.setSelectedTrackerId(id);
    model.askThingQuestion(std::nullopt);
  });
}

bool ArticleSheetModel::openSource() const { return article_.url && openWebPage(article_.url->toString().toStdString()); }

}  // namespace sorrelby
