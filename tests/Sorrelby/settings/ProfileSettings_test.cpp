// The profile tab's decisions over the model on fakes: the postal code typed, saved
// and followed, the birth year's bounds, the country lists and picker, the household
// words, the removal of "profile.sex", and the wait-zone sentence.

#include <gtest/gtest.h>

#include "Sorrelby/settings/ProfileSettings.h"
#include "core/state/ReaderProfile.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace profile_settings_test {

using Key = ReaderProfile::SettingKey;

// The shipped resources, with some files replaced.
class OverlayBundle final : public ResourceBundle {
 public:
  OverlayBundle(std::shared_ptr<const ResourceBundle> base, std::map<std::string, std::string> files)
      : base_(std::move(base)), files_(std::move(files)) {}
  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder) const override {
    std::string path = folder.empty() ? std::string() : std::string(folder) + "/";
    path.append(name).append(".").append(extension);
    if (files_.contains(path)) return "overlay:" + path;
    return base_->url(name, extension, folder);
  }
  std::optional<std::string> contentsOf(const std::string& url) const override {
    if (url.starts_with("overlay:")) return files_.at(url.substr(8));
    return base_->contentsOf(url);
  }
  std::vector<std::string> localizations() const override { return base_->localizations(); }

 private:
  std::shared_ptr<const ResourceBundle> base_;
  std::map<std::string, std::string> files_;
};

// France's wait times with three zones: two sharing "75" (the first wins), one
// named with a final period.
constexpr const char* frenchWaits = R"({"country": "fr", "default": {},
  "zones": [{"id": "paris", "name": "Paris", "postalCodes": ["75"], "waitDays": {}},
            {"id": "idf", "name": "Île-de-France", "postalCodes": ["75", "77"], "waitDays": {}},
            {"id": "lyon", "name": "Lyon 9e.", "postalCodes": ["69", "69009"], "waitDays": {}}]})";

// The shipped resources as the main bundle (the countries list among them), with a
// string table in French whose texts echo their keys, but for the wait zone's sentence.
std::shared_ptr<const ResourceBundle> profileStrings() {
  JSONObject table;
  for (const auto& used : usedStringKeys) table.set(std::string(used.key), "[" + std::string(used.key) + "]");
  table.set("profile.waitZone", "Zone: {1}.");
  return std::make_shared<OverlayBundle>(
      shippedResources(), std::map<std::string, std::string>{{"strings/fr.json", JSONValue(std::move(table)).canonical()}});
}

class ProfileSettingsTest : public ::testing::Test {
 protected:
  ProfileSettingsTest() : strings_(profileStrings(), "fr") {
    world_.bundle = std::make_shared<OverlayBundle>(shippedResources(),
                                                    std::map<std::string, std::string>{{"content/fr/wait-times.json",
                                                                                        frenchWaits}});
    world_.start();
    UndoStack* stack = new UndoStack(&world_.model());
    world_.model().attachUndoStack(stack);
    undo_ = stack;
    settings_.setModel(&world_.model());
  }
  AppModel& model() { return world_.model(); }
  std::optional<std::string> setting(std::string_view key) {
    const auto* stored = model().state().settings.lookup(std::string(key));
    return stored ? std::optional(stored->value) : std::nullopt;
  }
  void store(std::string_view key, const std::string& value) {
    model().commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
      state.settings.set(std::string(key), Stamped<std::string>(value, at, by));
    });
  }

  MainBundleScope strings_;
  ModelWorld world_;
  UndoStack* undo_ = nullptr;
  ProfileSettings settings_;
};

TEST_F(ProfileSettingsTest, PostalCodeSavedTrimmedAndOnlyWhenNew) {
  settings_.setPostalCode("  75011 \n");
  settings_.savePostalCode();
  EXPECT_EQ(settings_.postalCode(), "75011");
  EXPECT_EQ(setting(Key::postalCode), "75011");
  const auto steps = undo_->undoCount();

  // The same code with spaces: shown trimmed, nothing written, no undo step.
  settings_.setPostalCode(" 75011 ");
  settings_.savePostalCode();
  EXPECT_EQ(settings_.postalCode(), "75011");
  EXPECT_EQ(undo_->undoCount(), steps);

  // Cleared, then the focus leaves: the setting goes.
  settings_.setPostalCodeFocused(true);
  settings_.setPostalCode("   ");
  settings_.setPostalCodeFocused(false);
  EXPECT_EQ(setting(Key::postalCode), std::nullopt);
  EXPECT_EQ(settings_.postalCode(), "");
}

TEST_F(ProfileSettingsTest, TypedTextStaysWhileFocusedThenReplacesTheUndoneCode) {
  settings_.setPostalCode("75011");
  settings_.savePostalCode();
  settings_.setPostalCode("69009");
  settings_.savePostalCode();

  settings_.setPostalCodeFocused(true);
  settings_.setPostalCode("77");
  model().undo();
  EXPECT_EQ(setting(Key::postalCode), "75011");
  EXPECT_EQ(settings_.postalCode(), "77");  // the typed text stays
  settings_.setPostalCodeFocused(false);
  EXPECT_EQ(setting(Key::postalCode), "77");

  // Without the focus the field follows the saved code.
  model().undo();
  EXPECT_EQ(settings_.postalCode(), "75011");
}

TEST_F(ProfileSettingsTest, BirthYearBounds) {
  const CalendarDate today = model().today();  // 2026-01-05
  struct Case {
    std::optional<std::int64_t> typed;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {1899, std::nullopt}, {1900, "1900"}, {today.year(), std::to_string(today.year())},
      {today.year() + 1, std::nullopt}, {std::nullopt, std::nullopt}, {-5, std::nullopt},
  };
  for (const Case& c : cases) {
    settings_.setBirthYear(c.typed);
    EXPECT_EQ(setting(Key::birthYear), c.stored) << c.typed.value_or(0);
  }
  // With a today override in another year, the bound follows it.
  model().setTodayOverride(CalendarDate::fromYearMonthDay(2040, 6, 1));
  settings_.setBirthYear(2035);
  EXPECT_EQ(setting(Key::birthYear), "2035");
}

TEST_F(ProfileSettingsTest, BirthYearFieldText) {
  struct Case {
    const char* typed;
    std::optional<std::string> stored;
  };
  settings_.setBirthYear(1980);
  const Case cases[] = {
      {" 1990 ", "1990"},
      {"-", "1990"},                    // a lone sign: nothing handed on
      {"99999999999999999999", "1990"},  // beyond 64 bits
      {"19a0", "1990"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    settings_.submitBirthYear(c.typed);
    EXPECT_EQ(setting(Key::birthYear), c.stored) << c.typed;
  }
  settings_.setBirthYear(1984);
  const LocaleScope english("en_US");
  EXPECT_EQ(settings_.birthYearText(), "1984");  // no grouping separator
}

TEST_F(ProfileSettingsTest, CountryPickerAndStoredCountries) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {{"fr", "FR"}, {" be ", "BE"}, {"ZZ", ""}, {"F1", ""}, {"FRA", ""}};
  for (const Case& c : cases) {
    store(Key::country, c.stored);
    EXPECT_EQ(settings_.countryText().toStdString(), c.shown) << c.stored;
  }
  settings_.chooseCountry("GB");
  EXPECT_EQ(setting(Key::country), "GB");
  settings_.chooseCountry("");
  EXPECT_EQ(setting(Key::country), std::nullopt);

  // None, a divider, the content countries in the list's order, a divider, the rest.
  const std::vector<PickerRow> rows = settings_.countries();
  ASSERT_GT(rows.size(), 100u);
  EXPECT_EQ(rows[0], PickerRow::option("[profile.countryNone]", ""));
  EXPECT_EQ(rows[1].kind, PickerRow::Kind::separator);
  std::vector<std::string> content;
  std::size_t i = 2;
  for (; rows[i].kind == PickerRow::Kind::option; ++i) content.push_back(rows[i].value);
  EXPECT_EQ(content, (std::vector<std::string>{"FR", "BE", "CH", "CA", "GB"}));
  EXPECT_EQ(rows[i].kind, PickerRow::Kind::separator);
  for (++i; i < rows.size(); ++i) {
    EXPECT_EQ(std::count(content.begin(), content.end(), rows[i].value), 0) << rows[i].value;
    EXPECT_NE(rows[i].value, "ZZ");
  }
}

TEST(ProfileCountryLists, OthersOrderedByNameAfterTheContentOnes) {
  const std::map<std::string, std::string> names = {{"DE", "Germany"}, {"AT", "Austria"}, {"FR", "France"},
                                                    {"ES", "Spain"}, {"BR", "Brasil"}};
  const auto nameOf = [&names](const std::string& code) {
    const auto found = names.find(code);
    return found == names.end() ? code : found->second;  // no name: the code itself
  };
  const auto less = [](const std::string& a, const std::string& b) { return a < b; };
  const auto lists = ProfileSettings::makeCountryLists({"fr", "es"}, {"DE", "FR", "ZZ", "BR", "AT", "CQ", "d1", "ES"},
                                                       nameOf, less);
  EXPECT_EQ(lists.content, (std::vector<std::string>{"FR", "ES"}));
  // "CQ" has no name and sorts as "CQ", between "Brasil" and "Germany".
  EXPECT_EQ(lists.others, (std::vector<std::string>{"AT", "BR", "CQ", "DE"}));
}

TEST_F(ProfileSettingsTest, HouseholdWordsAndTheSexKey) {
  store(Key::sex, "f");
  store(Key::attributes, "pets");
  settings_.setAttribute("children", true);
  EXPECT_EQ(setting(Key::sex), std::nullopt);  // any write removes it
  settings_.setAttribute("car", true);
  EXPECT_EQ(setting(Key::attributes), "car,children,pets");
  EXPECT_TRUE(settings_.car());
  EXPECT_FALSE(settings_.owner());
  settings_.setAttribute("car", false);
  settings_.setAttribute("children", false);
  EXPECT_EQ(setting(Key::attributes), "pets");  // a word the tab does not show survives
  store(Key::attributes, "car,children");
  settings_.setAttribute("car", false);
  settings_.setAttribute("children", false);
  EXPECT_EQ(setting(Key::attributes), std::nullopt);

  // A birth year handed on again, unchanged, still removes a stored "profile.sex".
  settings_.setBirthYear(1980);
  store(Key::sex, "m");
  const auto steps = undo_->undoCount();
  settings_.setBirthYear(1980);
  EXPECT_EQ(setting(Key::sex), std::nullopt);
  EXPECT_EQ(undo_->undoCount(), steps + 1);
  settings_.setBirthYear(1980);
  EXPECT_EQ(undo_->undoCount(), steps + 1);  // nothing changed: no step
}

TEST_F(ProfileSettingsTest, WaitZoneSentence) {
  struct Case {
    const char* country;
    const char* postalCode;
    const char* note;
  };
  const Case cases[] = {
      {"FR", "75011", "[profile.postalCodeHelp] Zone: Paris."},
      // The longest prefix wins; a name's own period is not doubled.
      {"FR", "69009", "[profile.postalCodeHelp] Zone: Lyon 9e."},
      {"FR", "69100", "[profile.postalCodeHelp] Zone: Lyon 9e."},
      {"FR", "13001", "[profile.postalCodeHelp]"},
      // A country without wait times.
      {"BE", "75011", "[profile.postalCodeHelp]"},
      {"FR", "", "[profile.postalCodeHelp]"},
  };
  for (const Case& c : cases) {
    settings_.chooseCountry(c.country);
    settings_.setPostalCode(c.postalCode);
    settings_.savePostalCode();
    EXPECT_EQ(settings_.postalCodeNote().toStdString(), c.note) << c.country << " " << c.postalCode;
  }
}

}  // namespace profile_settings_test
}  // namespace sorrelby
