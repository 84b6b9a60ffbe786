// Journal batches: packing a state, reading a document whole or setting it
// aside with its reason, and the digest text of the bytes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/journal/JournalBatch.h"
#include "core/journal/LineBounds.h"
#include "core/state/DeviceFileCodec.h"
#include "core/values/Digest.h"
#include "tests/core/journal/StateFixtures.h"

namespace sorrelby {
namespace journal_batch_test {

using JournalBatch::Contents;
using JournalBatch::Unpacked;

const char* const emptyStateText =
    R"({"anchors":{},"categories":{},"contacts":{},"events":{},"groupMembers":{},"groups":{},)"
    R"("occurrences":{},"settings":{},"tombstones":{},"trackers":{}})";

// A document with the given members, as JSON text (each argument already JSON).
std::string document(const std::string& format, const std::string& version, const std::string& state) {
  std::string text = R"({"deviceId":"mac-a")";
  if (!format.empty()) text += R"(,"format":)" + format;
  text += R"(,"state":)" + state;
  if (!version.empty()) text += R"(,"version":)" + version;
  return text + R"(,"writtenAt":"2026-01-10T08:00:00.000Z"})";
}

std::string compressed(const std::string& text) { return DeviceFileCodec::compress(text); }

// A small stream that inflates past the readers' limit: a 1 MiB block of spaces,
// ended on a byte boundary so that it can be repeated, then an empty final block.
std::string inflatingPastTheLimit() {
  const std::string spaces(std::size_t{1} << 20, ' ');
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string block(deflateBound(&stream, spaces.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(spaces.data()));
  stream.avail_in = static_cast<uInt>(spaces.size());
  stream.next_out = reinterpret_cast<Bytef*>(block.data());
  stream.avail_out = static_cast<uInt>(block.size());
  EXPECT_EQ(deflate(&stream, Z_FULL_FLUSH), Z_OK);
  block.resize(stream.total_out);
  deflateEnd(&stream);
  std::string bytes;
  const std::size_t copies = (DeviceFileCodec::maxDecompressedSize >> 20) + 1;
  for (std::size_t i = 0; i < copies; ++i) bytes += block;
  return bytes + std::string("\x03\x00", 2);
}

TEST(JournalBatch, UnpackReadsOrSetsAsideWithTheReason) {
  const GlobalState sample = fixtures::sample();
  const std::string sampleText = DeviceFile("mac-a", fixtures::t1, sample).jsonText();
  const std::string format = R"("sorrelby.device")";
  const struct {
    const char* name;
    std::string bytes;
    std::int64_t readsVersion;
    Unpacked expected;
  } cases[] = {
      {"version equal to readsVersion", JournalBatch::pack(sample, "mac-a", fixtures::t1, 1), 1, Contents{sample, 1, {}}},
      {"version below readsVersion", JournalBatch::pack(sample, "mac-a", fixtures::t1, 0), 1, Contents{sample, 0, {}}},
      {"a newer reader", JournalBatch::pack(GlobalState{}, "mac-a", fixtures::t1, 1), 3, Contents{GlobalState{}, 1, {}}},
      {"newer version", JournalBatch::pack(sample, "mac-a", fixtures::t1, 2), 1, SyncSkip::newerFormat(2)},
      {"newer version whose state would not decode", compressed(document(format, "2", "[]")), 1,
       SyncSkip::newerFormat(2)},
      {"version as text", compressed(document(format, R"("1")", emptyStateText)), 1, SyncSkip::undecodable()},
      {"version missing", compressed(document(format, "", emptyStateText)), 1, SyncSkip::undecodable()},
      {"format missing", compressed(document("", "1", emptyStateText)), 1, SyncSkip::undecodable()},
      {"another format", compressed(document(R"("sorrelby.share-card")", "1", emptyStateText)), 1,
       SyncSkip::undecodable()},
      {"another format at a newer version", compressed(document(R"("other")", "9", "[]")), 1,
       SyncSkip::undecodable()},
      {"the format in other case", compressed(document(R"("Sorrelby.device")", "1", emptyStateText)), 1,
       SyncSkip::undecodable()},
      {"right header, state not a state", compressed(document(format, "1", "[]")), 1, SyncSkip::undecodable()},
      {"right header, a table not an object", compressed(document(format, "1", R"({"contacts":[]})")), 1,
       SyncSkip::undecodable()},
      {"deviceId missing", compressed(R"({"format":"sorrelby.device","state":{},"version":1,"writtenAt":""})"), 1,
       SyncSkip::undecodable()},
      {"not compressed", sampleText, 1, SyncSkip::unreadable()},
      {"empty", "", 1, SyncSkip::unreadable()},
      {"inflates to an array", compressed("[" + sampleText + "]"), 1, SyncSkip::unreadable()},
      {"holds a NUL byte", compressed(sampleText.substr(0, 20) + std::string(1, '\0') + sampleText.substr(20)), 1,
       SyncSkip::unreadable()},
      {"not UTF-8", compressed(document(format, "1", std::string("{\"x\":\"") + '\xff' + "\"}")), 1, SyncSkip::unreadable()},
      {"truncated", JournalBatch::pack(sample, "mac-a", fixtures::t1, 1).substr(0, 40), 1, SyncSkip::unreadable()},
      {"past the inflation limit", inflatingPastTheLimit(), 1, SyncSkip::unreadable()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JournalBatch::unpack(c.bytes, c.readsVersion), c.expected) << c.name;
  }
}

// A carried row of the table "bomb" holding `numbers` zeros: 7 values of its own besides them.
std::string rowOfNumbers(std::size_t numbers) {
  std::string text = R"({"n":[)";
  for (std::size_t i = 0; i < numbers; ++i) text += i == 0 ? "0" : ",0";
  return text + R"(],"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-z"})";
}

std::string carriedRow(const std::string& text) {
  return R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-z","text":")" + text + R"("})";
}

TEST(JournalBatch, RowsBeyondTheBoundsAreLeftOutAndListedAndTheRestIsRead) {
  const std::size_t fits = LineBounds::maxRowValues - 7;
  const std::string state =
      R"({"bomb":{"atLimit":)" + rowOfNumbers(fits) + R"(,"long":)" +
      carriedRow(std::string(LineBounds::maxRowBytes, 'x')) + R"(,"many":)" + rowOfNumbers(fits + 1) +
      R"(,"small":)" + carriedRow("ok") + R"(},"settings":{"s1":{"updatedAt":"2026-01-10T08:00:00.000Z",)"
      R"("updatedBy":"mac-z","value":"on"}},"tombstones":{"contacts/c2":{"deletedAt":"2026-01-10T08:00:00.000Z","deletedBy":"mac-z"},)"
      R"("contacts/)" + std::string(LineBounds::maxRowBytes, 'k') + R"(":{"deletedAt":"2026-01-10T08:00:00.000Z",)"
      R"("deletedBy":"mac-z"}}})";
  const Unpacked unpacked = JournalBatch::unpack(compressed(document(R"("sorrelby.device")", "1", state)), 1);
  ASSERT_TRUE(std::holds_alternative<Contents>(unpacked)) << std::get<SyncSkip>(unpacked).what();
  const Contents& contents = std::get<Contents>(unpacked);
  EXPECT_EQ(contents.refusedRows, (std::vector<std::string>{"bomb/long", "bomb/many",
                                                            "contacts/" + std::string(LineBounds::maxRowBytes, 'k')}));
  const OpaqueTable* bomb = contents.state.opaque.lookup("bomb");
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(bomb->contains("atLimit") && bomb->contains("small"));
  EXPECT_EQ(bomb->size(), 2u);
  EXPECT_TRUE(contents.state.settings.contains("s1"));
  EXPECT_EQ(contents.state.tombstones.size(), 1u);
}

TEST(JournalBatch, ARowOfEscapedTextIsMeasuredByTheTextItWrites) {
  // Control characters are written six bytes each ("\u0001"): a row whose text
  // is exactly at the byte bound is read, one byte more is left out.
  const std::size_t room = LineBounds::maxRowBytes - carriedRow("").size();
  const std::size_t escaped = room / 6 - 1;
  const std::string atBound = std::string(escaped, '\x01') + std::string(room - 6 * escaped, 'x');
  std::string rows;
  for (const auto& [id, text] : {std::pair{"atBound", atBound}, std::pair{"past", atBound + "x"}}) {
    JSONValue row = JSONValue::parse(carriedRow(""));
    row.asObject().set("text", JSONValue(text));
    std::string written;
    row.appendCanonicalText(written);
    ASSERT_EQ(written.size(), LineBounds::maxRowBytes + (std::string_view(id) == "past" ? 1 : 0)) << id;
    rows += std::string(rows.empty() ? "" : ",") + "\"" + id + "\":" + written;
  }
  const Unpacked unpacked =
      JournalBatch::unpack(compressed(document(R"("sorrelby.device")", "1", R"({"bomb":{)" + rows + "}}")), 1);
  ASSERT_TRUE(std::holds_alternative<Contents>(unpacked));
  EXPECT_EQ(std::get<Contents>(unpacked).refusedRows, std::vector<std::string>{"bomb/past"});
}

// A draft packs the bytes pack gives, finds the rows unpack leaves out, and
// gives for its bytes what unpack gives, or nothing where rows were left out.
TEST(JournalBatch, ADraftPacksAndReadsBackAsPackAndUnpack) {
  GlobalState beyond = fixtures::sample();
  beyond.contacts.set("long", fixtures::contact("long", std::string(LineBounds::maxRowBytes, 'a')));
  const struct {
    const char* name;
    GlobalState state;
    std::int64_t readsVersion;
  } cases[] = {
      {"one of everything", fixtures::sample(), 1},
      {"an empty state", GlobalState{}, 1},
      {"a reader of an older version", fixtures::sample(), 0},
      {"a row beyond the bounds", beyond, 1},
  };
  for (const auto& c : cases) {
    std::optional<JournalBatch::Draft> draft = JournalBatch::Draft::of(c.state, "mac-a", fixtures::t1, 1);
    ASSERT_TRUE(draft) << c.name;
    const std::string bytes = JournalBatch::pack(c.state, "mac-a", fixtures::t1, 1);
    EXPECT_EQ(draft->pack(), bytes) << c.name;
    const std::vector<std::string> refused = std::get<Contents>(JournalBatch::unpack(bytes, 1)).refusedRows;
    EXPECT_EQ(draft->beyondBounds(), refused) << c.name;
    const Unpacked expected = JournalBatch::unpack(bytes, c.readsVersion);
    const std::optional<Unpacked> read = std::move(*draft).unpacked(bytes, c.readsVersion);
    if (refused.empty()) {
      EXPECT_EQ(read, std::optional<Unpacked>(expected)) << c.name;
    } else {
      EXPECT_EQ(read, std::nullopt) << c.name;
    }
  }
}

TEST(JournalBatch, ADocumentFarLargerThanItsCompressedBytesIsRefusedWhileInflating) {
  // Ten million numbers in one row deflate to some 20 KiB: the few bytes another
  // device would need to make every device build a tree of 400 MB.
  const std::string bomb =
      compressed(document(R"("sorrelby.device")", "1", R"({"bomb":{"row":)" + rowOfNumbers(10'000'000) + "}}"));
  ASSERT_LT(bomb.size(), std::size_t{64} << 10);
  EXPECT_EQ(JournalBatch::unpack(bomb, 1), Unpacked(SyncSkip::unreadable()));
  // A real snapshot of the service's largest size is read within the codec's own limits.
  EXPECT_EQ(LineBounds::maxDocumentBytes(std::size_t{8} << 20), DeviceFileCodec::maxDecompressedSize);
  EXPECT_EQ(LineBounds::maxDocumentValues(std::size_t{8} << 20), JSONValue::maxValueCount);
}

TEST(JournalBatch, PackWritesEveryTableOfAnEmptyStateAndTheGivenHeader) {
  const std::string bytes = JournalBatch::pack(GlobalState{}, "mac-b", fixtures::t2, 7);
  EXPECT_EQ(DeviceFileCodec::decompress(bytes),
            std::string(R"({"deviceId":"mac-b","format":"sorrelby.device","state":)") + emptyStateText +
                R"(,"version":7,"writtenAt":"2026-01-11T08:00:00.000Z"})");
  EXPECT_EQ(JournalBatch::unpack(bytes, 7), Unpacked(Contents{GlobalState{}, 7, {}}));
}

TEST(JournalBatch, PackingTwiceGivesTheSameBytes) {
  const GlobalState sample = fixtures::sample();
  const std::string once = JournalBatch::pack(sample, "mac-a", fixtures::t1, 1);
  EXPECT_EQ(JournalBatch::pack(fixtures::sample(), "mac-a", fixtures::t1, 1), once);
  EXPECT_NE(JournalBatch::pack(sample, "mac-a", fixtures::t2, 1), once);
}

TEST(JournalBatch, DigestIsTakenOverTheCompressedBytes) {
  EXPECT_EQ(JournalBatch::contentDigest(""), "sha-256=:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=:");
  const GlobalState sample = fixtures::sample();
  const std::string bytes = JournalBatch::pack(sample, "mac-a", fixtures::t1, 1);
  const Sha256Digest digest = Sha256::hash(bytes);
  const std::string expected =
      "sha-256=:" + Base64::encoded(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) + ":";
  EXPECT_EQ(JournalBatch::contentDigest(bytes), expected);
  EXPECT_EQ(expected.size(), 54u);
  EXPECT_NE(JournalBatch::contentDigest(DeviceFile("mac-a", fixtures::t1, sample).jsonText()), expected);
}

TEST(SyncSkip, EqualByCaseAndVersionAndThrownAsAnError) {
  EXPECT_EQ(SyncSkip::newerFormat(2), SyncSkip::newerFormat(2));
  EXPECT_NE(SyncSkip::newerFormat(2), SyncSkip::newerFormat(3));
  EXPECT_NE(SyncSkip::unreadable(), SyncSkip::undecodable());
  try {
    throw SyncSkip::newerFormat(4);
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos);
  }
}

}  // namespace journal_batch_test
}  // namespace sorrelby
