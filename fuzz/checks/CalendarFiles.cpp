// The calendar store's reading of one event file, and one occurrence query on it
// within the store's bounds of work.

#include <algorithm>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "platform/calendars/EventFile.h"

namespace sorrelby::fuzz {

namespace {

void require(bool holds, const std::string& what) {
  if (!holds) throw PropertyBroken(what);
}

}  // namespace

void checkCalendarFile(std::string_view bytes) {
  EventFile::holdsTasksOnly(bytes);
  std::string reason;
  const auto file = EventFile::parse(bytes, &reason);
  if (!file) {
    require(!reason.empty(), "a file refused without a reason");
    return;
  }
  const EventFile::Context context{"Europe/Paris", Instant::fromSeconds(1'767'603'600)};  // 2026-01-05 09:00 UTC
  EventFile::Limits limits;
  limits.maxOccurrences = 500;
  limits.maxSteps = 20000;
  const Instant from = Instant::fromSeconds(1'767'225'600);  // 2026-01-01
  const Instant to = Instant::fromSeconds(1'798'761'600);    // 2027-01-01
  bool complete = false;
  const auto found = file->occurrences(from, to, context, limits, &complete);
  require(found.size() <= limits.maxOccurrences, "more occurrences than the bound");
  for (std::size_t i = 0; i < found.size(); ++i) {
    const auto& o = found[i];
    require(!(o.end < o.start), "an occurrence that ends before it starts");
    require(o.start < to && (from < o.end || o.start == o.end), "an occurrence outside the window");
    require(i == 0 || !(o.start < found[i - 1].start), "occurrences out of order");
    file->event(o, "vdir:home/x.ics", "vdir:home", from, context);
  }
  file->first(context, limits);
  // What the store may write back reads back.
  if (file->intact()) {
    std::string again;
    require(EventFile::parse(file->text(), &again) != nullptr, "an intact file writes what does not read: " + again);
  }
}

}  // namespace sorrelby::fuzz
