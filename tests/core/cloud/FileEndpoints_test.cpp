// The file and version endpoints over a recording transport.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cloud/CloudClient.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/RecordedClient.h"

namespace sorrelby {
namespace file_endpoints_test {

using testing::cloudErrorOf;
using testing::RecordingTransport;
using Items = std::vector<std::pair<std::string, std::string>>;

const char* const entryBody =
    R"({"name":"devices/mac-1.bin","deviceId":"mac-1","size":3,"etag":"e2","updatedAt":"2026-02-01T10:00:00Z",)"
    R"("deviceRemoved":false})";
const FileEntry entry{"devices/mac-1.bin", "mac-1", 3, "e2", "2026-02-01T10:00:00Z", false};

struct FileEndpoints : testing::RecordedClient {};

TEST_F(FileEndpoints, AWriteIsGuardedByTheTagOrByTheFilesAbsence) {
  struct Row {
    std::optional<std::string> etag;
    std::optional<std::string> ifMatch;
    std::optional<std::string> ifNoneMatch;
  };
  for (const Row& row : {Row{std::nullopt, std::nullopt, "*"}, Row{"abc", "abc", std::nullopt}}) {
    answer(200, entryBody);
    EXPECT_EQ(client.writeFile("devices/mac-1.bin", "\x01\x02\x03", row.etag), entry);
    const HttpRequest request = last();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(testing::addressOf(request.url, RecordedClient::base).path, "files/devices/mac-1.bin");
    EXPECT_EQ(request.body, "\x01\x02\x03");
    EXPECT_EQ(HttpHeader::value(request.headers, "If-Match"), row.ifMatch);
    EXPECT_EQ(HttpHeader::value(request.headers, "If-None-Match"), row.ifNoneMatch);
    EXPECT_EQ(HttpHeader::value(request.headers, "Content-Type"), "application/octet-stream");
    EXPECT_EQ(HttpHeader::value(request.headers, "Authorization"), "Bearer tok");
  }
  answer(412, R"({"error":{"code":"etag_mismatch"}})");
  EXPECT_EQ(cloudErrorOf([&] { client.writeFile("devices/mac-1.bin", "x", "old"); }),
            CloudError("etag_mismatch", 412));
  answer(200, R"({"name":"n","deviceId":"d","size":"3","etag":"e","updatedAt":"u","deviceRemoved":false})");
  EXPECT_EQ(cloudErrorOf([&] { client.writeFile("n", "x", std::nullopt); }), CloudError("unexpected", 200));
}

TEST_F(FileEndpoints, ReadAndDelete) {
  answer(200, "bytes", {{"ETag", "\"e7\""}});
  EXPECT_EQ(client.readFile("devices/mac-1.bin"), (StoredFile{"bytes", "\"e7\""}));
  EXPECT_EQ(lastAddress().path, "files/devices/mac-1.bin");
  answer(200, "bytes");
  EXPECT_EQ(client.readFile("devices/mac-1.bin"), (StoredFile{"bytes", ""}));

  answer(204);
  client.deleteFile("devices/mac-1.bin", "e7");
  EXPECT_EQ(last().method, "DELETE");
  EXPECT_EQ(HttpHeader::value(last().headers, "If-Match"), "e7");
  EXPECT_TRUE(last().body.empty());
  answer(200);
  EXPECT_EQ(cloudErrorOf([&] { client.deleteFile("devices/mac-1.bin", "e7"); }), CloudError("unexpected", 200));
  EXPECT_EQ(cloudErrorOf([&] { client.readFile(".."); }), CloudError("bad_request", 0));
}

TEST_F(FileEndpoints, ListingCarriesTheRegionOnlyWhenHeldAndTheServerDate) {
  answer(200, std::string(R"({"files":[)") + entryBody + "]}", {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}});
  EXPECT_EQ(client.listFiles(), (FileListing{{entry}, Instant::fromSeconds(784111777)}));
  EXPECT_EQ(lastAddress().path, "files");
  EXPECT_FALSE(HttpHeader::value(last().headers, "Device-Region"));

  CloudClient regional = client;
  regional.setRegion("DE");
  answer(200, R"({"files":[]})");
  EXPECT_EQ(regional.listFiles(), (FileListing{{}, std::nullopt}));
  EXPECT_EQ(HttpHeader::value(last().headers, "Device-Region"), "DE");

  answer(200, R"({"files":[{"name":"n","deviceId":"d","size":1,"etag":"e","updatedAt":"u"}]})");
  EXPECT_EQ(cloudErrorOf([&] { client.listFiles(); }), CloudError("unexpected", 200));
}

TEST_F(FileEndpoints, VersionsOfADayAndAKeptCopy) {
  answer(200, R"({"files":[{"deviceId":"mac-1","source":"file","day":"2026-02-01","size":10},)"
              R"({"deviceId":"mac-2","source":"archive","day":"2026-02-01","size":12}]})");
  EXPECT_EQ(client.versions(CalendarDate::fromYearMonthDay(2026, 2, 1)),
            (std::vector<VersionEntry>{{"mac-1", "file", "2026-02-01", 10}, {"mac-2", "archive", "2026-02-01", 12}}));
  EXPECT_EQ(lastAddress().path, "versions");
  EXPECT_EQ(lastAddress().query, (Items{{"date", "2026-02-01"}}));

  answer(200, R"({"versions":[]})");
  EXPECT_EQ(cloudErrorOf([&] { client.versions(CalendarDate::fromYearMonthDay(2026, 2, 1)); }),
            CloudError("unexpected", 200));

  answer(200, "kept");
  EXPECT_EQ(client.readVersion("mac-2", "2026-02-01.bin"), "kept");
  EXPECT_EQ(lastAddress().path, "versions/mac-2/2026-02-01.bin");
}

}  // namespace file_endpoints_test
}  // namespace sorrelby
