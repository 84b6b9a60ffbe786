#pragma once
// The texts of the item widgets, decided apart from the views: a thing's title with
// its inline once mark, the for-whom chip of an entry's title, and the late chip.

#include <QSizeF>
#include <QString>

#include <optional>
#include <string>

#include "core/values/CalendarDate.h"

namespace sorrelby {

// What a thing's title shows.
struct ThingTitleText {
  // Plain text (the title as it stands), or styled text (Qt's StyledText) when the
  // once mark follows it.
  QString text;
  bool styled = false;
  // "rhythm.once" with the mark; empty without.
  QString tooltip;
  // What accessibility reads: the title, and "rhythm.once" with the mark.
  QString accessibleName;

  friend bool operator==(const ThingTitleText&, const ThingTitleText&) = default;
};

// The inline once mark: the picture's address and its size in points, or, when the
// mark could not be painted, its text in the category colour instead.
struct InlineOnceMark {
  QString source;
  QSizeF size;
  QString fallbackColor;
};

// The title alone for a thing with a rhythm; for a thing that happens once (`mark`
// given), the title escaped, one space, then the mark: a picture aligned on the
// middle of the line, or the bold "rhythm.onceShort" in the category colour.
ThingTitleText thingTitleText(const std::string& title, const std::optional<InlineOnceMark>& mark);

// The chip beside an entry's title: the recipient's name as given, else "add.forMe"
// when the entry names the user, else none.
std::optional<std::string> entryChipText(const std::optional<std::string>& recipientName, bool namesUser);

// "status.overdue" with the short day-month phrase of `since`, one period kept where
// the phrase's own meets the text's.
std::string lateChipText(CalendarDate since);

}  // namespace sorrelby
