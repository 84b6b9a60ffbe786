#pragma once
// The bands of the model's listing over a span of days, as the week agenda lays them
// out and the month grid borrows them: the listing's things with their coming windows,
// the core's band computation with today and an origin day, converted to drawn bands
// that carry their thing's title, category, colour and once flag.

#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Sorrelby/model/WeekGrid.h"
#include "core/layout/AgendaBand.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class AppModel;

// A drawn band's style as the views compare it: AgendaBand::Style.
namespace BandStyle {
Q_NAMESPACE
enum Style { Call, Act, Late };
Q_ENUM_NS(Style)
}  // namespace BandStyle

// A drawn band as the views read it.
struct AgendaBandRow {
  Q_GADGET
  // "band/" + id, and the band's own id.
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString id MEMBER id)
  // Its thing, with what the views draw of it.
  Q_PROPERTY(QString trackerId MEMBER trackerId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString category MEMBER category)
  Q_PROPERTY(QString colorKey MEMBER colorKey)
  Q_PROPERTY(sorrelby::BandStyle::Style style MEMBER style)
  // Its first and last day (counted from the span's first) and its row.
  Q_PROPERTY(int first MEMBER first)
  Q_PROPERTY(int last MEMBER last)
  Q_PROPERTY(int row MEMBER row)
  Q_PROPERTY(bool isSoon MEMBER isSoon)
  Q_PROPERTY(bool isProjected MEMBER isProjected)
  Q_PROPERTY(bool isBookmarked MEMBER isBookmarked)
  Q_PROPERTY(bool continuesBefore MEMBER continuesBefore)
  Q_PROPERTY(bool continuesAfter MEMBER continuesAfter)
  Q_PROPERTY(bool once MEMBER once)

 public:
  QString key;
  QString id;
  QString trackerId;
  QString title;
  QString category;
  QString colorKey;
  BandStyle::Style style = BandStyle::Act;
  int first = 0;
  int last = 0;
  int row = 0;
  bool isSoon = false;
  bool isProjected = false;
  bool isBookmarked = false;
  bool continuesBefore = false;
  bool continuesAfter = false;
  bool once = false;

  bool operator==(const AgendaBandRow&) const = default;
};

namespace AgendaBands {

// One band thing per listed thing, in listing order, its coming windows up to `last`.
std::vector<Engine::BandThing> bandThings(AppModel& model, CalendarDate last);

// The source bands with what the views draw of their things (title, category, its
// palette key, once) from the model's listing.
std::vector<WeekGrid::Band> drawn(AppModel& model, const std::vector<AgendaBand>& bands);

// AgendaView.bandsForSpan: the stacked bands of the listing from `first` to `last`
// (days counted from `first`), late bands standing no earlier than `origin`; none when
// a day is missing or the span is empty.
std::vector<WeekGrid::Band> bandsForSpan(AppModel& model, std::optional<CalendarDate> first,
                                         std::optional<CalendarDate> last, std::optional<CalendarDate> origin);
// The same from band things made once (bandThings) up to `last` or later, for the
// spans one after the other of a grid: a coming window past a span draws nothing in it.
std::vector<WeekGrid::Band> bandsForSpan(AppModel& model, const std::vector<Engine::BandThing>& things,
                                         CalendarDate first, CalendarDate last, CalendarDate origin);

// The floating lane's bands, unstacked: from `first` to `last`, late bands no earlier
// than `first`. Left as the core gives them: a lane shows few of thousands, so only
// those it shows are drawn (drawnBand).
std::vector<AgendaBand> floatingBands(AppModel& model, CalendarDate first, CalendarDate last);

// One source band with what the views draw of its thing.
WeekGrid::Band drawnBand(AppModel& model, const AgendaBand& band);

// A drawn band as the views read it.
AgendaBandRow row(const WeekGrid::Band& band);
// Each as a QVariant holding its row, for a list QML reads.
QVariantList rows(const std::vector<WeekGrid::Band>& bands);

}  // namespace AgendaBands
}  // namespace sorrelby
