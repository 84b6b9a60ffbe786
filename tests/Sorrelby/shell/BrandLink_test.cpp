// The sister product's name made a link in rich text, the rest shown as typed.

#include <gtest/gtest.h>

#include "Sorrelby/shell/BrandLink.h"

namespace sorrelby {
namespace brand_link_test {

TEST(BrandLink, LinksTheFirstExactNameWhenTheAddressIsValid) {
  const QString page = QStringLiteral("https://fennlight.app/");
  struct Case {
    const char* name;
    QString text;
    QString address;
    QString expected;
  };
  const Case cases[] = {
      {"no brand word", "Plan your week.", page, "Plan your week."},
      {"linked", "Try Fennlight today.", page, "Try <a href=\"https://fennlight.app/\">Fennlight</a> today."},
      {"twice: the first only", "Fennlight, Fennlight",
       page, "<a href=\"https://fennlight.app/\">Fennlight</a>, Fennlight"},
      {"lower case", "try fennlight", page, "try fennlight"},
      {"empty address", "Try Fennlight", "", "Try Fennlight"},
      {"not an address", "Try Fennlight", "fennlight app", "Try Fennlight"},
      {"relative address", "Try Fennlight", "/fennlight", "Try Fennlight"},
      {"another scheme", "Try Fennlight", "javascript:alert(1)", "Try Fennlight"},
      {"markup shown as typed", "a <b> & Fennlight <i>", page,
       "a &lt;b&gt; &amp; <a href=\"https://fennlight.app/\">Fennlight</a> &lt;i&gt;"},
      {"markup without the word", "<a href=x>&", page, "&lt;a href=x&gt;&amp;"},
      {"line ends kept", "one\ntwo", page, "one<br/>two"},
      {"address with an ampersand", "Fennlight", "https://fennlight.app/?a=1&b=2",
       "<a href=\"https://fennlight.app/?a=1&amp;b=2\">Fennlight</a>"},
      {"address with a raw quote", "Fennlight", "https://fennlight.app/?q=\"x\"", "Fennlight"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linkFennlightName(c.text, c.address).toStdString(), c.expected.toStdString()) << c.name;
  }
}

}  // namespace brand_link_test
}  // namespace sorrelby
