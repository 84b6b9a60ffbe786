#pragma once
// What the reader-profile settings tab decides: the country (none, the countries the
// program has content for, then every other ISO country by name), the postal code
// with the wait zone it falls in, the birth year and the household words. Every write
// takes the profile from the state at that moment, replaces one field and hands the
// whole profile to the model's updateReaderProfile (one undoable edit, nothing written
// when nothing changes; "profile.sex" always goes).
//
// The one value held here is the postal code being typed: filled from the saved code
// when the tab comes, and again each time the saved code changes while the field has
// no focus; saved on Return, when the field loses the focus, and when the tab goes
// away. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/settings/PickerRow.h"

namespace sorrelby {

class ProfileSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // The country picker's rows and the chosen code ("" for none).
  Q_PROPERTY(QVariantList countries READ countryList NOTIFY changed)
  Q_PROPERTY(QString country READ countryText NOTIFY changed)
  // The postal code being typed, and whether its field has the focus.
  Q_PROPERTY(QString postalCode READ postalCode WRITE setPostalCode NOTIFY postalCodeChanged)
  Q_PROPERTY(bool postalCodeFocused READ postalCodeFocused WRITE setPostalCodeFocused NOTIFY postalCodeFocusedChanged)
  Q_PROPERTY(QString postalCodeNote READ postalCodeNote NOTIFY changed)
  // The saved birth year in the locale's digits without grouping; "" for none.
  Q_PROPERTY(QString birthYear READ birthYearText NOTIFY changed)
  Q_PROPERTY(bool owner READ owner NOTIFY changed)
  Q_PROPERTY(bool car READ car NOTIFY changed)
  Q_PROPERTY(bool children READ children NOTIFY changed)

 public:
  // The two lists of country codes the picker offers.
  struct CountryLists {
    // The program's content countries, upper-cased, in the countries list's order.
    std::vector<std::string> content;
    // The other ISO countries, stably sorted by name.
    std::vector<std::string> others;
    friend bool operator==(const CountryLists&, const CountryLists&) = default;
  };
  using NameOf = std::function<std::string(const std::string& code)>;
  using NameLess = std::function<bool(const std::string& a, const std::string& b)>;
  // The lists from the content codes and the ISO codes: each code through
  // DeviceRegion::normalized (dropped when it gives nothing), the content ones kept
  // out of the others, the others stably sorted by `less` of their names.
  static CountryLists makeCountryLists(const std::vector<std::string>& contentCodes,
                                       const std::vector<std::string>& isoCodes, const NameOf& nameOf,
                                       const NameLess& less);
  // Those of the program's countries and ICU's ISO countries, named in the formatting
  // locale and ordered by its collation, built once per process at first use.
  static const CountryLists& countryLists();

  // The household words the tab shows.
  static constexpr std::string_view householdWords[] = {"owner", "car", "children"};

  explicit ProfileSettings(QObject* parent = nullptr);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);

  // None, a divider, the content countries, a divider, the others; each named afresh.
  std::vector<PickerRow> countries() const;
  // The chosen code replaces the country ("" for none).
  Q_INVOKABLE void chooseCountry(const QString& code);

  const QString& postalCode() const noexcept { return postalCode_; }
  void setPostalCode(const QString& text);
  bool postalCodeFocused() const noexcept { return postalCodeFocused_; }
  // Losing the focus saves the typed code.
  void setPostalCodeFocused(bool focused);
  // Trims the typed code, shows it trimmed, and updates the profile unless it equals
  // the saved one.
  Q_INVOKABLE void savePostalCode();
  // "profile.postalCodeHelp", with the saved code's wait zone when the country's wait
  // times have one: a space and "profile.waitZone" naming it.
  QString postalCodeNote() const;

  // A year from 1900 to today's is kept, any other becomes none; handed on every
  // time (the model writes nothing when nothing changes).
  void setBirthYear(std::optional<std::int64_t> year);
  // The field's text on Return or focus loss: empty hands on none, a whole number
  // (an optional minus sign and digits) hands it on; anything else hands on nothing
  // and the field shows the saved year again.
  Q_INVOKABLE void submitBirthYear(const QString& text);

  bool hasAttribute(std::string_view word) const;
  Q_INVOKABLE void setAttribute(const QString& word, bool on);

  QVariantList countryList() const;
  QString countryText() const;
  QString birthYearText() const;
  bool owner() const { return hasAttribute("owner"); }
  bool car() const { return hasAttribute("car"); }
  bool children() const { return hasAttribute("children"); }

 signals:
  void modelChanged();
  void changed();
  void postalCodeChanged();
  void postalCodeFocusedChanged();

 private:
  // The profile of the state now, one field changed, handed to the model.
  template <class Change>
  void update(Change&& edit);
  // The saved code may have changed: the field follows it while it has no focus.
  void followSavedPostalCode();

  QPointer<AppModel> model_;
  std::vector<QMetaObject::Connection> connections_;
  QString postalCode_;
  bool postalCodeFocused_ = false;
  // The saved code the field last followed.
  std::optional<std::string> followedPostalCode_;
};

}  // namespace sorrelby
