#include "Sorrelby/views/shell/RootTypes.h"

#include <QJSEngine>
#include <QPointer>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/news/NewsReader.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/services/AppVersion.h"
#include "Sorrelby/shell/BrandLink.h"
#include "Sorrelby/services/WebPages.h"
#include "Sorrelby/views/contacts/ContactSheetRequestsTypes.h"
#include "Sorrelby/views/news/NewsReaderTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

// The shown sheet reaches QML as the Sheet of the same case.
static_assert(static_cast<int>(SheetHostState::Sheet::NoSheet) == static_cast<int>(RootSheet::none) &&
              static_cast<int>(SheetHostState::Sheet::Detail) == static_cast<int>(RootSheet::detail) &&
              static_cast<int>(SheetHostState::Sheet::Adding) == static_cast<int>(RootSheet::adding) &&
              static_cast<int>(SheetHostState::Sheet::Event) == static_cast<int>(RootSheet::event) &&
              static_cast<int>(SheetHostState::Sheet::Article) == static_cast<int>(RootSheet::article) &&
              static_cast<int>(SheetHostState::Sheet::Contact) == static_cast<int>(RootSheet::contact) &&
              static_cast<int>(SheetHostState::Sheet::Group) == static_cast<int>(RootSheet::group));

SheetHostState::SheetHostState(QObject* parent)
    : SheetHostState(AppModelSingleton::create(nullptr, nullptr), sharedNewsReader(), sharedContactSheetRequests(),
                     parent) {}

SheetHostState::SheetHostState(AppModel* model, NewsReader* reader, ContactSheetRequests* contactSheets,
                               QObject* parent)
    : QObject(parent), model_(model), reader_(reader), contactSheets_(contactSheets) {
  if (model_ == nullptr) return;
  for (auto signal : {&AppModel::selectedTrackerIdChanged, &AppModel::isAddingChanged, &AppModel::eventSheetChanged,
                      &AppModel::listingChanged, &AppModel::stateChanged}) {
    connect(model_, signal, this, &SheetHostState::update);
  }
  if (reader_ != nullptr) connect(reader_, &NewsReader::openedArticleIdChanged, this, &SheetHostState::update);
  if (contactSheets_ != nullptr) {
    for (auto signal : {&ContactSheetRequests::contactSheetAskedChanged, &ContactSheetRequests::groupSheetAskedChanged}) {
      connect(contactSheets_, signal, this, &SheetHostState::update);
    }
  }
  update();
}

void SheetHostState::update() {
  // Clearing a stale field below tells again: the outer call finishes the work.
  if (model_ == nullptr || updating_) return;
  updating_ = true;
  const auto& selected = model_->selectedTrackerId();
  const auto entry = selected ? model_->entry(selected) : std::nullopt;
  const std::optional<std::string> articleId = reader_ != nullptr ? reader_->openedArticleId() : std::nullopt;
  const Article* article = articleId ? SheetChoice::findArticle(model_->content().news, articleId) : nullptr;
  const SheetChoice choice = SheetChoice::choose(SheetFields{
      .hasSelection = selected.has_value(),
      .isSelectionListed = entry.has_value(),
      .isAdding = model_->isAdding(),
      .hasEventSheet = model_->eventSheet().has_value(),
      .hasArticleId = articleId.has_value(),
      .isArticleKnown = article != nullptr,
      .hasContactSheet = contactSheets_ != nullptr && contactSheets_->contactSheetAsked(),
      .hasGroupSheet = contactSheets_ != nullptr && contactSheets_->groupSheetAsked(),
  });
  const QString trackerId = choice.sheet == RootSheet::detail ? QString::fromStdString(*selected) : QString();
  const QString shownArticleId = choice.sheet == RootSheet::article ? QString::fromStdString(article->id) : QString();
  const QString shownArticleTitle = choice.sheet == RootSheet::article ? QString::fromStdString(article->title) : QString();
  if (choice.clearsSelection) model_->setSelectedTrackerId(std::nullopt);
  if (choice.clearsArticle) reader_->setOpenedArticleId(std::nullopt);
  updating_ = false;
  if (choice == choice_ && trackerId == trackerId_ && shownArticleId == articleId_ &&
      shownArticleTitle == articleTitle_) {
    return;
  }
  choice_ = choice;
  trackerId_ = trackerId;
  articleId_ = shownArticleId;
  articleTitle_ = shownArticleTitle;
  emit changed();
}

void SheetHostState::dismiss(int sheet) {
  if (model_ == nullptr || sheet != static_cast<int>(this->sheet())) return;
  switch (choice_.sheet) {
    case RootSheet::none:
      return;
    case RootSheet::detail:
      model_->setSelectedTrackerId(std::nullopt);
      return;
    case RootSheet::adding:
      model_->setAdding(false);
      return;
    case RootSheet::event:
      model_->setEventSheet(std::nullopt);
      return;
    case RootSheet::article:
      if (reader_ != nullptr) reader_->setOpenedArticleId(std::nullopt);
      return;
    case RootSheet::contact:
      if (contactSheets_ != nullptr) contactSheets_->setContactSheet(std::nullopt);
      return;
    case RootSheet::group:
      if (contactSheets_ != nullptr) contactSheets_->setGroupSheet(std::nullopt);
      return;
  }
}

QString Brand::version() const { return QString::fromLatin1(appVersionText); }
QString Brand::link(const QString& text) const { return linkFennlightName(text); }
QString Brand::credits() const { return aboutCredits(); }
bool Brand::open(const QString& url) const { return openWebPage(url.toStdString()); }

namespace {
QPointer<AppUpdater>& providedUpdater() {
  static QPointer<AppUpdater> updater;
  return updater;
}
}  // namespace

AppUpdater* Updaters::updater() const {
  AppUpdater* updater = providedUpdater();
  if (updater) QJSEngine::setObjectOwnership(updater, QJSEngine::CppOwnership);
  return updater;
}

void Updaters::provide(AppUpdater* updater) { providedUpdater() = updater; }

}  // namespace sorrelby
