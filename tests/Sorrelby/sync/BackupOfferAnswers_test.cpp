// The answers to the backup offer: what a start reads of the user defaults, what each
// write leaves there, and when a change is told.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/sync/BackupOfferAnswers.h"
#include "tests/support/MemoryUserDefaults.h"

namespace sorrelby {
namespace backup_offer_answers_test {

using Answers = BackupOfferAnswers;

TEST(BackupOfferAnswers, AStartReadsWhatTheLastRunWrote) {
  MemoryUserDefaults defaults;
  {
    Answers fresh(defaults);
    EXPECT_EQ(fresh.memory(), BackupOffer::Memory{});
    fresh.setMemory({.answered = true, .declines = 2, .declinedOn = CalendarDate::fromYearMonthDay(2025, 12, 24)});
  }
  EXPECT_EQ(defaults.persistentValue(Answers::answeredKey), DefaultsValue(true));
  EXPECT_EQ(defaults.persistentValue(Answers::declinesKey), DefaultsValue(std::int64_t{2}));
  EXPECT_EQ(defaults.persistentValue(Answers::declinedOnKey), DefaultsValue("2025-12-24"));
  Answers next(defaults);
  EXPECT_TRUE(next.isAnswered());
  EXPECT_EQ(next.declines(), 2);
  EXPECT_EQ(next.declinedOn(), CalendarDate::fromYearMonthDay(2025, 12, 24));
  EXPECT_EQ(next.declinedOnText(), "2025-12-24");
}

TEST(BackupOfferAnswers, StoredValuesOfAnotherKindReadAsNone) {
  MemoryUserDefaults defaults;
  defaults.set(Answers::answeredKey, "true");
  defaults.set(Answers::declinesKey, 2.0);
  defaults.set(Answers::declinedOnKey, "2025-02-30");
  Answers answers(defaults);
  EXPECT_EQ(answers.memory(), BackupOffer::Memory{});
}

TEST(BackupOfferAnswers, EachWriteIsStoredAndOnlyAChangeIsTold) {
  MemoryUserDefaults defaults;
  Answers answers(defaults);
  QSignalSpy declines(&answers, &Answers::declinesChanged);
  QSignalSpy day(&answers, &Answers::declinedOnChanged);
  answers.setDeclines(0);  // equal: stored, not told
  EXPECT_EQ(declines.count(), 0);
  EXPECT_EQ(defaults.persistentValue(Answers::declinesKey), DefaultsValue(std::int64_t{0}));
  answers.setDeclines(1);
  EXPECT_EQ(declines.count(), 1);

  answers.setDeclinedOn(CalendarDate::fromYearMonthDay(2025, 3, 5));
  // No day removes its key rather than storing an empty text.
  answers.setDeclinedOn(std::nullopt);
  EXPECT_EQ(day.count(), 2);
  EXPECT_FALSE(defaults.stored().contains(Answers::declinedOnKey));
}

}  // namespace backup_offer_answers_test
}  // namespace sorrelby
