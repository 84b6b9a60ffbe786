// The backup wizard's state over the app model and the real sync driver, which talks
// to the fake backup service in process: the step and its counter, the wizard's life,
// the runner, the checks, the sign-up over the service and the other-account question.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSignalSpy>

#include "Sorrelby/settings/BackupWizardState.h"
#include "Sorrelby/store/StateStore.h"
#include "tests/Sorrelby/settings/BackupFixtures.h"

namespace sorrelby {
namespace backup_wizard_state_test {

using Step = BackupWizardState::Step;
using Signup = CloudSync::Signup;

QString text(std::string_view key) { return QString::fromStdString(localizedString(key)); }

// A wizard over the world, opened as the backup tab opens it.
struct Wizard {
  BackupWorld& world;
  BackupWizardState state;
  explicit Wizard(BackupWorld& w, bool signingUp = false) : world(w), state(&w.cloud()) {
    state.setModel(w.model.get());
    state.setNavigation(w.navigation.get());
    state.open(signingUp);
  }
  // Runs until the runner is done.
  void settle() {
    ASSERT_TRUE(world.runUntil([&] { return !state.isBusy(); }));
    world.settle();
  }
};

TEST(BackupWizardState, TheStepAndItsCounter) {
  BackupWorld world;
  struct Case {
    const char* name;
    bool signingUp;
    bool usingCode;
    std::optional<Signup> signup;
    Step step;
    const char* counter;  // the step's number, "" for none
  };
  const Case cases[] = {
      {"password", false, false, std::nullopt, Step::Login, ""},
      {"code", false, true, std::nullopt, Step::SigninCode, ""},
      {"a sign-up under way does not show while signing in", false, false, Signup{Signup::CodeSent{"b@x.org"}},
       Step::Login, ""},
      {"e-mail", true, false, std::nullopt, Step::SignupEmail, "1"},
      {"the code flag is not looked at while signing up", true, true, std::nullopt, Step::SignupEmail, "1"},
      {"code sent", true, false, Signup{Signup::CodeSent{"b@x.org"}}, Step::SignupCode, "1"},
      {"new account", true, false, Signup{Signup::NewAccount{"b@x.org", "ref"}}, Step::NewPassword, "2"},
      {"existing account", true, false, Signup{Signup::ExistingAccount{"b@x.org"}}, Step::ExistingPassword, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackupWizardState state(&world.cloud());
    state.setModel(world.model.get());
    world.cloud().setSignup(c.signup);
    state.open(c.signingUp);
    if (c.usingCode) state.useSigninCode(true);
    EXPECT_EQ(state.step(), c.step);
    EXPECT_EQ(state.counter(), *c.counter ? QString("Step %1 of 2").arg(c.counter) : QString());
    EXPECT_EQ(state.title(), text(c.signingUp ? "backup.signup.title" : "backup.wizard.title"));
  }
  world.cloud().setSignup(std::nullopt);
  world.signIn();
  BackupWizardState state(&world.cloud());
  state.setModel(world.model.get());
  QSignalSpy dismissals(&state, &BackupWizardState::dismissRequested);
  state.open(true);
  EXPECT_EQ(state.step(), Step::SignedIn);
  EXPECT_EQ(state.counter(), "");
  // Opened while signed in, it closes at once.
  EXPECT_EQ(dismissals.count(), 1);
}

TEST(BackupWizardState, ShowingAndHiding) {
  {
    SCOPED_TRACE("the saved e-mail, then a sign-up's own");
    BackupWorld world;
    world.signIn();
    bool off = false;
    world.cloud().disable(false, [&] { off = true; });
    ASSERT_TRUE(world.runUntil([&] { return off; }));
    world.model->setBackupFailure(CloudError("network", 0));
    Wizard wizard(world);
    EXPECT_EQ(wizard.state.email(), annEmail);
    EXPECT_EQ(world.model->backupFailure(), std::nullopt);
    world.cloud().setSignup(Signup{Signup::CodeSent{"bob@example.org"}});
    wizard.state.open(false);
    EXPECT_EQ(wizard.state.email(), "bob@example.org");
  }
  {
    SCOPED_TRACE("the memory-only warning");
    MemoryCredentialStore forTheRun(CredentialStore::NotPersistent{CredentialStore::Trouble::noService, "none"});
    BackupWorld memoryOnly(&forTheRun);
    EXPECT_EQ(Wizard(memoryOnly).state.memoryOnlyWarning(), text("backup.token.memoryOnly"));
    BackupWorld persistent;
    EXPECT_EQ(Wizard(persistent).state.memoryOnlyWarning(), "");
  }
  {
    SCOPED_TRACE("a sign-in link, on the password step and while signing up");
    BackupWorld world;
    Wizard wizard(world);
    world.navigation->setSigninCode("ABCDEFGH");
    EXPECT_EQ(wizard.state.step(), Step::SigninCode);
    EXPECT_EQ(wizard.state.typedSignin(), "ABCD-EFGH");
    EXPECT_EQ(world.navigation->signinCode(), std::nullopt);
    wizard.state.openSignup();
    world.navigation->setSigninCode("JKMNPQRS");
    EXPECT_EQ(wizard.state.typedSignin(), "JKMN-PQRS");
    EXPECT_EQ(wizard.state.step(), Step::SignupEmail);
    // A code waiting when the wizard opens is taken at once.
    wizard.state.hide();
    world.navigation->setSigninCode("ABCDEFGH");
    Wizard later(world);
    EXPECT_EQ(later.state.step(), Step::SigninCode);
  }
  {
    SCOPED_TRACE("closing during a sign-up starts it over; the password goes");
    BackupWorld world;
    Wizard wizard(world, true);
    world.cloud().setSignup(Signup{Signup::CodeSent{"bob@example.org"}});
    wizard.state.setPassword("secret words");
    wizard.state.hide();
    EXPECT_EQ(world.cloud().signup(), std::nullopt);
    EXPECT_EQ(wizard.state.password(), "");
    // Signing in, a sign-up under way is left as it is.
    world.cloud().setSignup(Signup{Signup::CodeSent{"bob@example.org"}});
    Wizard signingIn(world);
    signingIn.state.hide();
    EXPECT_TRUE(world.cloud().signup());
  }
}

TEST(BackupWizardState, TheRunner) {
  BackupWorld world;
  Wizard wizard(world);
  wizard.state.setEmail("  ann@example.com ");
  wizard.state.setPassword("wrong horse");
  world.service.hold("auth/login");
  wizard.state.logIn();
  EXPECT_TRUE(wizard.state.isBusy());
  // Nothing more runs meanwhile.
  wizard.state.logIn();
  ASSERT_TRUE(world.service.waitForHeld("auth/login"));
  world.service.release("auth/login");
  wizard.settle();
  std::size_t logins = 0;
  for (const auto& request : world.service.requests()) logins += request.path == "auth/login";
  EXPECT_EQ(logins, 1u);
  ASSERT_TRUE(world.model->backupFailure());
  EXPECT_EQ(world.model->backupFailure()->code(), "credentials_invalid");
  EXPECT_EQ(wizard.state.failureText(), text("backup.error.credentialsInvalid"));
  EXPECT_EQ(wizard.state.password(), "wrong horse");  // kept to be corrected

  // The same code reads as a code sign-in's only on the code step.
  world.model->setBackupFailure(CloudError("code_invalid", 422));
  EXPECT_EQ(wizard.state.failureText(), text("backup.error.codeInvalid"));
  wizard.state.useSigninCode(true);
  EXPECT_EQ(world.model->backupFailure(), std::nullopt);  // switching clears it
  wizard.state.setTypedSignin("abcd efgh");
  wizard.state.verifySigninCode();
  wizard.settle();
  ASSERT_TRUE(world.model->backupFailure());
  EXPECT_EQ(wizard.state.failureText(), text("backup.signin.errorInvalid"));

  // A success empties the password and closes the wizard.
  wizard.state.useSigninCode(false);
  QSignalSpy dismissals(&wizard.state, &BackupWizardState::dismissRequested);
  wizard.state.setPassword(annPassword);
  wizard.state.logIn();
  wizard.settle();
  EXPECT_EQ(world.model->backupFailure(), std::nullopt);
  EXPECT_EQ(wizard.state.password(), "");
  EXPECT_EQ(world.cloud().saved().email, annEmail);  // sent trimmed
  EXPECT_GE(dismissals.count(), 1);
}

TEST(BackupWizardState, Checks) {
  struct Email {
    const char* text;
    bool valid;
  };
  for (const Email& e : {Email{"ann@example.com", true}, Email{"  ann@example.com\t", true},
                         Email{"a@@b.c", true}, Email{"a@b.c@", true}, Email{"a@b@c.d", false}, Email{"@a.b", false},
                         Email{"ann@example", false}, Email{"ann@example.com\n", true}, Email{"", false}}) {
    EXPECT_EQ(BackupWizardState::isEmailValid(e.text), e.valid) << e.text;
  }
  struct Digits {
    const char* typed;
    const char* kept;
  };
  for (const Digits& d : {Digits{"12 34-56", "123456"}, Digits{"a1b2c3d4e5f6", "123456"}, Digits{"1234567", "123456"},
                          Digits{"12３456", "12456"}, Digits{"", ""}}) {
    EXPECT_EQ(BackupWizardState::digitsOnly(d.typed, 6), d.kept) << d.typed;
  }
  struct Password {
    std::string text;
    bool valid;
  };
  const Password passwords[] = {{std::string(7, 'a'), false}, {std::string(8, 'a'), true}, {std::string(64, 'a'), true},
                                {std::string(65, 'a'), false}, {std::string(8, ' '), true},
                                {"abcdefg\xF0\x9F\x91\x8D", true},  // an emoji counts one: 8
                                {"abcdef\xF0\x9F\x91\x8D", false}};
  for (const Password& p : passwords) {
    EXPECT_EQ(BackupWizardState::isPasswordLengthValid(p.text, 8, 64), p.valid) << p.text;
  }

  BackupWorld world;
  Wizard wizard(world);
  struct Code {
    const char* typed;
    bool valid;
  };
  for (const Code& c : {Code{"abcd-efgh", true}, Code{"ABCD\u2013EFGH", true}, Code{"ABCD EFGH", true},
                        Code{"ABCDEFGO", false}, Code{"ABCDEFG0", false}, Code{"ABCDEFG", false},
                        Code{"ABCDEFGHJ", false}, Code{"sorrelby://signin?code=ABCDEFGH", false}}) {
    wizard.state.setTypedSignin(c.typed);
    EXPECT_EQ(wizard.state.canVerifySignin(), c.valid) << c.typed;
  }
  // A code field filled with what the filter keeps, told even when nothing changed.
  QSignalSpy told(&wizard.state, &BackupWizardState::codeChanged);
  wizard.state.setCode("12-34");
  wizard.state.setCode("12-34x");
  EXPECT_EQ(wizard.state.code(), "1234");
  EXPECT_EQ(told.count(), 2);
  EXPECT_FALSE(wizard.state.canVerifyCode());

  // A password of spaces goes out as typed.
  wizard.state.setEmail(annEmail);
  wizard.state.setPassword("   ");
  wizard.state.logIn();
  wizard.settle();
  EXPECT_NE(world.service.requests().back().body.find(R"("password":"   ")"), std::string::npos);

  // The password-reset page.
  std::vector<std::string> opened;
  wizard.state.setOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  wizard.state.forgotPassword();
  EXPECT_EQ(opened, std::vector<std::string>{"https://backup.test/forgot?from=app"});
}

TEST(BackupWizardState, SigningUpOverTheService) {
  BackupWorld world;
  Wizard wizard(world);
  wizard.state.openSignup();
  const std::string bob = "bob@example.org";
  wizard.state.setEmail(QString::fromStdString(" " + bob + " "));
  wizard.state.sendCode();
  wizard.settle();
  EXPECT_EQ(wizard.state.step(), Step::SignupCode);
  EXPECT_TRUE(wizard.state.codeSentText().contains("bob@example.org"));
  // Again: the service asks to wait, the step stays.
  world.service.advance(61);
  wizard.state.sendCode();
  wizard.settle();
  EXPECT_EQ(wizard.state.step(), Step::SignupCode);

  // Another address: the e-mail stays, the code and the failure go.
  wizard.state.setCode("999999");
  world.model->setBackupFailure(CloudError("code_invalid", 422));
  wizard.state.useOtherAddress();
  EXPECT_EQ(wizard.state.step(), Step::SignupEmail);
  EXPECT_EQ(wizard.state.emailText(), " " + bob + " ");
  EXPECT_EQ(wizard.state.code(), "");
  EXPECT_EQ(world.model->backupFailure(), std::nullopt);

  world.service.advance(61);
  wizard.state.sendCode();
  wizard.settle();
  wizard.state.setCode(QString::fromStdString(*world.service.signupCode(bob)));
  wizard.state.verifyCode();
  wizard.settle();
  ASSERT_EQ(wizard.state.step(), Step::NewPassword);

  // The address was taken meanwhile: the existing account's step, failure and password kept.
  world.service.addAccount(bob, "bob's horse");
  wizard.state.setPassword("a new password");
  wizard.state.setNewsConsent(true);
  wizard.state.createAccount();
  wizard.settle();
  EXPECT_EQ(wizard.state.step(), Step::ExistingPassword);
  EXPECT_EQ(world.model->backupFailure()->code(), "account_exists");
  EXPECT_EQ(wizard.state.password(), "a new password");
  EXPECT_TRUE(wizard.state.newsConsent());
  EXPECT_NE(world.service.requests().back().body.find(R"("marketingConsent":true)"), std::string::npos);
  EXPECT_TRUE(wizard.state.existingIntroText().contains("bob@example.org"));

  // The existing account's password signs in to the sign-up's address.
  wizard.state.setEmail("someone@else.org");
  wizard.state.setPassword("bob's horse");
  wizard.state.signInExisting();
  wizard.settle();
  EXPECT_EQ(world.cloud().phase(), SyncStatus::Phase::on);
  EXPECT_EQ(world.cloud().saved().email, bob);
}

TEST(BackupWizardState, ASignupThatExpiredGoesBackToTheAddress) {
  BackupWorld world;
  Wizard wizard(world, true);
  const std::string cleo = "cleo@example.org";
  wizard.state.setEmail(QString::fromStdString(cleo));
  wizard.state.sendCode();
  wizard.settle();
  wizard.state.setCode(QString::fromStdString(*world.service.signupCode(cleo)));
  wizard.state.verifyCode();
  wizard.settle();
  ASSERT_EQ(wizard.state.step(), Step::NewPassword);
  world.service.failNext(1, {422, "signup_invalid", std::nullopt, std::string("signup/password")});
  wizard.state.setPassword("long enough");
  wizard.state.createAccount();
  wizard.settle();
  EXPECT_EQ(wizard.state.step(), Step::SignupEmail);
  EXPECT_EQ(world.model->backupFailure()->code(), "signup_invalid");
  EXPECT_EQ(wizard.state.code().size(), 6);  // kept for the next code step
}

Tracker thing(const std::string& id) { return Tracker{.id = id, .title = "Dentist", .category = "health"}; }

// This computer backed up Ann's account and holds a thing; Bob signs in through the wizard.
struct OtherAccountWorld {
  explicit OtherAccountWorld(StateStore::Options options = {}) : world(nullptr, options), wizard(world) {
    world.signIn();
    world.model->saveTracker(thing("t1"));
    world.settle();
    bool off = false;
    world.cloud().disable(false, [&] { off = true; });
    EXPECT_TRUE(world.runUntil([&] { return off; }));
    world.service.addAccount("bob@example.org", "bob's horse");
    wizard.state.setEmail("bob@example.org");
    wizard.state.setPassword("bob's horse");
    wizard.state.logIn();
    wizard.settle();
    EXPECT_TRUE(wizard.state.asksOtherAccount());
  }
  BackupWorld world;
  Wizard wizard;
};

TEST(BackupWizardState, TheOtherAccountQuestion) {
  enum class Answer { keep, eraseAndMove, decline, close };
  struct Case {
    const char* name;
    Answer answer;
    bool on;
    bool bookKept;
  };
  for (const Case& c : {Case{"keep", Answer::keep, true, true}, Case{"erase and move", Answer::eraseAndMove, true, false},
                        Case{"decline", Answer::decline, false, true}, Case{"close", Answer::close, false, true}}) {
    SCOPED_TRACE(c.name);
    OtherAccountWorld w;
    EXPECT_TRUE(w.wizard.state.otherAccountMessage().contains("ann@example.com"));
    EXPECT_TRUE(w.wizard.state.otherAccountMessage().indexOf("ann@") < w.wizard.state.otherAccountMessage().indexOf("bob@"));
    switch (c.answer) {
      case Answer::keep: w.wizard.state.joinOtherAccountKeepingBook(); break;
      case Answer::eraseAndMove: w.wizard.state.joinOtherAccountEmpty(); break;
      case Answer::decline: w.wizard.state.declineOtherAccount(); break;
      case Answer::close: w.wizard.state.hide(); break;
    }
    w.world.settle();
    EXPECT_FALSE(w.wizard.state.asksOtherAccount());
    EXPECT_EQ(w.world.cloud().pendingSession(), std::nullopt);
    EXPECT_EQ(w.world.cloud().phase() == SyncStatus::Phase::on, c.on);
    if (c.on) {
      EXPECT_EQ(w.world.cloud().saved().email, "bob@example.org");
    }
    EXPECT_EQ(w.world.model->state().trackers.contains("t1"), c.bookKept);
  }
}

TEST(BackupWizardState, NothingIsErasedForNothing) {
  {
    SCOPED_TRACE("the held session is gone");
    OtherAccountWorld w;
    w.world.cloud().setPendingSession(std::nullopt);
    w.wizard.state.joinOtherAccountEmpty();
    EXPECT_FALSE(w.wizard.state.asksOtherAccount());
    EXPECT_TRUE(w.world.model->state().trackers.contains("t1"));
    EXPECT_EQ(w.world.cloud().phase(), SyncStatus::Phase::off);
  }
  {
    SCOPED_TRACE("the wipe fails");
    StateStore::Options options;
    options.database.busyTimeoutMilliseconds = 0;
    OtherAccountWorld w(options);
    w.world.services->stateStore().database().readMemory();
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open((w.world.folder.path() / "book.sqlite").c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    w.wizard.state.joinOtherAccountEmpty();
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    w.world.settle();
    EXPECT_FALSE(w.wizard.state.asksOtherAccount());
    EXPECT_EQ(w.world.cloud().pendingSession(), std::nullopt);
    EXPECT_EQ(w.world.cloud().phase(), SyncStatus::Phase::off);
    EXPECT_EQ(w.world.model->backupFailure()->code(), "erase_failed");
    EXPECT_EQ(w.wizard.state.failureText(), text("backup.erase.failed"));
  }
}

}  // namespace backup_wizard_state_test
}  // namespace sorrelby
