// The journal and file storage over the client pass results and errors through.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/cloud/CloudFiles.h"
#include "core/cloud/CloudJournal.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/RecordingTransport.h"

namespace sorrelby {
namespace cloud_storage_test {

using testing::cloudErrorOf;
using testing::RecordingTransport;

TEST(CloudStorage, EachOperationIsTheClientsOwn) {
  auto transport = std::make_shared<RecordingTransport>();
  const CloudClient client("https://api.example.test", "tok", "DE", transport);
  const CloudJournal journal(client);
  const CloudFiles files(client);
  const JournalStorage& storage = journal;
  const FileStorage& store = files;
  const std::string entry =
      R"({"name":"n","deviceId":"d","size":1,"etag":"e","updatedAt":"u","deviceRemoved":true})";

  struct Row {
    const char* name;
    HttpResponse success;
    // Runs the operation through the adapter, then through the client; true when the results agree.
    std::function<bool()> sameResult;
    std::function<void()> throughAdapter;
  };
  const std::vector<Row> rows = {
      {"read",
       RecordingTransport::answer(200, R"({"batches":[{"seq":2,"deviceId":"d","data":"Zm9v"}],"head":2,"epoch":1,)"
                                       R"("trimmedThrough":0,"snapshotSeq":0,"void":[1],"bytesSinceSnapshot":3,)"
                                       R"("snapshotBytes":0})",
                                  {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}}),
       [&] { return storage.read(1, {}) == client.listJournal(1); }, [&] { storage.read(1, {}); }},
      {"append", RecordingTransport::answer(200, R"({"seq":3})"),
       [&] { return storage.append("b", {}) == client.appendJournal("b"); }, [&] { storage.append("b", {}); }},
      {"snapshot", RecordingTransport::answer(200, "snap", {{"Journal-Seq", "3"}, {"Journal-Epoch", "1"}}),
       [&] { return storage.snapshot({}) == client.readSnapshot(); }, [&] { storage.snapshot({}); }},
      {"putSnapshot", RecordingTransport::answer(204),
       [&] {
         storage.putSnapshot(3, 1, {2}, "s", {});
         client.putSnapshot(3, 1, {2}, "s");
         return true;
       },
       [&] { storage.putSnapshot(3, 1, {2}, "s", {}); }},
      {"listFiles", RecordingTransport::answer(200, R"({"files":[)" + entry + "]}"),
       [&] { return store.listFiles({}) == client.listFiles(); }, [&] { store.listFiles({}); }},
      {"readFile", RecordingTransport::answer(200, "bytes", {{"ETag", "e"}}),
       [&] { return store.readFile("n", {}) == client.readFile("n"); }, [&] { store.readFile("n", {}); }},
      {"writeFile", RecordingTransport::answer(200, entry),
       [&] { return store.writeFile("n", "x", "e", {}) == client.writeFile("n", "x", "e"); },
       [&] { store.writeFile("n", "x", "e", {}); }},
      {"deleteFile", RecordingTransport::answer(204),
       [&] {
         store.deleteFile("n", "e", {});
         client.deleteFile("n", "e");
         return true;
       },
       [&] { store.deleteFile("n", "e", {}); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    transport->answerAlways(row.success);
    EXPECT_TRUE(row.sameResult());
    // The adapter's request is the client's request.
    const auto requests = transport->requests();
    ASSERT_GE(requests.size(), 2u);
    const auto& a = requests[requests.size() - 2];
    const auto& b = requests.back();
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(a.url, b.url);
    EXPECT_EQ(a.headers, b.headers);
    EXPECT_EQ(a.body, b.body);
    transport->answerAlways(
        RecordingTransport::answer(409, R"({"error":{"code":"etag_mismatch"}})", {{"Retry-After", "5"}}));
    EXPECT_EQ(cloudErrorOf(row.throughAdapter), CloudError("etag_mismatch", 409, 5));
  }
  const auto last = transport->requests().back();
  EXPECT_EQ(last.method, "DELETE");
  EXPECT_EQ(HttpHeader::value(last.headers, "If-Match"), "e");
}

}  // namespace cloud_storage_test
}  // namespace sorrelby
