#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <unicode/numberformatter.h>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {
namespace localized_test {

std::string fill(std::string_view text, std::initializer_list<std::string_view> arguments) {
  return fillPlaceholders(text, std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

std::string periods(std::string text, std::initializer_list<std::string_view> arguments) {
  return withoutDoubledPeriods(std::move(text), std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

// ICU's own writing of a number, to compare with (never typed by hand).
std::string icuNumber(std::int64_t number, const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::string text;
  icu::number::NumberFormatter::withLocale(icu::Locale(locale))
      .formatInt(number, status)
      .toString(status)
      .toUTF8String(text);
  EXPECT_TRUE(U_SUCCESS(status));
  return text;
}

TEST(Placeholders, FillByPositionAndNothingElse) {
  EXPECT_EQ(fill("{2} before {1}", {"a", "b"}), "b before a");
  EXPECT_EQ(fill("{1} and {1}", {"a"}), "a and a");
  EXPECT_EQ(fill("{1}", {"a", "extra", "more"}), "a");
  EXPECT_EQ(fill("[{1}|{3}]", {"a"}), "[a|]");
  // Never a printf format; only a brace, one digit from 1 and a brace is a placeholder.
  EXPECT_EQ(fill("100% %@ %d %1$@ {0} {10} {x} {", {"a"}), "100% %@ %d %1$@ {0} {10} {x} {");
  // An argument is put in as it is, never read again.
  EXPECT_EQ(fill("{1}{2}", {"{2}", "b"}), "{2}b");
}

TEST(TrailingPeriods, OneFullStopAfterAnArgumentThatEndsWithOne) {
  // A title ending in "." before the template's own ".".
  EXPECT_EQ(periods("Planned: Call Dr..", {"Call Dr."}), "Planned: Call Dr.");
  // Two such arguments.
  EXPECT_EQ(periods("A. then B..", {"A.", "B."}), "A. then B.");
  EXPECT_EQ(periods("A.. B..", {"A.", "B."}), "A. B.");
  // No argument ends with ".": a ".." of the template stays.
  EXPECT_EQ(periods("Wait.. for x.", {"x"}), "Wait.. for x.");
  // The same pair elsewhere in the message loses its full stop too: in the template
  // and in another argument.
  EXPECT_EQ(periods("St.. (Main St..)", {"St.", "Main St.."}), "St. (Main St.)");
  // Each argument in turn, on what the previous one left.
  EXPECT_EQ(periods("x...", {"x.", "x."}), "x.");
  EXPECT_EQ(periods("", {"."}), "");
}

TEST(Lookups, EveryMessageFunctionTakesItsKeyAndArgumentsInOrder) {
  MainBundleScope bundle(echoBundle(), "xx");
  const std::pair<std::function<std::string()>, std::string> cases[] = {
      {[] { return formatFollowedAgendaToast("T", "D", "H"); }, "toast.followedAgenda(T|D|H)"},
      {[] { return formatBackInAgendaToast("T", "D", "H"); }, "toast.backInAgenda(T|D|H)"},
      {[] { return formatPlannedAtStatus("D", "H"); }, "status.plannedAt(D|H)"},
      {[] { return formatBookedAtStatus("D", "H"); }, "status.bookedAt(D|H)"},
      {[] { return formatDoneOnAtToast("T", "D", "H"); }, "toast.doneOnAt(T|D|H)"},
      {[] { return formatPlannedInAgendaToast("T", "D", "H", "C"); }, "toast.plannedInAgenda(T|D|H|C)"},
      {[] { return formatPlannedDayInAgendaToast("T", "D", "C"); }, "toast.plannedDayInAgenda(T|D|C)"},
      {[] { return formatBookedInAgendaToast("T", "D", "H", "C"); }, "toast.bookedInAgenda(T|D|H|C)"},
      {[] { return formatBookedDayInAgendaToast("T", "D", "C"); }, "toast.bookedDayInAgenda(T|D|C)"},
      {[] { return formatPlannedToast("T", "D", "H"); }, "toast.planned(T|D|H)"},
      {[] { return formatBookedToast("T", "D", "H"); }, "toast.booked(T|D|H)"},
      {[] { return formatRescheduledToast("T", "D", "H"); }, "toast.rescheduled(T|D|H)"},
      {[] { return formatPlanQuestionTitle("T"); }, "drop.ask.planTitle(T)"},
      {[] { return formatBookQuestionTitle("T"); }, "drop.ask.bookTitle(T)"},
      {[] { return formatWeekBeforeAppointment("T", "", "H"); }, "notif.appointment.weekBefore(T||H)"},
      {[] { return formatShareMessage("T", "N", "L"); }, "share.messageFor(T|N|L)"},
      {[] { return formatDeleteThingHint("T"); }, "edit.deleteThingHint(T|[edit.menu]|[edit.delete])"},
      {[] { return formatShareDoneAppointmentToast("B", "T", "D", "A"); }, "share.toastDoneAppointment(B|T|D|A)"},
      {[] { return formatShareDoneToast("B", "T", "D"); }, "share.toastDone(B|T|D)"},
      {[] { return formatLocalizedMessage("toast.planned", "T", "D", "H"); }, "toast.planned(T|D|H)"},
      {[] { return localizedString("settings.hiddenName"); }, "[settings.hiddenName]"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(format(), expected);
}

TEST(Lookups, MessagesKeepOneFullStopAfterAnArgument) {
  MainBundleScope bundle(echoBundle(), "xx");
  EXPECT_EQ(localizedFormat("test.period", {"call Dr."}), "Then call Dr.");
  EXPECT_EQ(localizedFormat("test.twoPeriods", {"A.", "B."}), "A. B.");
  EXPECT_EQ(localizedFormat("test.period", {}), "Then .");
}

TEST(Lookups, EveryCountFunctionTakesItsKey) {
  MainBundleScope bundle(echoBundle(), "xx");
  LocaleScope locale("en_US");
  const std::pair<std::string (*)(std::int64_t), const char*> cases[] = {
      {formatToPlacePhrase, "agenda.phrase.toPlace"},
      {formatLatePhrase, "agenda.phrase.late"},
      {formatMoreFloating, "agenda.moreFloating"},
      {formatGroupNotification, "notif.group"},
      {formatGlobalNotification, "notif.global"},
      {formatWeekDigest, "notif.digest.week"},
      {formatMonthDigest, "notif.digest.month"},
      {formatMassDeletionThings, "backup.massDeletion.things"},
      {formatMassDeletionContacts, "backup.massDeletion.contacts"},
      {formatMassDeletionEvents, "backup.massDeletion.events"},
      {formatMassDeletionOthers, "backup.massDeletion.others"},
      {formatMoreContacts, "contacts.more"},
      {formatContactDeleteMessage, "contact.deleteMessage"},
      {formatRhythmYears, "rhythm.years"},
      {formatRhythmMonths, "rhythm.months"},
      {formatRhythmWeeks, "rhythm.weeks"},
      {formatRhythmDays, "rhythm.days"},
      {formatWaitDays, "add.waitDays"},
      {formatWaitWeeks, "add.waitWeeks"},
      {formatWaitMonths, "add.waitMonths"},
  };
  for (const auto& [format, key] : cases) {
    EXPECT_EQ(format(1), std::string(key) + ".exactlyOne");
    EXPECT_EQ(format(2), std::string(key) + "(2)");
  }
}

TEST(Lookups, CountsOtherThanOneAreWrittenInTheLocalesDigits) {
  MainBundleScope bundle(echoBundle(), "xx");
  for (const char* locale : {"fr_FR", "en_US", "ar_EG"}) {
    LocaleScope pinned(locale);
    for (const std::int64_t count : {0, 2, -1, 2000}) {
      EXPECT_EQ(formatRhythmYears(count), "rhythm.years(" + icuNumber(count, locale) + ")") << locale << count;
    }
  }
  LocaleScope french("fr_FR");
  EXPECT_NE(formatRhythmYears(2000), "rhythm.years(2000)");  // French groups the thousands
}

TEST(Lookups, ACountTheLanguageClassesWithOneReadsTheSingularForm) {
  MainBundleScope bundle(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/xx.json", R"({"d": "{1} jours", "d.exactlyOne": "un jour", "d.one": "{1} jour"})"}}),
                         "xx");
  const std::tuple<const char*, std::int64_t, const char*> cases[] = {
      {"fr_FR", 0, "0 jour"}, {"fr_FR", 1, "un jour"}, {"fr_FR", 2, "2 jours"},
      {"en_GB", 0, "0 jours"}, {"en_GB", 1, "un jour"}, {"en_GB", 2, "2 jours"},
  };
  for (const auto& [locale, count, text] : cases) {
    LocaleScope pinned(locale);
    EXPECT_EQ(localizedCount("d", count), text) << locale << " " << count;
  }
}

TEST(Lookups, AMissingKeyShowsItself) {
  MainBundleScope bundle(echoBundle(), "xx");
  EXPECT_EQ(localizedString("no.such.key"), "no.such.key");
  EXPECT_EQ(localizedFormat("no.such.key", {"a."}), "no.such.key");
  EXPECT_EQ(localizedCount("no.such.key", 3), "no.such.key");
  EXPECT_EQ(localizedCount("no.such.key", 1), "no.such.key.exactlyOne");
}

TEST(Lookups, NoBreakSpacesOnlyForFrench) {
  const DataText::SpacingTable& table = nonBreakingSpacesByLanguage();
  const DataText::SpacingTable expected{{"fr", NonBreakingSpaces{":;?!\u00BB", "\u00AB"}}};
  EXPECT_EQ(table, expected);
  EXPECT_EQ(&table, &nonBreakingSpacesByLanguage());
  const DataText::Table texts{{"fr", "Pr\u00EAt ? \u00AB Oui \u00BB : go !"}, {"en", "Ready ? Yes : go !"}};
  EXPECT_EQ(DataText::text(texts, "fr", {}, table), "Pr\u00EAt\u00A0? \u00AB\u00A0Oui\u00A0\u00BB\u00A0: go\u00A0!");
  EXPECT_EQ(DataText::text(texts, "en", {}, table), "Ready ? Yes : go !");
}

}  // namespace localized_test
}  // namespace sorrelby
