#include "Sorrelby/news/NewsScreen.h"

#include <cmath>
#include <limits>
#include <vector>

#include <QLocale>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/news/NewsReader.h"
#include "Sorrelby/resources/CountryData.h"
#include "core/news/CountryContent.h"
#include "core/state/ReaderProfile.h"
#include "core/values/DeviceRegion.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

NewsScreen::NewsScreen(QObject* parent) : QObject(parent), systemRegion_(localeRegion()) {
  connect(&articles_, &NewsArticlesModel::shownChanged, this, &NewsScreen::readerChanged);
}

void NewsScreen::setModel(AppModel* model) {
  if (model_ == model) return;
  model_ = model;
  articles_.setModel(model);
  emit modelChanged();
}

void NewsScreen::setNewsReader(NewsReader* reader) {
  if (newsReader_ == reader) return;
  newsReader_ = reader;
  emit newsReaderChanged();
}

void NewsScreen::choose(const QString& id) {
  if (chosen_ == id) return;
  chosen_ = id;
  articles_.setChosen(id);
  emit chosenChanged();
}

void NewsScreen::open(const QString& id) {
  choose(id);
  openFromKeyboard(id);
}

void NewsScreen::openFromKeyboard(const QString& id) {
  if (newsReader_ && !id.isEmpty()) newsReader_->setOpenedArticleId(id.toStdString());
}

void NewsScreen::setGridWidth(qreal width) {
  if (gridWidth_ == width) return;
  gridWidth_ = width;
  emit gridWidthChanged();
}

int NewsScreen::columnCount(double width) {
  const double columns = std::floor((width + columnSpacing) / (columnWidth + columnSpacing));
  if (!(columns >= 1)) return 1;  // also a width that is no number
  return columns >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(columns);
}

NewsScreen::Body NewsScreen::body() const {
  if (articles_.count() > 0) return Articles;
  return articles_.hasArticles() ? NoResult : Empty;
}

void NewsScreen::setSystemRegion(const QString& region) {
  if (systemRegion_ == region) return;
  systemRegion_ = region;
  emit readerChanged();
}

QString NewsScreen::localeRegion() {
  const QLocale::Territory territory = QLocale::system().territory();
  if (territory == QLocale::AnyTerritory) return {};
  return QLocale::territoryToCode(territory);
}

std::optional<std::string> NewsScreen::suggested() const {
  if (systemRegion_.isEmpty()) return std::nullopt;
  return DeviceRegion::normalized(systemRegion_.toStdString());
}

NewsScreen::CountryNotice NewsScreen::countryNotice() const {
  if (!model_) return NoNotice;
  const std::optional<std::string> country = model_->state().readerProfile().country;
  switch (CountryContent::notice(country, CountryData::countryCodes()).kind()) {
    case CountryContent::Notice::Case::chooseCountry: return ChooseCountry;
    case CountryContent::Notice::Case::noData: return NoData;
    case CountryContent::Notice::Case::none: break;
  }
  return NoNotice;
}

QString NewsScreen::countryText() const {
  if (!model_) return {};
  const std::optional<std::string> country = model_->state().readerProfile().country;
  const CountryContent::Notice notice = CountryContent::notice(country, CountryData::countryCodes());
  switch (notice.kind()) {
    case CountryContent::Notice::Case::chooseCountry: return qt(localizedString("news.countryChoose"));
    case CountryContent::Notice::Case::noData:
      return qt(localizedFormat("news.countryNoData", {AppModel::countryName(notice.country())}));
    case CountryContent::Notice::Case::none: break;
  }
  return {};
}

QString NewsScreen::suggestedCountry() const { return qt(suggested().value_or("")); }

QString NewsScreen::suggestedCountryName() const {
  const std::optional<std::string> code = suggested();
  return code ? qt(AppModel::countryName(*code)) : QString();
}

void NewsScreen::chooseCountry(const QString& code) {
  if (!model_) return;
  ReaderProfile profile = model_->state().readerProfile();
  profile.country = code.toUpper().toStdString();
  model_->updateReaderProfile(profile);
}

void NewsScreen::openProfileSettings() {
  if (model_) model_->openSettings(AppModel::SettingsTab::profile);
}

std::optional<std::string> NewsScreen::summary() const {
  if (!model_) return std::nullopt;
  const std::optional<std::int64_t> age = model_->state().readerProfile().age(model_->today());
  if (!age) return std::nullopt;
  std::string text = localizedCount("news.ageYears", *age);
  if (const std::optional<std::string> country = model_->readerCountryName()) text += " \u00B7 " + *country;
  return text;
}

QString NewsScreen::profileSummary() const { return qt(summary().value_or("")); }

QString NewsScreen::profileSymbol() const {
  return summary() ? QStringLiteral("person.crop.circle.fill") : QStringLiteral("person.crop.circle.badge.questionmark");
}

QString NewsScreen::profileText() const {
  const std::optional<std::string> text = summary();
  return qt(text ? localizedFormat("news.for", {*text}) : localizedString("news.forUnknown"));
}

}  // namespace sorrelby
