// The assistant's journey through the real program: a language-model server of the
// test's own on 127.0.0.1, named in the program's settings file; a sentence typed in
// the add sheet becomes a proposal, and the thing the form makes of it is in the book.

#include <gtest/gtest.h>

#include <QString>
#include <Qt>

#include <filesystem>
#include <string>

#include "tests/support/ProgramWindow.h"
#include "tests/support/ScriptedModelServer.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace assistant_test {

using testing::ScriptedModelServer;

std::string bookQuery(const std::filesystem::path& book, const std::string& query) {
  const auto result = runCommand({"sqlite3", "-readonly", book.string(), query});
  return result.exitCode == 0 ? result.output : "<sqlite3 failed> " + result.output;
}

class Assistant : public ::testing::Test {
 protected:
  // The server's address in the settings file, as the settings section stores it.
  void nameTheServer() {
    const auto folder = desktop_.bus().home() / ".config" / "Sorrelby";
    std::filesystem::create_directories(folder);
    writeFile(folder / "Sorrelby.ini", "[General]\nassistant.server={\\\"text\\\":\\\"" + server_.address() +
                                           "\\\"}\nassistant.model={\\\"text\\\":\\\"qwen2.5\\\"}\n");
  }

  TestDesktop desktop_{SORRELBY_EXECUTABLE};
  ScriptedModelServer server_;
};

TEST_F(Assistant, ASentenceTypedInTheAddSheetBecomesTheThingItDescribes) {
  server_.setModels({"qwen2.5:latest"});
  server_.queueContent(R"({"title":"Dentist","kind":"Health","onlyOnce":false,"every":6,"unit":"month",)"
                       R"("needsAppointment":true,"lastTime":"none","lastAgoCount":1,"lastAgoUnit":"month",)"
                       R"("suggestion":"none"})");
  nameTheServer();
  ProgramWindow window(desktop_);
  ASSERT_TRUE(window.click("Add")) << window.shownNames();
  // The sheet invites a sentence once the server has listed the model.
  const QString prompt = "Describe it in a sentence, or search the suggestions";
  ASSERT_TRUE(window.waitFor(prompt)) << window.shownNames() << window.log();
  EXPECT_TRUE(window.waitFor("Pick a suggestion, or describe the thing in a sentence, with how often it comes back "
                             "if you know."))
      << window.shownNames();
  ASSERT_TRUE(window.click(prompt)) << window.shownNames();
  window.type("dentist every six months");
  window.key(Qt::Key_Return);

  // The form opens on the proposal: the sentence was sent, and its answer fills in
  // the questions.
  ASSERT_TRUE(server_.waitForChatRequests(1));
  EXPECT_NE(server_.chatRequests()[0].body.find("Sentence: dentist every six months"), std::string::npos);
  const auto showsTheProposal = [&] {
    for (const QString& name : window.shownNameList()) {
      if (name.startsWith("Filled in from your sentence.")) return true;
    }
    return false;
  };
  ASSERT_TRUE(eventually(showsTheProposal)) << window.shownNames();
  for (int page = 0; page < 10 && window.find("Next").visible; ++page) ASSERT_TRUE(window.click("Next"));
  ASSERT_TRUE(window.click("Add")) << window.shownNames();
  ASSERT_TRUE(eventually([&] { return !showsTheProposal(); })) << window.shownNames();
  EXPECT_EQ(window.quit(), 0) << window.log();

  // The thing the form made of it: the title, its kind, every six months, by appointment.
  const std::string things = bookQuery(
      desktop_.book(), "SELECT json_extract(book, '$.value.title'), json_extract(book, '$.value.category'), "
                       "json_extract(book, '$.value.rule.mode'), json_extract(book, '$.value.rule.schedule.every') "
                       "FROM line WHERE tbl = 'trackers';");
  EXPECT_EQ(things, "Dentist|health|appointment|P6M\n") << bookQuery(desktop_.book(), "SELECT tbl, book FROM line;");
}

}  // namespace assistant_test
}  // namespace sorrelby
