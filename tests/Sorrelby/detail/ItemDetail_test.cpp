// The item detail sheet and its question forms over the model on fakes (today Monday
// 2026-01-05, 09:00 UTC): the content for each question, the sheet's close, the
// presumed-done, already-done and booking answers, and the share form over a scripted
// backup service.

#include <QSignalSpy>

#include "Sorrelby/detail/ItemDetail.h"
#include "Sorrelby/detail/QuestionForms.h"
#include "Sorrelby/detail/ShareFormState.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace item_detail_test {

using Question = AppModel::ThingQuestion;
using ItemDetail::Content;

CalendarDate day(int d) { return CalendarDate::fromYearMonthDay(2026, 1, d); }

// ---- The sheet ----

TEST(ItemDetailContent, Table) {
  const struct {
    std::optional<Question> question;
    bool compact;
    ItemDetail::Layout layout;
  } cases[] = {
      {std::nullopt, false, {Content::editor, 600, 24}},
      {std::nullopt, true, {Content::editor, 600, 0}},
      {Question::book, false, {Content::book, 460, 24}},
      {Question::chooseDay, true, {Content::chooseDay, 460, 24}},
      {Question::alreadyDone, true, {Content::alreadyDone, 460, 24}},
      {Question::presumedDone, false, {Content::presumedDone, 460, 24}},
      {Question::share, true, {Content::share, 460, 24}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ItemDetail::content(c.question, c.compact), c.layout)
        << (c.question ? rawText(*c.question) : "none") << (c.compact ? " compact" : "");
  }
}

TEST(ItemDetailSheet, NothingForAThingNotListedAndCloseClearsTheError) {
  CommitWorld w;
  w.model.saveTracker(thing("t1", "Dentist"));
  DetailSheet sheet(w.model, w.world.defaults());
  sheet.setQuestion(Question::book);
  EXPECT_EQ(ItemDetail::content(w.model, sheet, "t1", true), (ItemDetail::Layout{Content::book, 460, 24}));
  EXPECT_EQ(ItemDetail::content(w.model, sheet, "gone", false), std::nullopt);

  w.model.setErrorMessage("refused");
  int dismissals = 0;
  ItemDetail::close(w.model, [&] {
    EXPECT_EQ(w.model.errorMessage(), std::nullopt) << "cleared before the sheet goes";
    ++dismissals;
  });
  EXPECT_EQ(dismissals, 1);
  // A thing for nobody has no for-whom line.
  EXPECT_EQ(ItemDetail::forWhomLine(w.model, w.model.entry("t1")->tracker), std::nullopt);
}

// ---- Done and booking answers ----

class FormsWorld : public CommitWorld {
 public:
  FormsWorld() {
    model.saveTracker(thing("t1", "Dentist"));
    close = [this] { ++closes; };
  }
  int closes = 0;
  std::function<void()> close;
};

TEST(QuestionForms, AnswersAndTheirOutcomes) {
  FormsWorld w;
  // Booking at once: today at the default start, no place; the form closes.
  const WallTime start = w.model.defaultStart();
  ASSERT_TRUE(BookingForm::save(w.model, "t1", w.model.today(), start.minutes, "", w.close));
  EXPECT_EQ(w.closes, 1);
  auto entry = w.model.entry("t1");
  EXPECT_EQ(entry->cycle.appointmentDate, day(5));
  EXPECT_EQ(entry->cycle.appointmentTime, wallTimeText(start));

  // The action's values: the time as HH:MM, an empty place absent, a space kept.
  const struct {
    std::int64_t minutes;
    std::string place;
    std::string time;
    std::optional<std::string> savedPlace;
  } bookings[] = {{19 * 60 + 5, "", "19:05", std::nullopt}, {9 * 60, " ", "09:00", " "}, {0, "Cabinet", "00:00", "Cabinet"}};
  for (const auto& b : bookings) {
    const Action action = BookingForm::action(day(9), b.minutes, b.place);
    EXPECT_EQ(action, Action::book(day(9), b.time, b.savedPlace, std::nullopt, false)) << b.time;
  }

  // Done today closes; a day after today is refused by the engine: open, under the error.
  EXPECT_FALSE(AlreadyDoneForm::done(w.model, "t1", day(6), w.close));
  EXPECT_EQ(w.closes, 1);
  EXPECT_TRUE(w.model.errorMessage().has_value());
  EXPECT_TRUE(AlreadyDoneForm::done(w.model, "t1", day(5), w.close));
  EXPECT_EQ(w.closes, 2);
  EXPECT_EQ(w.model.entry("t1")->cycle.lastDoneOn, day(5));

  // Not done where nothing is presumed: refused, the form stays.
  EXPECT_FALSE(PresumedDoneForm::notDone(w.model, "t1", w.close));
  EXPECT_EQ(w.closes, 2);
  // A thing gone meanwhile: nothing, and no message.
  w.model.setErrorMessage(std::nullopt);
  EXPECT_FALSE(BookingForm::save(w.model, "gone", day(6), 600, "", w.close));
  EXPECT_FALSE(w.model.errorMessage().has_value());
}

TEST(QuestionForms, TheBookingFormStartsOnAMomentStillToComeAndKnowsAPastOne) {
  const WallTime nine{9 * 60};
  struct Case {
    std::int64_t now;
    LocalDateTime start;
  };
  const Case cases[] = {
      {7 * 60 + 30, {day(5), 9 * 60}},     // before the default start: the default start
      {9 * 60, {day(5), 10 * 60}},         // the default start itself is no longer to come
      {14 * 60 + 20, {day(5), 15 * 60}},   // the next whole hour
      {20 * 60 + 59, {day(5), 21 * 60}},   // the agenda's last hour still counts
      {21 * 60, {day(6), 9 * 60}},         // the day is over: tomorrow morning
      {23 * 60 + 59, {day(6), 9 * 60}},
  };
  for (const Case& c : cases) {
    const LocalDateTime now(day(5), c.now);
    const LocalDateTime start = BookingForm::defaultAppointment(now, nine, 21);
    EXPECT_EQ(start, c.start) << now.description();
    EXPECT_FALSE(BookingForm::isPast(now, start.date(), start.minutes())) << now.description();
  }
  const LocalDateTime now(day(5), 14 * 60 + 20);
  EXPECT_TRUE(BookingForm::isPast(now, day(5), 9 * 60));
  EXPECT_TRUE(BookingForm::isPast(now, day(4), 23 * 60));
  EXPECT_FALSE(BookingForm::isPast(now, day(5), 14 * 60 + 20));
  EXPECT_FALSE(BookingForm::isPast(now, day(6), 0));
}

TEST(QuestionForms, PresumedStatementNamesTheDayWithOnePeriod) {
  MainBundleScope strings{std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/xx.json", R"({"presumedDone.statement": "Done on {1}. Right?"})"}})};
  LocaleScope locale{"fr_FR"};
  Cycle cycle;
  // Without a presumed day, today's phrase.
  const std::string today = weekdayShortText(day(5));
  ASSERT_TRUE(today.ends_with(".")) << today;
  EXPECT_EQ(PresumedDoneForm::statement(cycle, day(5)), "Done on " + today + " Right?");
  cycle.presumedDoneOn = day(2);
  EXPECT_EQ(PresumedDoneForm::statement(cycle, day(5)), "Done on " + weekdayShortText(day(2)) + " Right?");
}

// ---- Share form ----

class RecordingClipboard final : public Clipboard {
 public:
  void setText(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

constexpr const char* madeLink =
    R"({"id":"s1","thingId":"t1","recipient":"Léa","url":"https://share.example/s1","createdAt":"2026-01-05T09:00:00Z"})";

constexpr const char* secondLink =
    R"({"id":"s2","thingId":"t1","recipient":"Léa","url":"https://share.example/s2","createdAt":"2026-01-05T09:01:00Z"})";

class ShareWorld {
 public:
  // Signed in to the backup service, or not.
  explicit ShareWorld(bool signedIn) {
    if (signedIn) {
      world.credentials.write("token", CloudAPI::hostKey(Domains::load(*world.bundle)) + "/" + CloudSync::tokenKey);
    }
    model = &world.start();
    world.syncStatus.setPhase(signedIn ? SyncStatus::Phase::on : SyncStatus::Phase::off);
    model->saveTracker(thing("t1", "Tom & Jerry"));
  }

  std::unique_ptr<ShareFormState> form() {
    return std::make_unique<ShareFormState>(*model, world.services().cloud(), *model->entry("t1"), clipboard,
                                            [this](const std::string& address) {
      opened.push_back(address);
      return mailAnswers;
    });
  }
  // Runs the main queue until nothing more comes back from the workers.
  void settle() {
    while (world.main.waitForPosted(std::chrono::milliseconds(500))) world.main.runPosted();
  }

  MainBundleScope strings{echoBundle()};
  ModelWorld world;
  AppModel* model = nullptr;
  RecordingClipboard clipboard;
  std::vector<std::string> opened;
  bool mailAnswers = true;
};

TEST(ShareForm, PrepareOnItsOutcomes) {
  const struct {
    const char* name;
    bool signedIn;
    int status;
    std::string body;
    std::optional<std::string> failure;
  } cases[] = {
      {"prepared", true, 201, madeLink, std::nullopt},
      {"not signed in", false, 0, "", "[share.errorCloud]"},
      {"service error", true, 500, R"({"error":"server_error"})", "[share.errorOther]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShareWorld w(c.signedIn);
    w.world.transport->answerAlways(c.status, c.body);
    auto form = w.form();
    form->appear();
    form->setName(" Ann ");
    form->setRecipient("Léa");
    ASSERT_TRUE(form->canPrepare());
    form->prepare();
    EXPECT_TRUE(form->working());
    EXPECT_FALSE(form->canPrepare());
    w.settle();
    EXPECT_FALSE(form->working());
    EXPECT_EQ(form->failure(), c.failure);
    EXPECT_EQ(form->isReady(), !c.failure);
    EXPECT_EQ(w.model->shareName(), "Ann");  // saved whatever the share's outcome
  }
}

TEST(ShareForm, BlankNamesOrRecipientsKeepPrepareOff) {
  ShareWorld w(false);
  auto form = w.form();
  for (const std::string blank : {"", " ", "\n", " \t\r\n "}) {
    form->setName(blank);
    form->setRecipient("Léa");
    EXPECT_FALSE(form->canPrepare());
    form->setName("Ann");
    form->setRecipient(blank);
    EXPECT_FALSE(form->canPrepare());
  }
  form->setRecipient(" Léa\n");
  EXPECT_TRUE(form->canPrepare());
  // Each showing takes the saved name back.
  w.model->setShareName("Ann");
  form->setName("typed");
  form->appear();
  EXPECT_EQ(form->name(), "Ann");
}

TEST(ShareForm, CopiesStopsAndTheMail) {
  ShareWorld w(true);
  w.world.transport->answerAlways(201, madeLink);
  {
    auto first = w.form();
    first->setName("Ann");
    first->setRecipient("Léa");
    first->prepare();
    w.settle();
    ASSERT_EQ(first->links().size(), 1u);
  }

  // A link copied, then a prepare: the ready view says copied from the start.
  w.world.transport->answerAlways(201, secondLink);
  auto form = w.form();
  form->copyLink("s1");
  EXPECT_EQ(w.clipboard.texts, std::vector<std::string>{"https://share.example/s1"});
  EXPECT_TRUE(form->copied());
  form->setName("Ann");
  form->setRecipient("Léa");
  form->prepare();
  w.settle();
  ASSERT_TRUE(form->isReady());
  EXPECT_TRUE(form->copied());

  // The mail: the title as subject, the message as body, both encoded; the link is never opened.
  ASSERT_TRUE(form->canSend());
  form->send();
  ASSERT_EQ(w.opened.size(), 1u);
  EXPECT_EQ(w.opened[0], ShareFormState::mailtoAddress("Tom & Jerry", form->message()));
  EXPECT_EQ(ShareFormState::mailtoAddress("Tom & Jerry", "Hi\nhttps://l/1?a=b&c"),
            "mailto:?subject=Tom%20%26%20Jerry&body=Hi%0Ahttps://l/1?a%3Db%26c");
  // No mail program: the message is copied.
  w.mailAnswers = false;
  form->send();
  EXPECT_EQ(w.clipboard.texts.back(), form->message());

  // A failed stop keeps the row; a second stop of a link is refused while one runs.
  w.world.transport->answerAlways(500, R"({"error":"server_error"})");
  const auto sent = w.world.transport->requests().size();
  form->askStop("s1");
  ASSERT_TRUE(form->stopping().has_value());
  form->confirmStop();
  EXPECT_TRUE(form->isStopping("s1"));
  form->askStop("s1");
  form->confirmStop();
  w.settle();
  std::size_t deletions = 0;
  const auto requests = w.world.transport->requests();
  for (std::size_t i = sent; i < requests.size(); ++i) deletions += requests[i].method == "DELETE" ? 1 : 0;
  EXPECT_EQ(deletions, 1u);
  EXPECT_FALSE(form->isStopping("s1"));
  EXPECT_EQ(form->failure(), "[share.errorOther]");
  EXPECT_EQ(form->links().size(), 2u);

  // A form closed before its stop completes is left alone; the stop itself completes.
  w.world.transport->answerAlways(204);
  form->askStop("s1");
  form->confirmStop();
  form.reset();
  w.settle();
  EXPECT_EQ(w.model->sharedLinks("t1").size(), 1u);
}

}  // namespace item_detail_test
}  // namespace sorrelby
