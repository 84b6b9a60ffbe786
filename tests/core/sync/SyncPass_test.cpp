// The device-file sync: what a pass reads, merges, writes and deletes over a file
// store in memory, with races scripted before a write; reading one device file.

#include "core/sync/SyncPass.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/merge/Merge.h"
#include "core/state/DeviceFileCodec.h"
#include "core/values/CloudError.h"
#include "core/values/JSONValue.h"
#include "tests/core/merge/MergeFixtures.h"
#include "tests/support/CloudErrorOf.h"

namespace sorrelby {
namespace sync_pass_test {

using testing::cloudErrorOf;
using testing::contact;
using testing::T;

// A file store in memory with tags "t1", "t2", ... and a log of every call.
class MemoryFileStorage : public FileStorage {
 public:
  struct File {
    std::string data;
    std::string etag;
    bool deviceRemoved = false;
  };

  // Puts a file as another writer would, under a new tag; returns the tag.
  std::string store(const std::string& name, std::string data, bool deviceRemoved = false) const {
    const std::string etag = "t" + std::to_string(++lastTag_);
    files_[name] = File{std::move(data), etag, deviceRemoved};
    return etag;
  }
  void erase(const std::string& name) { files_.erase(name); }
  const File& file(const std::string& name) const { return files_.at(name); }
  // Runs `race` just before the next write is checked, once per call.
  void raceBeforeWrite(std::function<void()> race) { races_.push_back(std::move(race)); }
  // The next deletion of `name` fails.
  void failDeletionOf(const std::string& name) { failingDeletions_.insert(name); }
  std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

  FileListing listFiles(std::stop_token) const override {
    log_.push_back("list");
    FileListing listing;
    listing.serverDate = Instant::fromSeconds(1772442000);
    for (const auto& [name, file] : files_) {
      listing.files.push_back(FileEntry{name, "", std::int64_t(file.data.size()), file.etag, "", file.deviceRemoved});
    }
    return listing;
  }
  StoredFile readFile(const std::string& name, std::stop_token) const override {
    log_.push_back("get " + name);
    const auto found = files_.find(name);
    if (found == files_.end()) throw CloudError("file_not_found", 404);
    return StoredFile{found->second.data, found->second.etag};
  }
  FileEntry writeFile(const std::string& name, const std::string& data, const std::optional<std::string>& etag,
                      std::stop_token) const override {
    log_.push_back("put " + name + (etag ? " if " + *etag : " new"));
    if (!races_.empty()) {
      auto race = std::move(races_.front());
      races_.pop_front();
      race();
    }
    const auto found = files_.find(name);
    const bool held = found != files_.end();
    if (etag ? !held || found->second.etag != *etag : held) throw CloudError("etag_mismatch", 412);
    const std::string tag = store(name, data);
    return FileEntry{name, "", std::int64_t(data.size()), tag, "", false};
  }
  void deleteFile(const std::string& name, const std::string& etag, std::stop_token) const override {
    log_.push_back("delete " + name + " if " + etag);
    if (failingDeletions_.erase(name) > 0) throw CloudError("unavailable", 503);
    const auto found = files_.find(name);
    if (found == files_.end() || found->second.etag != etag) throw CloudError("etag_mismatch", 412);
    files_.erase(name);
  }

 private:
  // Mutable: the store changes behind the const interface, as a remote one does.
  mutable std::map<std::string, File> files_;
  mutable int lastTag_ = 0;
  mutable std::deque<std::function<void()>> races_;
  mutable std::set<std::string> failingDeletions_;
  mutable std::vector<std::string> log_;
};

const std::string own = "devices/mac-me.bin";

GlobalState withContact(const std::string& id, const std::string& name, int at, const std::string& by = "mac-me") {
  GlobalState state;
  state.contacts.set(id, Stamped<Contact>(contact(id, name), T(at), by));
  return state;
}

std::string deviceFile(const std::string& deviceId, const GlobalState& state, const std::string& writtenAt = T(0)) {
  return DeviceFile(deviceId, writtenAt, state).compressed();
}

struct DeviceFileSync : ::testing::Test {
  std::shared_ptr<MemoryFileStorage> store = std::make_shared<MemoryFileStorage>();
  SyncPass pass{store, "mac-me"};
  GlobalState local = withContact("c1", "Ada", 1);

  SyncReport run(const GlobalState& state, const SyncMemory& memory) {
    store->takeLog();
    return pass.run(state, memory, T(50));
  }
};

TEST_F(DeviceFileSync, AnEmptyStoreGetsTheOwnFileWithNoTag) {
  const SyncReport report = run(local, SyncMemory{});
  EXPECT_EQ(store->takeLog(), (std::vector<std::string>{"list", "put " + own + " new"}));
  EXPECT_EQ(report.state, Merge::merge({local}));
  EXPECT_TRUE(report.wrote);
  EXPECT_TRUE(report.read.empty());
  EXPECT_TRUE(report.removed.empty());
  EXPECT_TRUE(report.skipped.empty());
  EXPECT_EQ(report.serverDate, Instant::fromSeconds(1772442000));
  EXPECT_EQ(report.memory, (SyncMemory{{}, "t1", SyncPass::stateDigest(report.state)}));

  // The file written is this device's file of the merged state, at `now`.
  const auto unpacked = SyncPass::unpack(store->file(own).data, own);
  ASSERT_TRUE(std::holds_alternative<DeviceFile>(unpacked));
  EXPECT_EQ(std::get<DeviceFile>(unpacked), DeviceFile("mac-me", T(50), report.state));
}

TEST_F(DeviceFileSync, TheOwnFileIsWrittenOnlyWhenItsContentIsOutOfDate) {
  const SyncMemory first = run(local, SyncMemory{}).memory;

  // Nothing changed: one listing, no read, no write, the memory as given.
  const SyncReport unchanged = run(local, first);
  EXPECT_EQ(store->takeLog(), (std::vector<std::string>{"list"}));
  EXPECT_FALSE(unchanged.wrote);
  EXPECT_EQ(unchanged.memory, first);

  // The local state changed: written over the remembered tag.
  const GlobalState edited = withContact("c1", "Ada Lovelace", 2);
  const SyncReport written = run(edited, first);
  EXPECT_EQ(store->takeLog(), (std::vector<std::string>{"list", "put " + own + " if t1"}));
  EXPECT_TRUE(written.wrote);
  EXPECT_EQ(written.memory, (SyncMemory{{}, "t2", SyncPass::stateDigest(edited)}));

  // Another writer put exactly the merged state, at another time: read and
  // adopted, nothing written.
  const std::string tag = store->store(own, deviceFile("mac-me", edited, T(99)));
  const SyncReport adopted = run(edited, written.memory);
  EXPECT_EQ(store->takeLog(), (std::vector<std::string>{"list", "get " + own}));
  EXPECT_FALSE(adopted.wrote);
  EXPECT_EQ(adopted.read, std::vector<std::string>{own});
  EXPECT_EQ(adopted.memory, (SyncMemory{{}, tag, SyncPass::stateDigest(edited)}));

  // An own file that does not unpack is overwritten over the tag just read.
  const std::string broken = store->store(own, "not deflate");
  const SyncReport repaired = run(edited, adopted.memory);
  EXPECT_EQ(store->takeLog(), (std::vector<std::string>{"list", "get " + own, "put " + own + " if " + broken}));
  EXPECT_TRUE(repaired.wrote);
  EXPECT_EQ(repaired.skipped.at(own), SyncSkip::unreadable());
}

TEST_F(DeviceFileSync, ALostRaceListsAndReadsAgainUpToThreeAttempts) {
  const SyncMemory first = run(local, SyncMemory{}).memory;
  const GlobalState edited = withContact("c1", "Ada Lovelace", 2);
  int racer = 0;
  // Another install of this device rewrites the own file just before each write.
  const auto race = [&] {
    ++racer;
    store->store(own, deviceFile("mac-me", withContact("r" + std::to_string(racer), "Racer", 10 + racer)));
  };

  store->raceBeforeWrite(race);
  store->raceBeforeWrite(race);
  const SyncReport won = run(edited, first);
  EXPECT_EQ(store->takeLog(), (std::vector<std::string>{"list", "put " + own + " if t1",  // lost to t2
                                                        "list", "get " + own, "put " + own + " if t2",  // lost to t3
                                                        "list", "get " + own, "put " + own + " if t3"}));
  EXPECT_TRUE(won.wrote);
  EXPECT_EQ(won.read, (std::vector<std::string>{own, own}));
  EXPECT_EQ(won.memory.ownEtag, store->file(own).etag);
  // Both racers' records are kept, and the edit.
  EXPECT_EQ(won.state.contacts.size(), 3u);
  EXPECT_EQ(won.state.contacts.at("c1").value.firstName, "Ada Lovelace");

  for (int i = 0; i < SyncPass::maxAttempts; ++i) store->raceBeforeWrite(race);
  EXPECT_EQ(cloudErrorOf([&] { run(edited, won.memory); }), CloudError("etag_mismatch", 412));
  const auto log = store->takeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "list"), 3);
  // The second attempt reads the own file again: no tag is expected after a loss.
  EXPECT_EQ(log[2], "list");
  EXPECT_EQ(log[3], "get " + own);
}

TEST_F(DeviceFileSync, RemovedDevicesAreDeletedOnceMerged) {
  const std::string b = "devices/mac-b.bin", c = "devices/mac-c.bin", d = "devices/mac-d.bin",
                    e = "devices/mac-e.bin", f = "devices/mac-f.bin";
  const std::string bTag = store->store(b, deviceFile("mac-b", withContact("cb", "Bea", 3, "mac-b")), true);
  store->store(c, "never unpacks", true);
  const std::string dTag = store->store(d, deviceFile("mac-d", withContact("cd", "Dan", 3, "mac-d")), true);
  const std::string eTag = store->store(e, deviceFile("mac-e", withContact("ce", "Eve", 3, "mac-e")), true);
  store->store(f, [] {
    DeviceFile newer("mac-f", T(0), GlobalState{});
    newer.version = 2;
    return newer.compressed();
  }());
  store->failDeletionOf(e);
  // d is merged already; "devices/gone.bin" left the store.
  const SyncMemory memory{{{d, dTag}, {"devices/gone.bin", "t0"}}, std::nullopt, std::nullopt};

  const SyncReport report = run(local, memory);
  EXPECT_EQ(store->takeLog(),
            (std::vector<std::string>{"list", "get " + b, "get " + c, "get " + e, "get " + f, "put " + own + " new",
                                      "delete " + b + " if " + bTag, "delete " + d + " if " + dTag,
                                      "delete " + e + " if " + eTag}));
  EXPECT_EQ(report.read, (std::vector<std::string>{b, e}));
  EXPECT_EQ(report.removed, (std::vector<std::string>{b, d}));
  EXPECT_EQ(report.skipped, (std::map<std::string, SyncSkip>{{c, SyncSkip::unreadable()},
                                                              {f, SyncSkip::newerFormat(2)}}));
  // e's deletion failed: it stays merged, to be deleted by a later pass.
  EXPECT_EQ(report.memory.merged, (std::map<std::string, std::string>{{e, eTag}}));
  EXPECT_TRUE(report.state.contacts.contains("cb"));
  EXPECT_FALSE(report.state.contacts.contains("cd"));

  // Files set aside are read again by every later pass; the merged one is not.
  const SyncReport again = run(report.state, report.memory);
  EXPECT_EQ(store->takeLog(),
            (std::vector<std::string>{"list", "get " + c, "get " + f, "delete " + e + " if " + eTag}));
  EXPECT_EQ(again.removed, std::vector<std::string>{e});
  EXPECT_TRUE(again.memory.merged.empty());
}

TEST(DeviceFileUnpack, ChecksRunInOrderAndTheFirstFailureDecides) {
  const std::string state = R"({"anchors":{},"categories":{},"contacts":{},"events":{},"groupMembers":{},)"
                            R"("groups":{},"occurrences":{},"settings":{},"tombstones":{},"trackers":{}})";
  const auto file = [&](const std::string& members) { return DeviceFileCodec::compress("{" + members + "}"); };
  const auto whole = [&](const std::string& device, const std::string& version, const std::string& format) {
    return file(R"("deviceId":")" + device + R"(","format":")" + format + R"(","state":)" + state +
                R"(,"version":)" + version + R"(,"writtenAt":"w")");
  };
  const std::string a = "devices/a.bin";
  const struct {
    const char* name;
    std::string bytes;
    std::optional<SyncSkip> expected;  // none: read
  } cases[] = {
      {"read", whole("a", "1", "sorrelby.device"), std::nullopt},
      {"versions below 1 pass", whole("a", "-3", "sorrelby.device"), std::nullopt},
      {"newer", whole("a", "2", "sorrelby.device"), SyncSkip::newerFormat(2)},
      {"another device's header", whole("b", "1", "sorrelby.device"), SyncSkip::undecodable()},
      {"another device's header, newer", whole("b", "2", "sorrelby.device"), SyncSkip::undecodable()},
      {"another format, newer", whole("a", "2", "Sorrelby.device"), SyncSkip::undecodable()},
      {"a version that is no integer", whole("a", "1.5", "sorrelby.device"), SyncSkip::undecodable()},
      {"no device id", file(R"("format":"sorrelby.device","version":1)"), SyncSkip::undecodable()},
      {"a header but no state", file(R"("deviceId":"a","format":"sorrelby.device","version":1,"writtenAt":"w")"),
       SyncSkip::undecodable()},
      {"not an object", DeviceFileCodec::compress("[1]"), SyncSkip::unreadable()},
      {"not deflate", "{}", SyncSkip::unreadable()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SyncPass::Unpacked unpacked = SyncPass::unpack(c.bytes, a);
    if (c.expected) {
      ASSERT_TRUE(std::holds_alternative<SyncSkip>(unpacked));
      EXPECT_EQ(std::get<SyncSkip>(unpacked), *c.expected);
    } else {
      ASSERT_TRUE(std::holds_alternative<DeviceFile>(unpacked));
      EXPECT_EQ(std::get<DeviceFile>(unpacked).deviceId, "a");
    }
  }
}

TEST(DeviceFileSyncValues, DigestAndMemoryForm) {
  // The SHA-256 of the empty state's canonical text, whatever the time of writing.
  EXPECT_EQ(SyncPass::stateDigest(GlobalState{}), "b14455330da30aef7689b158ead235cea18f2c748efdf9e88960fa351cb9340a");
  EXPECT_EQ(SyncPass::fileName("abc"), "devices/abc.bin");

  const SyncMemory full{{{"devices/b.bin", "t2"}}, "t1", "d"};
  EXPECT_EQ(toJSON(full).canonical(), R"({"merged":{"devices/b.bin":"t2"},"ownEtag":"t1","writtenDigest":"d"})");
  EXPECT_EQ(decodeAs<SyncMemory>(toJSON(full)), full);
  EXPECT_EQ(toJSON(SyncMemory{}).canonical(), R"({"merged":{}})");
  EXPECT_EQ(decodeAs<SyncMemory>(JSONValue::parse(R"({"merged":{},"other":1})")), SyncMemory{});
  EXPECT_THROW(decodeAs<SyncMemory>(JSONValue::parse(R"({"ownEtag":"t1"})")), DecodingError);
  EXPECT_THROW(decodeAs<SyncMemory>(JSONValue::parse(R"({"merged":{"a":1}})")), DecodingError);
}

}  // namespace sync_pass_test
}  // namespace sorrelby
