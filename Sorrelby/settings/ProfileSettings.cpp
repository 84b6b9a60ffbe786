#include "Sorrelby/settings/ProfileSettings.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/resources/CountryData.h"
#include "core/engine/WaitTimes.h"
#include "core/state/ReaderProfile.h"
#include "core/text/Text.h"
#include "core/values/DeviceRegion.h"

namespace sorrelby {
namespace {

std::vector<std::string> isoCountryCodes() {
  std::vector<std::string> codes;
  for (const char* const* code = icu::Locale::getISOCountries(); code != nullptr && *code != nullptr; ++code) {
    codes.emplace_back(*code);
  }
  return codes;
}

// The year in the formatting locale's digits, without grouping.
std::string yearText(std::int64_t year) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(formattingLocale(), status));
  if (U_FAILURE(status) || !format) return std::to_string(year);
  format->setGroupingUsed(false);
  icu::UnicodeString text;
  format->format(static_cast<int64_t>(year), text);
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace

ProfileSettings::CountryLists ProfileSettings::makeCountryLists(const std::vector<std::string>& contentCodes,
                                                                const std::vector<std::string>& isoCodes,
                                                                const NameOf& nameOf, const NameLess& less) {
  CountryLists lists;
  for (const auto& code : contentCodes) {
    if (auto normal = DeviceRegion::normalized(code)) {
      if (std::find(lists.content.begin(), lists.content.end(), *normal) == lists.content.end()) {
        lists.content.push_back(std::move(*normal));
      }
    }
  }
  std::vector<std::pair<std::string, std::string>> named;  // code, name
  for (const auto& code : isoCodes) {
    auto normal = DeviceRegion::normalized(code);
    if (!normal) continue;
    if (std::find(lists.content.begin(), lists.content.end(), *normal) != lists.content.end()) continue;
    if (std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == *normal; })) continue;
    std::string name = nameOf(*normal);
    named.emplace_back(std::move(*normal), std::move(name));
  }
  std::stable_sort(named.begin(), named.end(),
                   [&less](const auto& a, const auto& b) { return less(a.second, b.second); });
  lists.others.reserve(named.size());
  for (auto& entry : named) lists.others.push_back(std::move(entry.first));
  return lists;
}

const ProfileSettings::CountryLists& ProfileSettings::countryLists() {
  static std::once_flag once;
  static CountryLists lists;
  std::call_once(once, [] {
    const std::string locale = formattingLocale().getName();
    lists = makeCountryLists(
        CountryData::countryCodes(), isoCountryCodes(), [](const std::string& code) { return AppModel::countryName(code); },
        [&locale](const std::string& a, const std::string& b) {
          return Text::localizedStandardCompare(a, b, locale) < 0;
        });
  });
  return lists;
}

ProfileSettings::ProfileSettings(QObject* parent) : QObject(parent) {}

void ProfileSettings::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model) {
    connections_.push_back(connect(model, &AppModel::stateChanged, this, [this] {
      followSavedPostalCode();
      emit changed();
    }));
    // The tab comes: the field starts from the saved code.
    followedPostalCode_ = model->state().readerProfile().postalCode;
    setPostalCode(QString::fromStdString(followedPostalCode_.value_or("")));
  }
  emit modelChanged();
  emit changed();
}

std::vector<PickerRow> ProfileSettings::countries() const {
  const CountryLists& lists = countryLists();
  std::vector<PickerRow> rows;
  rows.reserve(lists.content.size() + lists.others.size() + 3);
  rows.push_back(PickerRow::option(localizedString("profile.countryNone"), ""));
  rows.push_back(PickerRow::separator());
  for (const auto& code : lists.content) rows.push_back(PickerRow::option(AppModel::countryName(code), code));
  rows.push_back(PickerRow::separator());
  for (const auto& code : lists.others) rows.push_back(PickerRow::option(AppModel::countryName(code), code));
  return rows;
}

void ProfileSettings::chooseCountry(const QString& code) {
  std::optional<std::string> country;
  if (!code.isEmpty()) country = code.toStdString();
  update([&country](ReaderProfile& profile) { profile.country = country; });
}

void ProfileSettings::setPostalCode(const QString& text) {
  if (postalCode_ == text) return;
  postalCode_ = text;
  emit postalCodeChanged();
}

void ProfileSettings::setPostalCodeFocused(bool focused) {
  if (postalCodeFocused_ == focused) return;
  postalCodeFocused_ = focused;
  emit postalCodeFocusedChanged();
  if (!focused) savePostalCode();
}

void ProfileSettings::savePostalCode() {
  AppModel* const model = model_.data();
  if (model == nullptr) return;
  const std::optional<std::string> trimmed = WaitTimes::postalCode(postalCode_.toStdString());
  setPostalCode(QString::fromStdString(trimmed.value_or("")));
  if (trimmed == model->state().readerProfile().postalCode) return;
  update([&trimmed](ReaderProfile& profile) { profile.postalCode = trimmed; });
}

void ProfileSettings::followSavedPostalCode() {
  AppModel* const model = model_.data();
  if (model == nullptr) return;
  std::optional<std::string> saved = model->state().readerProfile().postalCode;
  if (saved == followedPostalCode_) return;
  followedPostalCode_ = saved;
  // While the user types, the typed text stays; it is saved at the next save moment.
  if (!postalCodeFocused_) setPostalCode(QString::fromStdString(saved.value_or("")));
}

QString ProfileSettings::postalCodeNote() const {
  std::string note = localizedString("profile.postalCodeHelp");
  AppModel* const model = model_.data();
  if (model == nullptr) return QString::fromStdString(note);
  const std::optional<std::string> saved = model->state().readerProfile().postalCode;
  const auto& waitTimes = model->content().waitTimes;
  if (waitTimes && saved) {
    if (const auto zone = waitTimes->zone(*saved)) note += " " + localizedFormat("profile.waitZone", {zone->name});
  }
  return QString::fromStdString(note);
}

void ProfileSettings::setBirthYear(std::optional<std::int64_t> year) {
  AppModel* const model = model_.data();
  if (model == nullptr) return;
  if (year && !ReaderProfile::isValidBirthYear(*year, model->today())) year.reset();
  update([year](ReaderProfile& profile) { profile.birthYear = year; });
}

void ProfileSettings::submitBirthYear(const QString& text) {
  const std::string typed = Text::trimmed(text.toStdString());
  if (typed.empty()) {
    setBirthYear(std::nullopt);
    return;
  }
  std::int64_t year = 0;
  const char* first = typed.data();
  const char* last = typed.data() + typed.size();
  const auto [end, error] = std::from_chars(first, last, year);
  const bool digitsOnly = std::all_of(typed.begin() + (typed.front() == '-' ? 1 : 0), typed.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
  if (error != std::errc() || end != last || !digitsOnly) {
    emit changed();  // the field shows the saved year again
    return;
  }
  setBirthYear(year);
}

bool ProfileSettings::hasAttribute(std::string_view word) const {
  AppModel* const model = model_.data();
  return model != nullptr && model->state().readerProfile().attributes.contains(std::string(word));
}

void ProfileSettings::setAttribute(const QString& word, bool on) {
  if (word.isEmpty()) return;
  const std::string text = word.toStdString();
  update([&text, on](ReaderProfile& profile) {
    if (on) {
      profile.attributes.insert(text);
    } else {
      profile.attributes.erase(text);
    }
  });
}

template <class Change>
void ProfileSettings::update(Change&& edit) {
  AppModel* const model = model_.data();
  if (model == nullptr) return;
  ReaderProfile profile = model->state().readerProfile();
  edit(profile);
  model->updateReaderProfile(profile);
}

QVariantList ProfileSettings::countryList() const { return pickerRowList(countries()); }

QString ProfileSettings::countryText() const {
  AppModel* const model = model_.data();
  if (model == nullptr) return {};
  return QString::fromStdString(model->state().readerProfile().country.value_or(""));
}

QString ProfileSettings::birthYearText() const {
  AppModel* const model = model_.data();
  if (model == nullptr) return {};
  const auto year = model->state().readerProfile().birthYear;
  return year ? QString::fromStdString(yearText(*year)) : QString();
}

}  // namespace sorrelby
