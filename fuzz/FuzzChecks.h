#pragma once
// The properties that the fuzz targets check, one function per reader of
// outside bytes. Each reads the bytes as that reader's input and throws
// PropertyBroken when something holds that must not: an error other than the
// reader's documented ones, a value that does not round-trip, two readers or
// two merges that disagree. The libFuzzer programs call them (an escaping
// exception is a crash there), and an ordinary test replays every input of
// fuzz/regressions/TARGET/ through them in every build.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby::fuzz {

class PropertyBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The JSON reader: what the quick reader takes, the reader of any text takes too
// (the quick one leaves some texts to it: numbers beyond its range, limits), and
// both build identical trees, with the same canonical text and hash; parse accepts
// what the reader of any text accepts; the whole text is read (a byte after an
// accepted document makes it unreadable); an accepted text's canonical text reads
// back equal and writes itself again.
void checkJSON(std::string_view bytes);
// The state file reader: only its documented errors escape, and an accepted file
// re-encodes and reads back equal. The bytes are read as a state file, and
// compressed as the text of one.
void checkStateFile(std::string_view bytes);
// The synced state from JSON: a state object, or an array of two or three. Each
// state's JSON text and book lines read back to it, its merge is settled; two
// states merge alike in either order, pairwise on a merged base as in full, and
// copies of one occurrence write (equal stamps) alike in every grouping.
void checkStateJSON(std::string_view bytes);
// The calendar readers (day, month and day, span, wall-clock moment): only
// CoreError escapes, and an accepted text's description and JSON read back equal.
void checkCalendar(std::string_view bytes);
// Book lines: "key<TAB>text" lines. Every line stands in the state or is
// reported, the state's own lines read back to it, and its state file too.
void checkBookLines(std::string_view bytes);

// Journal batches: only bad_alloc escapes the reader; an accepted batch holds no
// row beyond the bounds and none it names as refused, and its state packs and
// reads back equal. The bytes are read as a batch, and compressed as the text of one.
void checkJournalBatch(std::string_view bytes);
// Service answers: the bytes as the body of every reading endpoint's answer,
// accepted and refused; only CloudError escapes.
void checkServiceAnswer(std::string_view bytes);
// Share cards: JSON read as a card; only DecodingError and CoreError escape, an
// accepted card writes and reads back equal and gives one digest.
void checkShareCard(std::string_view bytes);
// Share completions: the bytes as the body of the news answer; only CloudError
// escapes, every completion read writes and reads back equal, and what may be
// imported imports without an error.
void checkShareCompletions(std::string_view bytes);
// One calendar file as the calendar store reads it, and one year's occurrence query
// on it within the store's bounds: only a refusal with a reason, occurrences within
// the bound, the window and in order, and a file the store may rewrite reads back.
void checkCalendarFile(std::string_view bytes);
// The settings file's stored texts (PlatformChecks.cpp): an accepted text's value
// stores again and reads back equal; a launch argument of any bytes is stored as
// itself or refused.
void checkSettingsText(std::string_view bytes);
// Sign-in links: a valid reading's code is canonical, and its display form and its
// own link read back to it.
void checkSigninLink(std::string_view bytes);
// The pending notifications file: an unreadable one is set aside and gives nothing;
// a readable one's requests are written back and read again equal.
void checkNotificationStore(std::string_view bytes);

struct Target {
  const char* name;  // the folder of its inputs in fuzz/regressions/
  void (*check)(std::string_view);
};
const std::vector<Target>& targets();

}  // namespace sorrelby::fuzz
