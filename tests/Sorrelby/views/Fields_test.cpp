// The date and time fields read back what they show.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QVariant>

#include "Sorrelby/formatting/Calendar.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace fields_test {

using FieldsTest = ViewsTest;

bool pick(QObject* field, const QString& day) {
  QVariant accepted;
  QMetaObject::invokeMethod(field, "pick", Q_RETURN_ARG(QVariant, accepted), Q_ARG(QVariant, day));
  return accepted.toBool();
}

bool commit(QObject* field, const QString& typed) {
  field->setProperty("text", typed);
  QVariant read;
  QMetaObject::invokeMethod(field, "commit", Q_RETURN_ARG(QVariant, read));
  return read.toBool();
}

TEST_F(FieldsTest, ADateFieldShowsItsDayAndRefusesOneOutsideItsBounds) {
  ViewsFixture views;
  QObject* field = views.loadView("DateField", {{"day", "2025-03-05"}, {"earliest", "2025-03-01"}, {"latest", "2025-03-31"}});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->property("shownText").toString(), "5 mars 2025");
  EXPECT_EQ(field->property("text").toString(), "5 mars 2025");

  EXPECT_TRUE(pick(field, "2025-03-31"));
  EXPECT_EQ(field->property("day").toString(), "2025-03-31");
  struct Refused {
    const char* day;
  };
  for (const Refused& refused : {Refused{"2025-04-01"}, Refused{"2025-02-28"}, Refused{"2025-02-30"}, Refused{""}}) {
    EXPECT_FALSE(pick(field, refused.day)) << refused.day;
    EXPECT_EQ(field->property("day").toString(), "2025-03-31") << refused.day;
  }
  EXPECT_EQ(field->property("shownText").toString(), "31 mars 2025");

  views.setLanguage("en");
  QObject* english = views.loadView("DateField", {{"day", "2025-03-05"}});
  EXPECT_EQ(english->property("shownText").toString(), "5 March 2025");
}

TEST_F(FieldsTest, ATimeFieldReadsBackWhatItShows) {
  struct Case {
    const char* locale;
    const char* time;
    const char* shown;
    const char* typed;
    bool accepted;
    const char* after;
  };
  const Case cases[] = {
      {"fr_FR", "09:05", "09:05", "14:30", true, "14:30"},
      {"fr_FR", "09:05", "09:05", "9:5", true, "09:05"},
      {"fr_FR", "09:05", "09:05", "plus tard", false, "09:05"},
      {"fr_FR", "09:05", "09:05", "24:00", false, "09:05"},
      {"en_US", "14:30", "2:30\u202fPM", "7:45 AM", true, "07:45"},
      {"en_US", "14:30", "2:30\u202fPM", "19:10", true, "19:10"},
  };
  for (const Case& c : cases) {
    ViewsFixture views;
    setFormattingLocale(c.locale);
    QObject* field = views.loadView("TimeField", {{"time", c.time}});
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QString::fromUtf8(c.shown)) << c.locale << " " << c.time;
    // What it shows reads back as the same time.
    EXPECT_TRUE(commit(field, field->property("text").toString())) << c.locale;
    EXPECT_EQ(field->property("time").toString(), c.time) << c.locale;
    EXPECT_EQ(commit(field, c.typed), c.accepted) << c.typed;
    EXPECT_EQ(field->property("time").toString(), c.after) << c.typed;
  }
}

}  // namespace
}  // namespace sorrelby
