// The toast's shown text under the masking flags, and the description of a search
// that found nothing.

#include <gtest/gtest.h>

#include "Sorrelby/model/ShellTexts.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {
namespace shell_texts_test {

TEST(ShellTexts, TheToastShowsItsMaskedTextWhileEitherFlagMasks) {
  const AppModelTypes::Toast withMasked{QUuid::createUuid(), "Dentist: done.", "A thing: done.",
                                        AppModelTypes::Toast::Button::undo};
  AppModelTypes::Toast withoutMasked = withMasked;
  withoutMasked.masked.reset();
  struct Case {
    const AppModelTypes::Toast* toast;
    bool maskAgendaTitles;
    bool maskedForCapture;
    const char* shown;
  };
  const Case cases[] = {
      {&withMasked, false, false, "Dentist: done."},  {&withMasked, true, false, "A thing: done."},
      {&withMasked, false, true, "A thing: done."},   {&withMasked, true, true, "A thing: done."},
      {&withoutMasked, true, false, "Dentist: done."}, {&withoutMasked, false, true, "Dentist: done."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toastShownText(*c.toast, c.maskAgendaTitles, c.maskedForCapture), c.shown)
        << c.maskAgendaTitles << c.maskedForCapture << c.toast->masked.has_value();
  }
}

TEST(ShellTexts, TheNoResultTextTrimsTheQueryAndNeverDoublesItsFullStop) {
  MainBundleScope bundle(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
                             {"strings/xx.json", R"({"search.noResult": "Nothing matches “{1}”. Or {1}."})"}}),
                         "xx");
  struct Case {
    const char* search;
    const char* text;
  };
  const Case cases[] = {
      {" \n\t ", "Nothing matches “”. Or ."},
      {"  Paris\n", "Nothing matches “Paris”. Or Paris."},
      {"Paris.", "Nothing matches “Paris.”. Or Paris."},
      {"St. Paris", "Nothing matches “St. Paris”. Or St. Paris."},
  };
  for (const Case& c : cases) EXPECT_EQ(noResultText(c.search), c.text) << c.search;
}

}  // namespace shell_texts_test
}  // namespace sorrelby
