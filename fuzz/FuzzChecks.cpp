#include "fuzz/FuzzChecks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include "core/cloud/CloudClient.h"
#include "core/journal/BookLines.h"
#include "core/journal/DirectLines.h"
#include "core/journal/JournalBatch.h"
#include "core/journal/LineBounds.h"
#include "core/sharing/ImportedCompletion.h"
#include "core/sharing/ShareCard.h"
#include "core/sharing/ShareEndpoints.h"
#include "core/sharing/SharePass.h"
#include "core/journal/RecordKeys.h"
#include "core/merge/Merge.h"
#include "core/state/DeviceFile.h"
#include "core/state/DeviceFileCodec.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"
#include "core/values/CoreError.h"
#include "core/values/DateDuration.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"
#include "core/values/LocalDateTime.h"
#include "core/values/MonthDay.h"

namespace sorrelby::fuzz {

namespace {

void require(bool holds, const std::string& what) {
  if (!holds) throw PropertyBroken(what);
}

// Same kind, texts and keys byte for byte, numbers bit for bit, members in the same order.
bool identical(const JSONValue& a, const JSONValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JSONValue::Kind::string: return a.asString() == b.asString();
    case JSONValue::Kind::number:
      return std::bit_cast<std::uint64_t>(a.asNumber()) == std::bit_cast<std::uint64_t>(b.asNumber());
    case JSONValue::Kind::boolean: return a.asBool() == b.asBool();
    case JSONValue::Kind::null: return true;
    case JSONValue::Kind::array:
      return std::equal(a.asArray().begin(), a.asArray().end(), b.asArray().begin(), b.asArray().end(), identical);
    case JSONValue::Kind::object:
      return std::equal(a.asObject().begin(), a.asObject().end(), b.asObject().begin(), b.asObject().end(),
                        [](const auto& x, const auto& y) { return x.first == y.first && identical(x.second, y.second); });
  }
  return false;
}

// Fuzz inputs are small: a lower bound on values keeps every run quick and still meets the limit's refusal.
constexpr std::size_t maxValues = 1 << 16;

std::optional<JSONValue> readAny(std::string_view text) {
  try {
    return detail::readAnyJSON(text, maxValues);
  } catch (const DecodingError& error) {
    require(error.kind() == DecodingError::Kind::dataCorrupted || error.kind() == DecodingError::Kind::tooLarge,
            "the reader refused with another kind of error");
    return std::nullopt;
  }
}

std::string stateText(const GlobalState& state) {
  std::string text;
  appendJSONText(text, state);
  return text;
}

// A state from JSON; none when the reader refuses it with its own error.
std::optional<GlobalState> readState(const JSONValue& json) {
  try {
    GlobalState state;
    fromJSON(json, state);
    return state;
  } catch (const DecodingError&) {
    return std::nullopt;
  }
}

std::map<std::string, std::string> textsOf(const std::map<std::string, BookLine>& lines) {
  std::map<std::string, std::string> texts;
  for (const auto& [key, line] : lines) texts.emplace(key, line.text);
  return texts;
}

// Whether a record, carried row or tombstone stands under the line key.
bool holdsLine(const GlobalState& state, const std::string& key) {
  return state.tombstones.contains(key) || recordKeys(state).contains(key);
}

// The keys of a state's book lines that a reader of lines cuts into a table and an id.
std::map<std::string, BookLine> readableLines(const GlobalState& state) {
  std::map<std::string, BookLine> lines = bookLines(state);
  std::erase_if(lines, [](const auto& line) { return !splitLineKey(line.first); });
  return lines;
}

bool namesCarriedTableWithSlash(const GlobalState& state) {
  return std::any_of(state.opaque.begin(), state.opaque.end(),
                     [](const auto& table) { return table.first.find('/') != std::string::npos; });
}

// Copies of one occurrence write in every state: where an id is held by several
// states, typed or carried, its copies agree in their stamps, and the typed ones
// in their thing and in being open; no state deletes an occurrence and none needs
// the for-whom migration. Only then must the grouping of the merges not matter.
bool occurrencesAreSharedWrites(const std::vector<GlobalState>& states) {
  struct Write {
    std::string updatedAt, updatedBy;
    std::optional<std::pair<std::string, bool>> typed;  // thing and openness
  };
  std::map<std::string, Write> writes;
  const auto agree = [&](const std::string& id, Write write) {
    const auto [held, inserted] = writes.try_emplace(id, write);
    if (inserted) return true;
    if (held->second.updatedAt != write.updatedAt || held->second.updatedBy != write.updatedBy) return false;
    if (held->second.typed && write.typed && held->second.typed != write.typed) return false;
    if (!held->second.typed) held->second.typed = write.typed;
    return true;
  };
  for (const auto& state : states) {
    if (state.needsMigration()) return false;
    for (const auto& [key, tombstone] : state.tombstones) {
      if (key.find("occurrences") != std::string::npos) return false;
    }
    for (const auto& [id, record] : state.occurrences) {
      const std::pair<std::string, bool> typed{record.value.trackerId, record.value.occurrence.isOpen()};
      if (!agree(id, Write{record.updatedAt, record.updatedBy, typed})) return false;
    }
    if (const OpaqueTable* carried = state.opaque.lookup("occurrences")) {
      for (const auto& [id, record] : *carried) {
        if (!agree(id, Write{record.updatedAt(), record.updatedBy(), std::nullopt})) return false;
      }
    }
  }
  return true;
}

template <class T, class Parse>
void calendarRoundTrip(std::string_view text, Parse&& parse, const char* what) {
  std::optional<T> value;
  try {
    value = parse(text);
  } catch (const CoreError&) {
    return;
  }
  require(parse(value->description()) == *value, std::string(what) + ": the description reads back otherwise");
  require(decodeAs<T>(toJSON(*value)) == *value, std::string(what) + ": the JSON reads back otherwise");
}

}  // namespace

void checkJSON(std::string_view text) {
  const std::optional<JSONValue> quick = detail::readWellFormedJSON(text, maxValues);
  const std::optional<JSONValue> any = readAny(text);
  if (quick) {
    require(any.has_value(), "the quick reader took a text that the other refuses");
    require(identical(*quick, *any), "the two readers built different trees");
    require(quick->canonical() == any->canonical(), "the two trees write different canonical texts");
    require(quick->hash() == any->hash(), "the two trees hash apart");
  }
  std::optional<JSONValue> parsed;
  try {
    parsed = JSONValue::parse(text, maxValues);
  } catch (const DecodingError&) {
  }
  require(parsed.has_value() == any.has_value(), "parse and the reader of any text disagree");
  if (!parsed) return;
  // The whole text is read: after a complete document, no byte can make it readable again.
  std::string followed(text);
  followed += 'x';
  require(!readAny(followed) && !detail::readWellFormedJSON(followed, maxValues),
          "a reader stopped before the end of the text");
  require(identical(*parsed, *any), "parse built another tree");
  const std::string canonical = parsed->canonical();
  const JSONValue again = JSONValue::parse(canonical, maxValues);
  require(again == *parsed && again.hash() == parsed->hash(), "the canonical text reads back otherwise");
  require(again.canonical() == canonical, "the canonical text does not write itself again");
}

void checkStateFile(std::string_view bytes) {
  const auto readBack = [](std::string_view file) {
    DeviceFile read;
    try {
      read = DeviceFile::reading(file);
    } catch (const DeviceFileCodec::Unreadable&) {
      return;
    } catch (const DeviceFile::Unsupported&) {
      return;
    } catch (const DecodingError&) {
      return;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      throw PropertyBroken(std::string("the state file reader let an undocumented error escape: ") + error.what());
    }
    require(DeviceFile::reading(read.compressed()) == read, "an accepted state file reads back otherwise");
  };
  readBack(bytes);
  readBack(DeviceFileCodec::compress(bytes));
}

void checkStateJSON(std::string_view bytes) {
  std::optional<JSONValue> document;
  try {
    document = JSONValue::parse(bytes, maxValues);
  } catch (const DecodingError&) {
    return;
  }
  std::vector<JSONValue> members;
  if (document->isArray()) {
    members = document->asArray();
  } else {
    members.push_back(*document);
  }
  if (members.empty() || members.size() > 3) return;
  std::vector<GlobalState> states;
  for (const JSONValue& member : members) {
    std::optional<GlobalState> state;
    try {
      state = readState(member);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      throw PropertyBroken(std::string("the state reader let an undocumented error escape: ") + error.what());
    }
    if (!state) return;
    states.push_back(std::move(*state));
  }

  for (const GlobalState& state : states) {
    require(readState(JSONValue::parse(stateText(state))) == state, "a state's JSON text reads back otherwise");
    // Carried tables whose name holds "/" cannot go through line keys (their keys cut at the first "/").
    if (!namesCarriedTableWithSlash(state)) {
      const auto lines = readableLines(state);
      const BookRead read = readBookLines(textsOf(lines));
      require(read.unreadable.empty(), "a line of a state does not read back");
      require(readableLines(read.state) == lines, "a state's book lines read back otherwise");
    }
    const GlobalState merged = Merge::merge({state});
    require(Merge::merge({merged}) == merged, "a merge result is not settled");
    require(Merge::merge({merged, merged}) == merged, "a merge result merged with itself changes");
    require(Merge::apply(merged, merged) == merged, "a merge result applied to itself changes");
  }
  if (states.size() < 2) return;

  std::vector<GlobalState> reversed(states.rbegin(), states.rend());
  const GlobalState flat = Merge::merge(states);
  require(Merge::merge(reversed) == flat, "the merge depends on the order of its states");
  if (states.size() == 2) {
    const GlobalState& a = states[0];
    const GlobalState& b = states[1];
    if (!namesCarriedTableWithSlash(a) && !namesCarriedTableWithSlash(b)) {
      const GlobalState base = Merge::merge({a});
      require(Merge::apply(b, base) == Merge::merge({base, b}), "pairwise and full merges of a step disagree");
    }
  }
  if (occurrencesAreSharedWrites(states)) {
    std::vector<GlobalState> alone;
    for (const auto& state : states) alone.push_back(Merge::merge({state}));
    require(Merge::merge(alone) == flat, "copies of one write merge otherwise when merged apart first");
  }
}

void checkCalendar(std::string_view text) {
  calendarRoundTrip<CalendarDate>(text, [](std::string_view t) { return CalendarDate::parsing(t); }, "day");
  calendarRoundTrip<MonthDay>(text, [](std::string_view t) { return MonthDay::parsing(t); }, "month and day");
  calendarRoundTrip<DateDuration>(text, [](std::string_view t) { return DateDuration::parsing(t); }, "span");
  calendarRoundTrip<LocalDateTime>(text, [](std::string_view t) { return LocalDateTime::parsing(t); }, "moment");
}

// Where the direct reading of a line takes it as a T, reading the line through
// the tree gives the very same record, with nothing unknown, and the same text.
template <class T>
void requireDirectReadingAsTree(std::string_view text, const std::optional<Stamped<T>>& direct) {
  if (!direct) return;
  std::optional<JSONValue> json;
  try {
    json = JSONValue::parse(text, LineBounds::maxStoredLineValues);
  } catch (const DecodingError&) {
  }
  require(json.has_value() && !BookLine::isTombstone(text), "a line read directly does not read as a record");
  ReadRecord<T> tree = ReadRecord<T>::reading(*json);
  require(tree.kind() == ReadRecord<T>::Case::typed, "a line read directly reads through the tree as another kind");
  const Stamped<T>& record = std::get<Stamped<T>>(tree.record);
  require(record == *direct && !record.unknown, "a line read directly reads otherwise through the tree");
  std::string written;
  std::string writtenDirect;
  appendCanonicalText(written, record);
  appendCanonicalText(writtenDirect, *direct);
  require(written == writtenDirect, "a line read directly writes another text");
}

void checkBookLines(std::string_view bytes) {
  std::map<std::string, std::string> texts;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    texts[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
  }
  for (const auto& [key, text] : texts) {
    requireDirectReadingAsTree(text, detail::directOccurrenceRecord(text));
    requireDirectReadingAsTree(text, detail::directEvent(text));
    requireDirectReadingAsTree(text, detail::directTracker(text));
  }
  const BookRead read = readBookLines(texts);
  std::set<std::string> reported;
  for (const UnreadableLine& line : read.unreadable) {
    require(texts.contains(line.key), "a line that was not given is reported");
    require(reported.insert(line.key).second, "a line is reported twice");
  }
  for (const auto& [key, text] : texts) {
    if (!splitLineKey(key)) continue;
    require(reported.contains(key) || holdsLine(read.state, key), "a line neither stands nor is reported: " + key);
  }
  const BookRead again = readBookLines(textsOf(bookLines(read.state)));
  require(again.unreadable.empty() && again.state == read.state, "the state's own lines read back otherwise");
  require(DeviceFile::reading(DeviceFile("mac-f", "moment", read.state).compressed()).state == read.state,
          "the state's file reads back otherwise");
}

void checkJournalBatch(std::string_view bytes) {
  const auto readBack = [](std::string_view batch) {
    JournalBatch::Unpacked unpacked;
    try {
      unpacked = JournalBatch::unpack(batch, 1);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      throw PropertyBroken(std::string("the batch reader let an error escape: ") + error.what());
    }
    const auto* contents = std::get_if<JournalBatch::Contents>(&unpacked);
    if (contents == nullptr) return;
    for (const auto& [key, line] : bookLines(contents->state)) {
      require(line.text.size() <= LineBounds::maxStoredLineBytes, "a row beyond the bounds was read: " + key);
      require(std::find(contents->refusedRows.begin(), contents->refusedRows.end(), key) ==
                  contents->refusedRows.end(),
              "a refused row stands in the state: " + key);
    }
    const JournalBatch::Unpacked again =
        JournalBatch::unpack(JournalBatch::pack(contents->state, "mac-f", "moment", 1), 1);
    const auto* read = std::get_if<JournalBatch::Contents>(&again);
    require(read != nullptr && read->state == contents->state && read->refusedRows.empty(),
            "an accepted batch's state packs and reads back otherwise");
  };
  readBack(bytes);
  readBack(DeviceFileCodec::compress(bytes));
}

namespace {

// Answers every request with one status, the fuzzed body and the headers a reader may ask for.
class FixedAnswer : public HttpTransport {
 public:
  FixedAnswer(std::int64_t status, std::string_view body) : status_(status), body_(body) {}
  HttpResponse send(const HttpRequest&, std::stop_token) override {
    return HttpResponse{status_, {{"Journal-Seq", "4"}, {"Journal-Epoch", "1"}, {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}},
                        body_};
  }

 private:
  std::int64_t status_;
  std::string body_;
};

template <class Call>
void onlyCloudErrors(const char* what, Call&& call) {
  try {
    call();
  } catch (const CloudError&) {
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    throw PropertyBroken(std::string(what) + " let an error other than CloudError escape: " + error.what());
  }
}

}  // namespace

void checkServiceAnswer(std::string_view bytes) {
  for (const std::int64_t status : {200, 409}) {
    const CloudClient client("https://backup.test", "token", std::nullopt, std::make_shared<FixedAnswer>(status, bytes));
    onlyCloudErrors("the journal listing", [&] {
      const JournalListing listing = client.listJournal(0);
      (void)listing;
    });
    onlyCloudErrors("the journal day", [&] { client.journalDay(CalendarDate::parsing("2026-03-02")); });
    onlyCloudErrors("the snapshot", [&] { client.readSnapshot(); });
    onlyCloudErrors("the file listing", [&] { client.listFiles(); });
    onlyCloudErrors("the versions", [&] { client.versions(CalendarDate::parsing("2026-03-02")); });
    onlyCloudErrors("the devices", [&] { client.devices(); });
    onlyCloudErrors("the account", [&] { client.account(); });
    onlyCloudErrors("the shares", [&] { shares(client); });
  }
}

void checkShareCard(std::string_view bytes) {
  ShareCard card;
  try {
    card = decodeAs<ShareCard>(JSONValue::parse(bytes, maxValues));
  } catch (const DecodingError&) {
    return;
  } catch (const CoreError&) {
    return;
  }
  require(decodeAs<ShareCard>(JSONValue::parse(toJSON(card).canonical())) == card,
          "an accepted share card writes and reads back otherwise");
  require(ShareCard::digest(card) == ShareCard::digest(card), "one card gives two digests");
}

void checkShareCompletions(std::string_view bytes) {
  const CloudClient client("https://backup.test", "token", std::nullopt, std::make_shared<FixedAnswer>(200, bytes));
  ShareNews news;
  try {
    news = shareNews(client, 0);
  } catch (const CloudError&) {
    return;
  }
  for (const ShareCompletion& completion : news.completions) {
    require(decodeAs<ShareCompletion>(JSONValue::parse(toJSON(completion).canonical())) == completion,
            "a completion read writes and reads back otherwise");
  }
  const std::vector<ShareCompletion> accepted = SharePass::acceptable(news.completions, GlobalState{}, "2026-03-02T09:00:00.000Z");
  const GlobalState imported = Sharing::importCompletions(accepted, {});
  require(Merge::merge({imported, imported}) == Merge::merge({imported}), "imported completions do not settle");
}

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"json", &checkJSON},
      {"state_file", &checkStateFile},
      {"state_json", &checkStateJSON},
      {"calendar", &checkCalendar},
      {"book_lines", &checkBookLines},
      {"journal_batch", &checkJournalBatch},
      {"service_answer", &checkServiceAnswer},
      {"share_card", &checkShareCard},
      {"share_completions", &checkShareCompletions},
      {"calendar_files", &checkCalendarFile},
      {"settings_text", &checkSettingsText}, {"signin_link", &checkSigninLink},
      {"notification_store", &checkNotificationStore},
  };
  return all;
}

}  // namespace sorrelby::fuzz
