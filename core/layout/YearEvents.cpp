#include "core/layout/YearEvents.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/engine/EngineConfig.h"
#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(YearEventPlacement::Title title) noexcept {
  using T = YearEventPlacement::Title;
  switch (title) {
    case T::inside: return "inside";
    case T::after: return "after";
    case T::before: return "before";
    case T::hidden: return "hidden";
  }
  return "inside";
}

std::optional<YearEventPlacement::Title> yearEventTitleFromRawText(std::string_view text) {
  using T = YearEventPlacement::Title;
  return detail::caseWithRawText(text, {T::inside, T::after, T::before, T::hidden});
}

JSONValue toJSON(const YearEventItem& item) {
  JSONObject o;
  put(o, "id", item.id);
  put(o, "first", item.first);
  put(o, "last", item.last);
  put(o, "minutes", item.minutes);
  put(o, "ofThing", item.ofThing);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, YearEventItem& out) {
  const JSONObject& o = json.asObject();
  out = YearEventItem{required<std::string>(o, "id"), required<CalendarDate>(o, "first"),
                      required<CalendarDate>(o, "last"), optional<std::int64_t>(o, "minutes"),
                      optional<bool>(o, "ofThing").value_or(false)};
}

JSONValue toJSON(const YearEventSpec::Box& box) {
  JSONObject o;
  put(o, "id", box.id);
  put(o, "left", box.left);
  put(o, "right", box.right);
  put(o, "title", box.title);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, YearEventSpec::Box& out) {
  const JSONObject& o = json.asObject();
  out = YearEventSpec::Box{required<std::string>(o, "id"), required<double>(o, "left"), required<double>(o, "right"),
                           required<double>(o, "title")};
}

JSONValue toJSON(const YearEventSpec& spec) {
  JSONObject o;
  put(o, "limit", spec.limit);
  put(o, "gap", spec.gap);
  put(o, "padding", spec.padding);
  put(o, "boxes", spec.boxes);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, YearEventSpec& out) {
  const JSONObject& o = json.asObject();
  out = YearEventSpec{required<double>(o, "limit"), required<double>(o, "gap"), required<double>(o, "padding"),
                      required<std::vector<YearEventSpec::Box>>(o, "boxes")};
}

JSONValue toJSON(YearEventPlacement::Title title) { return JSONValue(rawText(title)); }
void fromJSON(const JSONValue& json, YearEventPlacement::Title& out) {
  out = detail::decodeRawText(json, &yearEventTitleFromRawText, "year event title");
}

JSONValue toJSON(const YearEventPlacement& placement) {
  JSONObject o;
  put(o, "id", placement.id);
  put(o, "line", placement.line);
  put(o, "title", placement.title);
  put(o, "titleX", placement.titleX);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, YearEventPlacement& out) {
  const JSONObject& o = json.asObject();
  out = YearEventPlacement{required<std::string>(o, "id"), required<std::int64_t>(o, "line"),
                           required<YearEventPlacement::Title>(o, "title"), optional<double>(o, "titleX")};
}

namespace Engine {
namespace {

// The item's last day, the first where the last lies before it.
CalendarDate endOf(const YearEventItem& item) { return item.last < item.first ? item.first : item.last; }

bool isLong(const YearEventItem& item) {
  if (item.minutes) return *item.minutes >= EngineConfig::yearEventMinMinutes;
  // The days it covers less one, exact in unsigned arithmetic since the end is not before the first.
  const auto span =
      static_cast<std::uint64_t>(endOf(item).dayNumber()) - static_cast<std::uint64_t>(item.first.dayNumber());
  return span >= static_cast<std::uint64_t>(EngineConfig::yearEventMinDays - 1);
}

}  // namespace

std::vector<YearEventItem> yearEvents(const std::vector<YearEventItem>& items, CalendarDate from, CalendarDate until) {
  std::vector<YearEventItem> chosen;
  for (const YearEventItem& item : items) {
    if (!item.ofThing && endOf(item) >= from && item.first < until && isLong(item)) chosen.push_back(item);
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const YearEventItem& a, const YearEventItem& b) {
    if (a.first != b.first) return a.first < b.first;
    return endOf(a) > endOf(b);
  });
  return chosen;
}

YearEventLines yearEventLines(const YearEventSpec& spec) {
  using T = YearEventPlacement::Title;
  const double limit = spec.limit;
  const double gap = spec.gap;
  const double padding = spec.padding;
  YearEventLines result;
  result.placements.reserve(spec.boxes.size());
  // The end of the last extent placed on each line.
  std::vector<double> lineEnds;
  for (const YearEventSpec::Box& box : spec.boxes) {
    T title = T::hidden;
    if (padding + padding + box.title <= box.right - box.left) {
      title = T::inside;
    } else if (gap + box.right + box.title <= limit) {
      title = T::after;
    } else if (box.left - gap - box.title >= 0) {
      title = T::before;
    }
    const double start = title == T::before ? box.left - gap - box.title : box.left;
    const double end = title == T::after ? gap + box.right + box.title : box.right;

    // An extent may start exactly a gap after the previous one on its line ends.
    std::size_t line = 0;
    while (line < lineEnds.size() && !(lineEnds[line] + gap <= start)) ++line;
    if (line == lineEnds.size()) {
      lineEnds.push_back(end);
    } else {
      lineEnds[line] = end;
    }

    std::optional<double> titleX;
    if (title == T::after) titleX = box.right + gap;
    if (title == T::before) titleX = start;
    result.placements.push_back({box.id, static_cast<std::int64_t>(line), title, titleX});
  }
  result.lines = static_cast<std::int64_t>(lineEnds.size());
  return result;
}

}  // namespace Engine
}  // namespace sorrelby
