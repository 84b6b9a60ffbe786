// The share pass and the end of a share, against the fake backup service in process;
// what of other people's completions may be imported; the share memory's JSON form.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/sharing/ShareEndpoints.h"
#include "core/sharing/SharePass.h"
#include "core/values/JSONCoding.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/Dates.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace share_pass_test {

using testing::cloudErrorOf;
using testing::FakeBackupService;
using Ids = std::vector<std::string>;

using testing::D;

const std::string ada = "ada@example.test";
const std::string password = "correct horse";
const DeviceRegistration desk{"mac-0000000d", "Desk", "linux", "FR"};
// The fake's clock: 2026-03-02 09:00:00 UTC.
const CalendarDate today = D("2026-03-02");
const std::string now = "2026-03-02T09:00:00.000Z";

Tracker thing(const std::string& id, const std::string& title) {
  return Tracker{.id = id,
                 .title = title,
                 .startDate = D("2025-06-01"),
                 .rule = Rule{Schedule::interval(DateDuration::ofMonths(6)), Mode::appointment, 14}};
}

void addOccurrence(GlobalState& state, const std::string& trackerId, Occurrence o, const std::string& by = "mac-1") {
  const std::string id = o.id;
  stamp(state.occurrences, id, OccurrenceRecord{trackerId, std::move(o)}, "2026-01-01T00:00:00.000Z", by);
}

struct SharePassTest : ::testing::Test {
  FakeBackupService service;
  CloudClient client;
  SharePass pass;
  GlobalState state;
  std::map<std::string, ShareCardLabels> labels{{"t1", {"Mum", "Claire"}}, {"t2", {std::nullopt, "Claire"}},
                                                {"t3", {std::nullopt, "Claire"}}, {"t9", {std::nullopt, "Claire"}}};

  SharePassTest() : client(signIn()), pass(client) {
    stamp(state.trackers, "t1", thing("t1", "Dentist"), "2026-01-01T00:00:00.000Z", "mac-1");
    stamp(state.trackers, "t2", thing("t2", "Vet"), "2026-01-01T00:00:00.000Z", "mac-1");
    // Two open occurrences: this thing's cycle does not compute.
    stamp(state.trackers, "t3", thing("t3", "Boiler"), "2026-01-01T00:00:00.000Z", "mac-1");
    addOccurrence(state, "t3", Occurrence{.id = "b1"});
    addOccurrence(state, "t3", Occurrence{.id = "b2"});
  }

  CloudClient signIn() {
    service.addAccount(ada, password);
    return service.client(service.client().login(ada, password, desk).token);
  }

  std::string share(const std::string& thingId, const std::string& recipient = "Anna") {
    return createShare(client, thingId, recipient).id;
  }

  // "METHOD path" of the requests from the index `from` on.
  std::vector<std::string> requestsFrom(std::size_t from) const {
    const std::vector<testing::FakeRequest> all = service.requests();
    std::vector<std::string> out;
    for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].method + " " + all[i].path);
    return out;
  }
  std::size_t requestCount() const { return service.requests().size(); }
};

TEST_F(SharePassTest, NoNewsAndNoSharesMakeTwoRequests) {
  const ShareMemory memory{5, {{"t1", "old"}}, {SharedLink{"s0", "t1", "Anna", "u", "c"}}};
  const std::size_t before = requestCount();
  const ShareReport report = pass.run(state, memory, today, now, labels);
  EXPECT_EQ(requestsFrom(before), (std::vector<std::string>{"GET shares/news", "GET shares"}));
  EXPECT_EQ(report.memory, (ShareMemory{0, {}, {}}));
  EXPECT_TRUE(report.imported.isEmpty());
  EXPECT_TRUE(report.done.empty());
  EXPECT_TRUE(report.published.empty());
}

TEST_F(SharePassTest, CompletionsAreImportedAndShowOnTheCardsOfThisPass) {
  const std::string s1 = share("t1");
  share("t1", "Ben");  // shared twice, uploaded once
  const std::string c1 = service.recordCompletion(s1, "2026-03-01", "Anna");
  service.advance(60);
  const std::string c2 = service.recordCompletion(s1, "2026-02-27", "Anna");
  service.cancelCompletion(s1, c2);

  const std::size_t before = requestCount();
  const ShareReport report = pass.run(state, ShareMemory::empty(), today, now, labels);
  EXPECT_EQ(requestsFrom(before),
            (std::vector<std::string>{"GET shares/news", "GET shares", "PUT shares/cards/t1"}));
  EXPECT_EQ(report.memory.cursor, 3);
  EXPECT_EQ(report.memory.links.size(), 2u);
  EXPECT_EQ(report.published, Ids{"t1"});
  ASSERT_EQ(report.done.size(), 2u);
  EXPECT_EQ(report.done[0].id, c1);
  EXPECT_EQ(report.done[1].id, c2);

  const Stamped<OccurrenceRecord>* imported = report.imported.occurrences.lookup(c1);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->value.trackerId, "t1");
  EXPECT_EQ(imported->updatedAt, "2026-03-02T09:00:00.000Z");
  EXPECT_EQ(imported->updatedBy, "share");
  EXPECT_EQ(report.imported.events.lookup(c1)->value.title, "Dentist");
  EXPECT_TRUE(report.imported.tombstones.contains("occurrences/" + c2));
  EXPECT_TRUE(report.imported.tombstones.contains("events/" + c2));

  // The card already knows the completion read in this pass.
  const JSONValue card = JSONValue::parse(service.cards(ada).at("t1"));
  EXPECT_EQ(card.asObject().find("lastDone")->asString(), "2026-03-01");
  EXPECT_EQ(card.asObject().find("forWhom")->asString(), "Mum");
  EXPECT_EQ(card.asObject().find("writtenAt")->asString(), now);
  EXPECT_EQ(report.memory.published.at("t1"), ShareCard::digest(decodeAs<ShareCard>(card)));

  // News read again after a failed pass give the same records.
  EXPECT_EQ(pass.run(state, ShareMemory::empty(), today, now, labels).imported, report.imported);
}

TEST_F(SharePassTest, NewsWithoutCompletionsStillMovesTheCursor) {
  const std::string s1 = share("t2");
  service.recordCompletion(s1, "2026-03-01", "Anna");
  ShareMemory memory;
  memory.cursor = 10;
  const ShareReport report = pass.run(state, memory, today, now, labels);
  EXPECT_EQ(report.memory.cursor, 1);
  EXPECT_TRUE(report.imported.isEmpty());
  EXPECT_TRUE(report.done.empty());
}

TEST_F(SharePassTest, ACompletionThatDoesNotReadIsPassedOverAndTheOthersImported) {
  const std::string s1 = share("t1");
  service.recordCompletion(s1, "1 March", "Mallory");
  const std::string good = service.recordCompletion(s1, "2026-03-01", "Anna");
  const ShareReport report = pass.run(state, ShareMemory::empty(), today, now, labels);
  EXPECT_EQ(report.memory.cursor, 2);
  EXPECT_EQ(report.passedOver, 1);
  ASSERT_EQ(report.done.size(), 1u);
  EXPECT_EQ(report.done[0].id, good);
  EXPECT_TRUE(report.imported.occurrences.contains(good));
}

TEST_F(SharePassTest, WhichCardsGoUp) {
  share("t1");
  share("t2");
  share("t3");  // its cycle does not compute
  share("t9");  // deleted on this device
  std::map<std::string, ShareCardLabels> someLabels = labels;
  someLabels.erase("t2");
  const ShareMemory memory{0, {{"t3", "old-t3"}, {"t9", "old-t9"}, {"t7", "unshared"}}, {}};

  const ShareReport first = pass.run(state, memory, today, now, someLabels);
  EXPECT_EQ(first.published, Ids{"t1"});
  EXPECT_EQ(first.memory.published.size(), 3u);
  EXPECT_EQ(first.memory.published.at("t3"), "old-t3");
  EXPECT_EQ(first.memory.published.at("t9"), "old-t9");
  EXPECT_EQ(first.memory.links.size(), 4u);
  EXPECT_EQ(service.cards(ada).size(), 1u);

  // An unchanged card is not uploaded again, whatever the time.
  const std::size_t before = requestCount();
  const ShareReport second = pass.run(state, first.memory, today, "2026-03-02T10:00:00.000Z", someLabels);
  EXPECT_TRUE(second.published.empty());
  EXPECT_EQ(second.memory, first.memory);
  EXPECT_EQ(requestsFrom(before), (std::vector<std::string>{"GET shares/news", "GET shares"}));

  // A changed label is a changed card.
  someLabels["t1"].sharedBy = "Claire B.";
  EXPECT_EQ(pass.run(state, first.memory, today, now, someLabels).published, Ids{"t1"});
}

TEST_F(SharePassTest, UploadFailures) {
  share("t1");
  share("t2");
  const ShareMemory memory{0, {{"t1", "old-t1"}}, {}};

  // The service no longer has the thing's share: its digest stays, the next pass tries again.
  service.failNext(1, {404, "share_not_found", std::nullopt, "shares/cards/t1"});
  const ShareReport report = pass.run(state, memory, today, now, labels);
  EXPECT_EQ(report.published, Ids{"t2"});
  EXPECT_EQ(report.memory.published.at("t1"), "old-t1");

  service.failNext(1, {503, "unavailable", std::nullopt, "shares/cards/t2"});
  EXPECT_EQ(cloudErrorOf([&] { pass.run(state, memory, today, now, labels); }), CloudError("unavailable", 503));
  service.failNext(1, {503, "unavailable", std::nullopt, "shares/news"});
  EXPECT_EQ(cloudErrorOf([&] { pass.run(state, memory, today, now, labels); }), CloudError("unavailable", 503));
}

TEST_F(SharePassTest, CompletionsThatWouldTouchTheUsersOwnDataAreLeftOut) {
  const std::string s1 = share("t1");
  const std::string own = service.recordCompletion(s1, "2026-03-01", "Anna");
  const std::string good = service.recordCompletion(s1, "2026-03-01", "Ben");
  service.advance(2 * 86400);
  const std::string future = service.recordCompletion(s1, "2026-03-01", "Cleo");
  // The user's own occurrence happens to carry the first completion's id.
  addOccurrence(state, "t1", Occurrence{.id = own, .appointmentDate = D("2026-03-10")});

  const ShareReport report = pass.run(state, ShareMemory::empty(), today, now, labels);
  ASSERT_EQ(report.done.size(), 1u);
  EXPECT_EQ(report.done[0].id, good);
  EXPECT_TRUE(report.imported.occurrences.contains(good));
  EXPECT_FALSE(report.imported.occurrences.contains(own));
  EXPECT_FALSE(report.imported.occurrences.contains(future));
  EXPECT_FALSE(report.imported.events.contains(own));
  // The news are read past them all the same.
  EXPECT_EQ(report.memory.cursor, 3);
}

TEST(SharePassCompletions, WhatMayBeImported) {
  GlobalState state;
  addOccurrence(state, "t1", Occurrence{.id = "own-occurrence"});
  addOccurrence(state, "t1", Occurrence{.id = "from-share"}, "share");
  Event event;
  event.id = "own-event";
  event.title = "Lunch";
  stamp(state.events, "own-event", event, "2026-01-01T00:00:00.000Z", "mac-1");
  state.tombstones.set("occurrences/deleted-occurrence", Tombstone{"2026-01-01T00:00:00.000Z", "mac-1"});
  state.tombstones.set("events/deleted-event", Tombstone{"2026-01-01T00:00:00.000Z", "mac-1"});
  state.tombstones.set("occurrences/cancelled-share", Tombstone{"2026-01-01T00:00:00.000Z", "share"});

  const auto completion = [](const std::string& id, const std::string& recordedAt = "2026-03-01T18:00:00Z",
                             std::optional<std::string> cancelledAt = std::nullopt) {
    return ShareCompletion{id, "t1", D("2026-03-01"), "Anna", std::nullopt, recordedAt, std::move(cancelledAt)};
  };
  struct Case {
    ShareCompletion completion;
    bool accepted;
  };
  const Case cases[] = {
      {completion("new"), true},
      {completion("from-share"), true},
      {completion("cancelled-share"), true},
      {completion("own-occurrence"), false},
      {completion("own-event"), false},
      {completion("deleted-occurrence"), false},
      {completion("deleted-event"), false},
      {completion("unreadable", "yesterday"), false},
      {completion("bad-cancel", "2026-03-01T18:00:00Z", "soon"), false},
      {completion("a-day-ahead", "2026-03-03T09:00:00.000Z"), true},
      {completion("beyond-a-day", "2026-03-03T09:00:00.001Z"), false},
      {completion("offset-ahead", "2026-03-03T10:30:00+01:00"), false},
      {completion("cancel-ahead", "2026-03-01T18:00:00Z", "2026-03-04T00:00:00Z"), false},
      {completion("cancel-now", "2026-03-01T18:00:00Z", "2026-03-02T09:00:00Z"), true},
  };
  std::vector<ShareCompletion> all;
  Ids expected;
  for (const Case& c : cases) {
    all.push_back(c.completion);
    if (c.accepted) expected.push_back(c.completion.id);
    EXPECT_EQ(SharePass::acceptable({c.completion}, state, now).size(), c.accepted ? 1u : 0u) << c.completion.id;
  }
  Ids accepted;
  for (const ShareCompletion& c : SharePass::acceptable(all, state, now)) accepted.push_back(c.id);
  EXPECT_EQ(accepted, expected);
  // Without a readable now, only the times' form is checked.
  EXPECT_EQ(SharePass::acceptable({completion("far", "2030-01-01T00:00:00Z")}, state, "now").size(), 1u);
}

TEST_F(SharePassTest, StoppingAShareReadsTheNewsItHoldsBack) {
  const std::string s1 = share("t1");
  const std::string s2 = share("t2");
  const std::string c1 = service.recordCompletion(s1, "2026-03-01", "Anna");
  const SharedLink first{s1, "t1", "Anna", "u1", "c"};
  const SharedLink second{s2, "t2", "Anna", "u2", "c"};
  const ShareMemory memory{0, {{"t1", "d1"}}, {first, second, first}};

  const std::size_t before = requestCount();
  const ShareReport report = pass.stopSharing(s1, memory, state, now);
  EXPECT_EQ(requestsFrom(before), (std::vector<std::string>{"DELETE shares/" + s1, "GET shares/news",
                                                             "DELETE shares/" + s1}));
  EXPECT_EQ(report.memory, (ShareMemory{1, {{"t1", "d1"}}, {second}}));
  ASSERT_EQ(report.done.size(), 1u);
  EXPECT_EQ(report.done[0].id, c1);
  EXPECT_TRUE(report.imported.occurrences.contains(c1));
  EXPECT_EQ(report.imported.events.lookup(c1)->value.title, "Dentist");
  EXPECT_TRUE(report.published.empty());

  // Without news held back: one request, nothing imported.
  const std::size_t again = requestCount();
  const ShareReport plain = pass.stopSharing(s2, report.memory, state, now);
  EXPECT_EQ(requestsFrom(again), (std::vector<std::string>{"DELETE shares/" + s2}));
  EXPECT_TRUE(plain.imported.isEmpty());
  EXPECT_TRUE(plain.memory.links.empty());
}

TEST_F(SharePassTest, StoppingGivesUpAfterThreeAttempts) {
  const std::string s1 = share("t1");
  service.failNext(3, {409, "share_has_news", std::nullopt, "shares/" + s1});
  const std::size_t before = requestCount();
  EXPECT_EQ(cloudErrorOf([&] { pass.stopSharing(s1, ShareMemory::empty(), state, now); }),
            CloudError("share_has_news", 409));
  EXPECT_EQ(requestsFrom(before),
            (std::vector<std::string>{"DELETE shares/" + s1, "GET shares/news", "DELETE shares/" + s1,
                                      "GET shares/news", "DELETE shares/" + s1}));
  service.failNext(1, {404, "share_not_found", std::nullopt, "shares/" + s1});
  EXPECT_EQ(cloudErrorOf([&] { pass.stopSharing(s1, ShareMemory::empty(), state, now); }),
            CloudError("share_not_found", 404));
}

TEST(ShareMemoryJSON, AllThreeKeysRequired) {
  const ShareMemory memory{12, {{"t1", "abc"}}, {SharedLink{"s1", "t1", "Anna", "u", "2026-03-02T09:00:00Z"}}};
  EXPECT_EQ(toJSON(memory).canonical(),
            R"({"cursor":12,"links":[{"createdAt":"2026-03-02T09:00:00Z","id":"s1","recipient":"Anna",)"
            R"("thingId":"t1","url":"u"}],"published":{"t1":"abc"}})");
  EXPECT_EQ(decodeAs<ShareMemory>(JSONValue::parse(toJSON(memory).canonical())), memory);
  EXPECT_EQ(toJSON(ShareMemory::empty()).canonical(), R"({"cursor":0,"links":[],"published":{}})");
  for (const char* text : {R"({"cursor":0,"links":[]})", R"({"cursor":0,"published":{}})",
                           R"({"links":[],"published":{}})", R"({"cursor":0,"links":[],"published":{"t1":1}})"}) {
    EXPECT_ANY_THROW(decodeAs<ShareMemory>(JSONValue::parse(text))) << text;
  }
}

}  // namespace share_pass_test
}  // namespace sorrelby
