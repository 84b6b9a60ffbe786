#include "Sorrelby/widgets/AgendaBands.h"

#include <span>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/theme/CategoryStyles.h"

namespace sorrelby::AgendaBands {
namespace {

BandStyle::Style shownStyle(AgendaBand::Style style) {
  switch (style) {
    case AgendaBand::Style::call:
      return BandStyle::Call;
    case AgendaBand::Style::act:
      return BandStyle::Act;
    case AgendaBand::Style::late:
      return BandStyle::Late;
  }
  return BandStyle::Act;
}

}  // namespace

std::vector<Engine::BandThing> bandThings(AppModel& model, CalendarDate last) {
  const AppModel::Listing& listing = model.listing();
  std::vector<Engine::BandThing> things;
  things.reserve(listing.entries.size());
  for (const AppModel::Entry& entry : listing.entries) {
    things.push_back(Engine::BandThing{entry.tracker.id, entry.tracker.rule, entry.cycle, {}});
    if (Engine::drawsTimesToCome(entry.tracker.rule)) {
      const std::span<const ProjectedWindow> windows = model.projectedDays(entry.tracker, entry.cycle, last);
      things.back().timesToCome.assign(windows.begin(), windows.end());
    }
  }
  return things;
}

WeekGrid::Band drawnBand(AppModel& model, const AgendaBand& band) {
  const AppModel::Listing& listing = model.listing();
  const CategoryStyles& styles = CategoryStyles::shared();
  WeekGrid::Band drawnBand;
  drawnBand.band = band;
  if (const AppModel::Entry* found = listing.entryOf(band.trackerId)) {
    const Tracker& tracker = found->tracker;
    drawnBand.title = tracker.title;
    drawnBand.category = tracker.category;
    drawnBand.colorKey = styles.style(tracker.category).colorKey;
    drawnBand.once = tracker.rule.happensOnce();
  } else {
    drawnBand.colorKey = styles.style("").colorKey;
  }
  return drawnBand;
}

std::vector<WeekGrid::Band> drawn(AppModel& model, const std::vector<AgendaBand>& bands) {
  std::vector<WeekGrid::Band> result;
  result.reserve(bands.size());
  for (const AgendaBand& band : bands) result.push_back(drawnBand(model, band));
  return result;
}

std::vector<WeekGrid::Band> bandsForSpan(AppModel& model, std::optional<CalendarDate> first,
                                         std::optional<CalendarDate> last, std::optional<CalendarDate> origin) {
  if (!first || !last || !origin || *last < *first) return {};
  return bandsForSpan(model, bandThings(model, *last), *first, *last, *origin);
}

std::vector<WeekGrid::Band> bandsForSpan(AppModel& model, const std::vector<Engine::BandThing>& things,
                                         CalendarDate first, CalendarDate last, CalendarDate origin) {
  if (last < first) return {};
  const AppModel::Listing& listing = model.listing();
  return drawn(model, Engine::agendaBands(things, listing.lists.bands, model.today(), first, last, origin));
}

std::vector<AgendaBand> floatingBands(AppModel& model, CalendarDate first, CalendarDate last) {
  if (last < first) return {};
  // The things read in place: the listing keeps their rules and cycles, the model's
  // projections their coming windows, while the bands are made.
  const AppModel::Listing& listing = model.listing();
  std::vector<Engine::BandThingRef> things;
  things.reserve(listing.entries.size());
  for (const AppModel::Entry& entry : listing.entries) {
    Engine::BandThingRef& thing = things.emplace_back(
        Engine::BandThingRef{entry.tracker.id, &entry.tracker.rule, &entry.cycle, {}});
    if (Engine::drawsTimesToCome(entry.tracker.rule)) {
      thing.timesToCome = model.projectedDays(entry.tracker, entry.cycle, last);
    }
  }
  return Engine::floatingBands(std::span<const Engine::BandThingRef>(things), listing.lists.bands, model.today(),
                               first, last, first);
}

AgendaBandRow row(const WeekGrid::Band& band) {
  return AgendaBandRow{
      .key = QString::fromStdString("band/" + band.id()),
      .id = QString::fromStdString(band.id()),
      .trackerId = QString::fromStdString(band.band.trackerId),
      .title = QString::fromStdString(band.title),
      .category = QString::fromStdString(band.category),
      .colorKey = QString::fromStdString(band.colorKey),
      .style = shownStyle(band.band.style),
      .first = static_cast<int>(band.band.first),
      .last = static_cast<int>(band.band.last),
      .row = static_cast<int>(band.band.row),
      .isSoon = band.band.isSoon,
      .isProjected = band.band.isProjected(),
      .isBookmarked = band.band.isBookmarked,
      .continuesBefore = band.band.continuesBefore,
      .continuesAfter = band.band.continuesAfter,
      .once = band.once,
  };
}

QVariantList rows(const std::vector<WeekGrid::Band>& bands) {
  QVariantList list;
  list.reserve(static_cast<qsizetype>(bands.size()));
  for (const WeekGrid::Band& band : bands) list.push_back(QVariant::fromValue(row(band)));
  return list;
}

}  // namespace sorrelby::AgendaBands
