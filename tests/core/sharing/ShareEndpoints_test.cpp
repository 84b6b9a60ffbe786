// The share endpoints over a recording transport, and the share bodies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sharing/ShareEndpoints.h"
#include "core/values/JSONCoding.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/RecordedClient.h"

namespace sorrelby {
namespace share_endpoints_test {

using testing::cloudErrorOf;
using Items = std::vector<std::pair<std::string, std::string>>;

const char* const linkBody =
    R"({"id":"s1","thingId":"t9","recipient":"Anna","url":"https://share.test/s/s1","createdAt":"2026-03-02T09:00:00Z"})";
const SharedLink link{"s1", "t9", "Anna", "https://share.test/s/s1", "2026-03-02T09:00:00Z"};

struct ShareEndpoints : testing::RecordedClient {};

TEST_F(ShareEndpoints, CreateOnlyOn201) {
  answer(201, linkBody);
  EXPECT_EQ(createShare(client, "t9", "Anna"), link);
  const HttpRequest request = last();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(lastAddress().path, "shares");
  EXPECT_FALSE(lastAddress().hasQuery);
  EXPECT_EQ(JSONValue::parse(request.body), JSONValue::parse(R"({"recipient":"Anna","thingId":"t9"})"));
  EXPECT_EQ(HttpHeader::value(request.headers, "Content-Type"), "application/json");
  EXPECT_EQ(HttpHeader::value(request.headers, "Authorization"), "Bearer tok");

  answer(200, linkBody);
  EXPECT_EQ(cloudErrorOf([&] { createShare(client, "t9", "Anna"); }), CloudError("unexpected", 200));
  answer(201, R"({"id":"s1","thingId":"t9","recipient":"Anna","url":"u"})");
  EXPECT_EQ(cloudErrorOf([&] { createShare(client, "t9", "Anna"); }), CloudError("unexpected", 200));
  answer(403, R"({"error":{"code":"device_removed"}})");
  EXPECT_EQ(cloudErrorOf([&] { createShare(client, "t9", "Anna"); }), CloudError("device_removed", 403));
}

TEST_F(ShareEndpoints, DeleteAfterAPosition) {
  answer(204);
  deleteShare(client, "s1", 12);
  EXPECT_EQ(last().method, "DELETE");
  EXPECT_EQ(lastAddress().path, "shares/s1");
  EXPECT_EQ(lastAddress().query, (Items{{"after", "12"}}));
  EXPECT_TRUE(last().body.empty());
  deleteShare(client, "s1", -3);
  EXPECT_EQ(lastAddress().query, (Items{{"after", "-3"}}));

  answer(409, R"({"error":{"code":"share_has_news"}})");
  EXPECT_EQ(cloudErrorOf([&] { deleteShare(client, "s1", 12); }), CloudError("share_has_news", 409));
  answer(200);
  EXPECT_EQ(cloudErrorOf([&] { deleteShare(client, "s1", 12); }), CloudError("unexpected", 200));
}

TEST_F(ShareEndpoints, PutTheCardUnderItsThing) {
  ShareCard card = ShareCard::make("t9", "Dentist", "Claire", Mode::appointment);
  card.writtenAt = "2026-03-02T09:00:00.000Z";
  answer(200, R"({"stored":true,"writtenAt":"2026-03-02T09:00:01Z"})");
  EXPECT_EQ(putCard(client, card), (CardReceipt{true, "2026-03-02T09:00:01Z"}));
  EXPECT_EQ(last().method, "PUT");
  EXPECT_EQ(lastAddress().path, "shares/cards/t9");
  EXPECT_EQ(JSONValue::parse(last().body), toJSON(card));
  EXPECT_EQ(HttpHeader::value(last().headers, "Content-Type"), "application/json");

  answer(200, R"({"stored":"yes","writtenAt":"2026-03-02T09:00:01Z"})");
  EXPECT_EQ(cloudErrorOf([&] { putCard(client, card); }), CloudError("unexpected", 200));
  answer(404, R"({"error":{"code":"share_not_found"}})");
  EXPECT_EQ(cloudErrorOf([&] { putCard(client, card); }), CloudError("share_not_found", 404));
}

TEST_F(ShareEndpoints, NewsAfterAPosition) {
  answer(200, R"({"completions":[],"last":0})");
  EXPECT_EQ(shareNews(client, 0), ShareNews{});
  EXPECT_EQ(last().method, "GET");
  EXPECT_EQ(lastAddress().path, "shares/news");
  EXPECT_EQ(lastAddress().query, (Items{{"after", "0"}}));

  answer(200,
         R"({"last":7,"completions":[{"id":"c1","thingId":"t9","day":"2026-03-01","doneBy":"Anna",)"
         R"("recordedAt":"2026-03-01T18:00:00Z","extra":1},{"id":"c0","thingId":"t9","day":"2026-02-20",)"
         R"("doneBy":"Anna","recordedAt":"2026-02-20T18:00:00Z","cancelledAt":"2026-03-01T18:05:00Z"}]})");
  const ShareNews news = shareNews(client, 5);
  EXPECT_EQ(news.last, 7);
  ASSERT_EQ(news.completions.size(), 2u);
  EXPECT_EQ(news.completions[0].id, "c1");
  EXPECT_EQ(news.completions[1].cancelledAt, "2026-03-01T18:05:00Z");
  // Equality follows the order of the completions.
  ShareNews reversed = news;
  std::swap(reversed.completions[0], reversed.completions[1]);
  EXPECT_NE(reversed, news);

  // A completion that does not read, a day text among them, is counted and passed over.
  answer(200, R"({"completions":[{"id":"c1","thingId":"t9","day":"2026-03-01","recordedAt":"x"},)"
              R"({"id":"c2","thingId":"t9","day":"1 March","doneBy":"A","recordedAt":"x"},7,)"
              R"({"id":"c3","thingId":"t9","day":"2026-03-01","doneBy":"A","recordedAt":"x"}],"last":9})");
  const ShareNews partly = shareNews(client, 0);
  EXPECT_EQ(partly.last, 9);
  EXPECT_EQ(partly.unreadable, 3);
  ASSERT_EQ(partly.completions.size(), 1u);
  EXPECT_EQ(partly.completions[0].id, "c3");

  // An answer without its position or its list does not read.
  for (const char* body : {
           R"({"completions":[]})",
           R"({"completions":{},"last":1})",
           R"({"last":1})",
           R"({"completions":[],"last":1.5})",
       }) {
    answer(200, body);
    EXPECT_EQ(cloudErrorOf([&] { shareNews(client, 0); }), CloudError("unexpected", 200)) << body;
  }
}

TEST_F(ShareEndpoints, ListTheShares) {
  answer(200, std::string(R"({"shares":[)") + linkBody + R"(,{"id":"s2","thingId":"t1","recipient":"Ben",)" +
                  R"("url":"https://share.test/s/s2","createdAt":"2026-03-02T10:00:00Z"}]})");
  const std::vector<SharedLink> listed = shares(client);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], link);
  EXPECT_EQ(listed[1].id, "s2");
  EXPECT_EQ(lastAddress().path, "shares");

  answer(200, R"({"links":[]})");
  EXPECT_EQ(cloudErrorOf([&] { shares(client); }), CloudError("unexpected", 200));
}

TEST(ShareBodies, ASharedLinkIsWrittenWithItsFiveKeys) {
  EXPECT_EQ(toJSON(link).canonical(),
            R"({"createdAt":"2026-03-02T09:00:00Z","id":"s1","recipient":"Anna","thingId":"t9",)"
            R"("url":"https://share.test/s/s1"})");
  EXPECT_EQ(decodeAs<SharedLink>(JSONValue::parse(toJSON(link).canonical())), link);
  EXPECT_ANY_THROW(decodeAs<SharedLink>(JSONValue::parse(R"({"id":"s1","thingId":"t9","recipient":"Anna"})")));
}

}  // namespace share_endpoints_test
}  // namespace sorrelby
