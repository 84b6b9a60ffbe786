// The journal endpoints over a recording transport.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cloud/CloudClient.h"
#include "core/values/Digest.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/RecordedClient.h"

namespace sorrelby {
namespace journal_endpoints_test {

using testing::cloudErrorOf;
using testing::RecordingTransport;
using Items = std::vector<std::pair<std::string, std::string>>;

// Bytes that are not text: a NUL, high bytes and a line break.
const std::string batchBytes("\x78\x9c\x00\xff\n\x01", 6);

std::string listing(const std::string& batches, const std::string& voids = "[]") {
  return R"({"batches":)" + batches + R"(,"head":9,"epoch":2,"trimmedThrough":3,"snapshotSeq":3,"void":)" + voids +
         R"(,"bytesSinceSnapshot":4096,"snapshotBytes":900,"newerCounter":1})";
}

struct JournalEndpoints : testing::RecordedClient {};

TEST_F(JournalEndpoints, ListingReadsEveryFieldAndDecodesTheBatches) {
  answer(200,
         listing(R"([{"seq":5,"deviceId":"mac-1","data":")" + Base64::encoded(batchBytes) +
                     R"("},{"seq":7,"deviceId":"mac-2","data":""}])",
                 "[6,5,6]"),
         {{"date", "Sun, 06 Nov 1994 08:49:37 GMT"}});
  const JournalListing result = client.listJournal(4);
  EXPECT_EQ(result.entries, (std::vector<JournalEntry>{{5, "mac-1", batchBytes}, {7, "mac-2", ""}}));
  EXPECT_EQ(result.head, 9);
  EXPECT_EQ(result.epoch, 2);
  EXPECT_EQ(result.trimmedThrough, 3);
  EXPECT_EQ(result.snapshotSeq, 3);
  EXPECT_EQ(result.voided, (std::set<std::int64_t>{5, 6}));
  EXPECT_EQ(result.bytesSinceSnapshot, 4096);
  EXPECT_EQ(result.snapshotBytes, 900);
  EXPECT_EQ(result.serverDate, Instant::fromSeconds(784111777));

  const auto address = lastAddress();
  EXPECT_EQ(last().method, "GET");
  EXPECT_EQ(address.path, "journal");
  EXPECT_EQ(address.query, (Items{{"after", "4"}}));
  EXPECT_EQ(HttpHeader::value(last().headers, "Authorization"), "Bearer tok");
  EXPECT_FALSE(HttpHeader::value(last().headers, "Device-Region"));
}

TEST_F(JournalEndpoints, ListingSendsTheCursorAndTheRegionAndNeedsNoDate) {
  CloudClient regional = client;
  regional.setRegion("DE");
  answer(200, listing("[]"));
  const JournalListing result = regional.listJournal(-1);
  EXPECT_EQ(lastAddress().query, (Items{{"after", "-1"}}));
  EXPECT_EQ(HttpHeader::value(last().headers, "Device-Region"), "DE");
  EXPECT_TRUE(result.entries.empty());
  EXPECT_EQ(result.serverDate, std::nullopt);

  answer(200, listing("[]"), {{"Date", "2025-03-07T10:00:00Z"}});
  EXPECT_EQ(client.listJournal(0).serverDate, std::nullopt);
  EXPECT_EQ(lastAddress().query, (Items{{"after", "0"}}));
}

TEST_F(JournalEndpoints, AnyUnreadablePartFailsTheWholeListing) {
  const std::string good = Base64::encoded("abcd");
  for (const std::string& body : {
           listing(R"([{"seq":1,"deviceId":"d","data":")" + good + R"("},{"seq":2,"deviceId":"d","data":"Zm9v\nYmFy"}])"),
           listing(R"([{"seq":1,"deviceId":"d","data":"Zg"}])"),
           listing(R"([{"seq":1,"deviceId":"d","data":"Zm9v YmFy"}])"),
           listing(R"([{"seq":1.5,"deviceId":"d","data":""}])"),
           listing(R"([{"seq":1,"data":""}])"),
           std::string(R"({"batches":[],"head":9,"epoch":2,"trimmedThrough":3,"snapshotSeq":3,)"
                       R"("bytesSinceSnapshot":0,"snapshotBytes":0})"),
           listing("[]", "null"),
           listing("[]", "[1,true]"),
       }) {
    answer(200, body);
    EXPECT_EQ(cloudErrorOf([&] { client.listJournal(0); }), CloudError("unexpected", 200)) << body;
  }
}

TEST_F(JournalEndpoints, BothWritesSendRawBytesWithTheirDigest) {
  answer(200, R"({"seq":18})");
  EXPECT_EQ(client.appendJournal(batchBytes), 18);
  HttpRequest request = last();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(testing::addressOf(request.url, RecordedClient::base).path, "journal");
  EXPECT_FALSE(testing::addressOf(request.url, RecordedClient::base).hasQuery);
  EXPECT_EQ(request.body, batchBytes);
  EXPECT_EQ(HttpHeader::value(request.headers, "Content-Type"), "application/octet-stream");
  EXPECT_EQ(HttpHeader::value(request.headers, "Content-Digest"), contentDigest(batchBytes));
  EXPECT_FALSE(HttpHeader::value(request.headers, "Digest"));

  answer(204, "ignored");
  client.putSnapshot(41, 3, {}, "");
  request = last();
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(testing::addressOf(request.url, RecordedClient::base).path, "journal/snapshot");
  EXPECT_EQ(testing::addressOf(request.url, RecordedClient::base).query, (Items{{"seq", "41"}, {"epoch", "3"}}));
  EXPECT_EQ(HttpHeader::value(request.headers, "Content-Digest"),
            "sha-256=:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=:");
  EXPECT_EQ(HttpHeader::value(request.headers, "Content-Type"), "application/octet-stream");

  client.putSnapshot(30, 1, {12, 7, 30}, batchBytes);
  EXPECT_EQ(lastAddress().query, (Items{{"seq", "30"}, {"epoch", "1"}, {"skipped", "7,12,30"}}));
  EXPECT_EQ(last().body, batchBytes);
}

TEST_F(JournalEndpoints, WritesAcceptOnlyTheirOwnStatus) {
  answer(201, R"({"seq":18})");
  EXPECT_EQ(cloudErrorOf([&] { client.appendJournal("x"); }), CloudError("unexpected", 201));
  answer(200, R"({"seq":"18"})");
  EXPECT_EQ(cloudErrorOf([&] { client.appendJournal("x"); }), CloudError("unexpected", 200));
  answer(200);
  EXPECT_EQ(cloudErrorOf([&] { client.putSnapshot(1, 1, {}, "x"); }), CloudError("unexpected", 200));
  answer(409, R"({"error":{"code":"snapshot_stale"}})");
  EXPECT_EQ(cloudErrorOf([&] { client.putSnapshot(1, 1, {}, "x"); }), CloudError("snapshot_stale", 409));
}

TEST_F(JournalEndpoints, SnapshotReadTakesItsNumbersFromTheHeaders) {
  answer(204, "a body that is not read");
  EXPECT_EQ(client.readSnapshot(), std::nullopt);
  EXPECT_EQ(lastAddress().path, "journal/snapshot");

  answer(200, batchBytes, {{"Journal-Seq", "41"}, {"journal-epoch", "3"}});
  EXPECT_EQ(client.readSnapshot(), (JournalSnapshot{41, 3, batchBytes}));

  for (const HttpHeaders& headers : {HttpHeaders{{"Journal-Seq", "41"}, {"Journal-Epoch", "3.0"}},
                                     HttpHeaders{{"Journal-Seq", "41"}},
                                     HttpHeaders{{"Journal-Seq", ""}, {"Journal-Epoch", "3"}},
                                     HttpHeaders{{"Journal-Seq", "4 1"}, {"Journal-Epoch", "3"}}}) {
    answer(200, batchBytes, headers);
    EXPECT_EQ(cloudErrorOf([&] { client.readSnapshot(); }), CloudError("unexpected", 200));
  }
}

TEST_F(JournalEndpoints, ADayGivesItsSnapshotAndBatches) {
  answer(200, R"({"lastSeq":12,"snapshot":{"seq":9,"epoch":2,"data":")" + Base64::encoded(batchBytes) +
                  R"("},"batches":[{"seq":11,"deviceId":"d","data":"Zm9v"}]})");
  const CalendarDate day = CalendarDate::fromYearMonthDay(2025, 3, 7);
  EXPECT_EQ(client.journalDay(day),
            (JournalDay{day, 12, JournalSnapshot{9, 2, batchBytes}, {JournalEntry{11, "d", "foo"}}}));
  EXPECT_EQ(lastAddress().path, "journal/days/2025-03-07");
  EXPECT_FALSE(lastAddress().hasQuery);

  answer(200, R"({"lastSeq":0,"snapshot":null,"batches":[]})");
  EXPECT_EQ(client.journalDay(day), (JournalDay{day, 0, std::nullopt, {}}));
  answer(200, R"({"lastSeq":0,"batches":[]})");
  EXPECT_EQ(client.journalDay(day).snapshot, std::nullopt);

  for (const char* body : {R"({"lastSeq":12,"snapshot":{"seq":9,"data":""},"batches":[]})",
                           R"({"lastSeq":12,"snapshot":{"seq":9,"epoch":2,"data":"Zg="},"batches":[]})",
                           R"({"lastSeq":12,"batches":[{"seq":11,"deviceId":"d","data":"Zm9v\r\n"}]})",
                           R"({"snapshot":null,"batches":[]})"}) {
    answer(200, body);
    EXPECT_EQ(cloudErrorOf([&] { client.journalDay(day); }), CloudError("unexpected", 200)) << body;
  }
}

}  // namespace journal_endpoints_test
}  // namespace sorrelby
