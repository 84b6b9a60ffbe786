#pragma once
// What the backup journeys share, whichever service the programs sync through (the
// fake of the tests or the sorrelby-server program): the books they start from and
// read back, and the steps of the mass-deletion question.

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/state/GlobalState.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/Subprocess.h"

namespace sorrelby::backup_journeys {

// The book's lines of the dental check-up, through the sqlite3 tool.
inline std::string dentalLines(const std::filesystem::path& book) {
  return runCommand({"sqlite3", "-readonly", book.string(),
                     "SELECT tbl, id, alive FROM line WHERE book LIKE '%Dental check-up%' ORDER BY tbl, id;"})
      .output;
}

// The live things of a book, through the sqlite3 tool.
inline int liveThings(const std::filesystem::path& book) {
  return std::stoi(runCommand({"sqlite3", "-readonly", book.string(),
                               "SELECT count(*) FROM line WHERE tbl = 'trackers' AND alive = 1;"})
                       .output);
}

// A book of 40 things kept for one group, and a contact whose card shows that a
// sync came through.
constexpr int choirThings = 40;

inline GlobalState choirBook() {
  constexpr const char* at = "2026-01-02T10:00:00.000Z";
  constexpr const char* by = "device-a";
  const std::string choir = "group-5f0c2a8e-7d41-4b6e-9c3a-2e8f1b7d6a90";
  GlobalState state;
  Contact ana;
  ana.id = "contact-ana-martin";
  ana.firstName = "Ana";
  ana.lastName = "Martin";
  state.contacts.set(ana.id, Stamped<Contact>(ana, at, by));
  state.groups.set(choir, Stamped<ContactGroup>(ContactGroup{.id = choir, .name = "Choir", .sortOrder = 10}, at, by));
  for (int index = 1; index <= choirThings; ++index) {
    Tracker thing;
    thing.id = "choir-" + std::to_string(index);
    thing.title = "Rehearsal " + std::to_string(index);
    thing.category = "health";
    thing.groupId = choir;
    state.trackers.set(thing.id, Stamped<Tracker>(thing, at, by));
  }
  return state;
}

// Signs the program up through the backup wizard with the code that `mailedCode`
// gives once asked for (it waits for the mail). A fresh book's agenda links to the
// wizard; otherwise it starts from the Backup tab.
inline void signUp(ProgramWindow& one, const char* email, const char* password,
                   const std::function<std::optional<std::string>()>& mailedCode) {
  if (one.find("Sign in to my backup").visible) {
    ASSERT_TRUE(one.click("Sign in to my backup")) << one.shownNames();
  } else {
    ASSERT_TRUE(one.click("Settings")) << one.shownNames();
    ASSERT_TRUE(one.click("Backup")) << one.shownNames();
    ASSERT_TRUE(one.click("Turn on backup")) << one.shownNames();
  }
  ASSERT_TRUE(one.click("Create one")) << one.shownNames();
  ASSERT_TRUE(one.click("E-mail address")) << one.shownNames();
  one.type(email);
  ASSERT_TRUE(one.click("Send Code")) << one.shownNames();
  const std::optional<std::string> code = mailedCode();
  ASSERT_TRUE(code) << one.log() << one.shownNames();
  ASSERT_TRUE(one.click("6-digit code")) << one.shownNames();
  one.type(QString::fromStdString(*code));
  ASSERT_TRUE(one.click("Continue")) << one.shownNames();
  ASSERT_TRUE(one.click("Password")) << one.shownNames();
  one.type(password);
  ASSERT_TRUE(one.click("Create Account")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Backup on")) << one.shownNames();
}

// Signs a fresh program in with a sign-in code that a signed-in device would show.
inline void signInByCode(ProgramWindow& two, const std::string& code) {
  ASSERT_TRUE(two.click("Sign in to my backup")) << two.shownNames();
  ASSERT_TRUE(two.click("Use a sign-in code")) << two.shownNames();
  ASSERT_TRUE(two.click("Sign-in code")) << two.shownNames();
  two.type(QString::fromStdString(code));
  ASSERT_TRUE(two.click("Sign In")) << two.shownNames();
}

// An answer to the mass-deletion question.
struct MassDeletionAnswer {
  const char* button;
  // Whether the group and its things are still in both books afterwards.
  bool kept;

  // Its button, where gtest lists a test's parameter (not its bytes, an address among them).
  friend void PrintTo(const MassDeletionAnswer& answer, std::ostream* out) { *out << answer.button; }
};

inline const std::vector<MassDeletionAnswer> massDeletionAnswers = {{"Delete Them", false}, {"Put Them Back", true}};

inline std::string answerName(const ::testing::TestParamInfo<MassDeletionAnswer>& answer) {
  return answer.param.kept ? "PutBack" : "Sent";
}

// On a signed-in program over the choir book: deletes the group (and its things with
// it), follows the notice of the sync that holds the deletion to the question, answers
// it and waits for what the answer does: the group back in the window, or the
// deletion sent (`appends`, the service's count of journal appends, goes up).
inline void deleteTheChoirAndAnswer(ProgramWindow& one, const MassDeletionAnswer& answer,
                                    const std::function<int()>& appends) {
  // The group's card is the last one with an "Edit" button.
  ASSERT_TRUE(one.click("Contacts")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Choir")) << one.shownNames();
  ASSERT_TRUE(one.click("Edit")) << one.shownNames();
  ASSERT_TRUE(one.click("Delete Group")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Delete the group Choir?")) << one.shownNames();
  ASSERT_TRUE(one.click("Delete Group")) << one.shownNames();
  ASSERT_TRUE(one.waitForGone("Choir")) << one.shownNames();

  ASSERT_TRUE(one.waitFor("Many items were deleted at once. Confirm or restore them before syncing resumes."))
      << one.shownNames();
  ASSERT_TRUE(one.click("Backup settings…")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Many deletions are waiting")) << one.shownNames();
  const int appendsBeforeAnswer = appends();
  ASSERT_TRUE(one.click(answer.button)) << one.shownNames();
  ASSERT_TRUE(one.waitForGone("Many deletions are waiting")) << one.shownNames();
  if (answer.kept) {
    EXPECT_TRUE(one.waitFor("Choir")) << one.shownNames();
  } else {
    EXPECT_TRUE(eventually([&] { return appends() > appendsBeforeAnswer; }));
  }
}

// A second program, signed in after the answer, holds what it left in the backup;
// both quit, and both books hold the things the answer kept.
inline void expectTheAnswerOnBoth(ProgramWindow& one, ProgramWindow& two, const TestDesktop& first,
                                  const TestDesktop& second, const MassDeletionAnswer& answer) {
  ASSERT_TRUE(two.click("Contacts")) << two.shownNames();
  ASSERT_TRUE(two.waitFor("Ana Martin")) << two.shownNames();
  EXPECT_EQ(two.find("Choir").found, answer.kept) << two.shownNames();
  EXPECT_EQ(one.quit(), 0) << one.log();
  EXPECT_EQ(two.quit(), 0) << two.log();

  const int expected = answer.kept ? choirThings : 0;
  EXPECT_EQ(liveThings(first.book()), expected);
  EXPECT_EQ(liveThings(second.book()), expected);
}

}  // namespace sorrelby::backup_journeys
