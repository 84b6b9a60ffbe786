#pragma once
// The value types nested in AppModel: what the model's fields hold besides the
// synced state. AppModel derives from AppModelTypes, so each is named as nested in
// the model (AppModel::Screen, AppModel::Toast). Plain values: none of them does
// anything; the operations that make and read them live with the model.
//
// Text-backed enumerations read and write their raw texts exactly (letter case
// included): rawText(value) and <type>FromRawText(text), declared below the struct.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <QUuid>

#include "core/calendar/AgendaEvent.h"
#include "core/calendar/BookingFollow.h"
#include "core/calendar/DisplayColor.h"
#include "core/engine/Action.h"
#include "core/engine/Cycle.h"
#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/layout/BookingEvents.h"
#include "core/layout/Lists.h"
#include "core/layout/ProjectedWindow.h"
#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"
#include "core/values/LocalDateTime.h"
#include "core/values/WallTime.h"
#include "platform/Cancellable.h"

namespace sorrelby {

struct AppModelTypes {
  // ---- Enumerations of the interface state ----

  // The main screen of the window. Raw texts: the case names.
  enum class Screen { agenda, todo, contacts, news };
  // The span of days the agenda shows. Raw texts: the case names.
  enum class AgendaMode { day, week, month, year };
  // The tabs of the settings window. Raw texts: the case names.
  enum class SettingsTab { general, agenda, calendars, profile, reminders, backup, about };
  // The tabs of the pile panel. Raw texts: the case names.
  enum class PanelView { done, toPlace, planned, estimated };
  // The question forms of a thing. Raw texts: the case names, but "booking" for `book`.
  enum class ThingQuestion { book, chooseDay, alreadyDone, presumedDone, share };

  // Every case, in order.
  static constexpr std::array<Screen, 4> allScreens = {Screen::agenda, Screen::todo, Screen::contacts, Screen::news};
  static constexpr std::array<AgendaMode, 4> allAgendaModes = {AgendaMode::day, AgendaMode::week, AgendaMode::month,
                                                                AgendaMode::year};
  static constexpr std::array<SettingsTab, 7> allSettingsTabs = {
      SettingsTab::general,   SettingsTab::agenda, SettingsTab::calendars, SettingsTab::profile,
      SettingsTab::reminders, SettingsTab::backup, SettingsTab::about};
  static constexpr std::array<PanelView, 4> allPanelViews = {PanelView::done, PanelView::toPlace, PanelView::planned,
                                                              PanelView::estimated};
  static constexpr std::array<ThingQuestion, 5> allThingQuestions = {
      ThingQuestion::book, ThingQuestion::chooseDay, ThingQuestion::alreadyDone, ThingQuestion::presumedDone,
      ThingQuestion::share};

  // The agenda that receives the program's own events. Kept in "agenda.main": the
  // calendar id, "sorrelby", or no value for the system's default calendar.
  class MainAgendaChoice {
   public:
    enum class Kind { calendar, systemDefault, sorrelby };

    MainAgendaChoice() = default;  // systemDefault
    static MainAgendaChoice calendar(std::string calendarId) { return {Kind::calendar, std::move(calendarId)}; }
    static MainAgendaChoice systemDefault() { return {}; }
    static MainAgendaChoice sorrelby() { return {Kind::sorrelby, {}}; }

    Kind kind() const noexcept { return kind_; }
    // The calendar's id for `calendar`; empty otherwise.
    const std::string& calendarId() const noexcept { return calendarId_; }

    friend bool operator==(const MainAgendaChoice&, const MainAgendaChoice&) = default;

   private:
    MainAgendaChoice(Kind kind, std::string calendarId) : kind_(kind), calendarId_(std::move(calendarId)) {}
    Kind kind_ = Kind::systemDefault;
    std::string calendarId_;
  };

  // ---- Records of the interface state ----

  // The notice shown after the main agenda changed and booked appointments moved with it.
  struct AgendaChangeNotice {
    BookingEvents::AgendaChange change = BookingEvents::AgendaChange::toSystem;
    // The calendar named in the notice (its title, or empty).
    std::string calendar;
    friend bool operator==(const AgendaChangeNotice&, const AgendaChangeNotice&) = default;
  };

  // The message at the bottom of the window, identified by its id.
  struct Toast {
    enum class Button { undo, redo, none };
    // New for every toast shown.
    QUuid id;
    std::string message;
    // The message with hidden names replaced, shown while names are masked.
    std::optional<std::string> masked;
    Button button = Button::none;
    friend bool operator==(const Toast&, const Toast&) = default;
  };

  // The last change the pile highlights: a fresh id each time, so that following
  // the same thing twice still tells the views.
  struct FollowedChange {
    std::string trackerId;
    QUuid id;
    friend bool operator==(const FollowedChange&, const FollowedChange&) = default;
  };

  // The selected agenda item.
  struct Selection {
    struct Booking {
      std::string trackerId;
      friend bool operator==(const Booking&, const Booking&) = default;
    };
    struct Event {
      AgendaEvent event;
      friend bool operator==(const Event&, const Event&) = default;
    };
    struct Band {
      std::string trackerId;
      friend bool operator==(const Band&, const Band&) = default;
    };
    struct Done {
      // The done item's occurrence id.
      std::string occurrenceId;
      friend bool operator==(const Done&, const Done&) = default;
    };
    std::variant<Booking, Event, Band, Done> value;

    static Selection booking(std::string trackerId) { return {Booking{std::move(trackerId)}}; }
    static Selection event(AgendaEvent event) { return {Event{std::move(event)}}; }
    static Selection band(std::string trackerId) { return {Band{std::move(trackerId)}}; }
    static Selection done(std::string occurrenceId) { return {Done{std::move(occurrenceId)}}; }

    friend bool operator==(const Selection&, const Selection&) = default;
  };

  // The open calendar event editor.
  struct EventSheet {
    struct Edit {
      AgendaEvent event;
      friend bool operator==(const Edit&, const Edit&) = default;
    };
    // A new event ("new").
    struct New {
      CalendarDate day;
      WallTime time;
      // The length in minutes.
      std::int64_t minutes = 0;
      friend bool operator==(const New&, const New&) = default;
    };
    std::variant<Edit, New> value;

    static EventSheet edit(AgendaEvent event) { return {Edit{std::move(event)}}; }
    static EventSheet newEvent(CalendarDate day, WallTime time, std::int64_t minutes) {
      return {New{day, time, minutes}};
    }
    // "edit-" + the event's id, or "new-" + the day, "-", the minute of the day and
    // "-", the length.
    std::string id() const;

    friend bool operator==(const EventSheet&, const EventSheet&) = default;
  };

  // A grid move of a repeating calendar event waiting for the user's choice of span.
  struct PendingEventMove {
    AgendaEvent event;
    Instant start;
    Instant end;
    friend bool operator==(const PendingEventMove&, const PendingEventMove&) = default;
  };

  // ---- Links between things and calendar events ----

  // The system calendar event that holds a booked occurrence's appointment, kept by
  // occurrence id in "agenda.bookingLinks".
  struct BookingLink {
    // Present while the booking is taken back because its event disappeared.
    struct Deleted {
      std::optional<std::string> uid;
      // The appointment day of the booking taken back; watched up to and including it.
      CalendarDate until;
      friend bool operator==(const Deleted&, const Deleted&) = default;
    };
    std::string eventId;
    std::optional<std::string> calendarId;
    std::optional<BookingFollow::Agreement> last;
    std::optional<Deleted> deleted;
    friend bool operator==(const BookingLink&, const BookingLink&) = default;
  };

  // ---- Undo ----

  // One calendar-side record of an undo step.
  struct AgendaUndo {
    struct MovedFrom {
      CalendarDate day;
      std::optional<WallTime> time;
      friend bool operator==(const MovedFrom&, const MovedFrom&) = default;
    };
    std::string occurrenceId;
    // The title an event written again takes (the thing's title).
    std::string title;
    CalendarDate day;
    // None for a whole-day appointment.
    std::optional<WallTime> time;
    std::optional<std::string> place;
    // None lets the destination calendar decide.
    std::optional<std::string> calendarId;
    // Without movedFrom: replaying writes the event (true) or removes it (false).
    bool writesOnUndo = false;
    // Present when the change moved the event: replaying moves it back there.
    std::optional<MovedFrom> movedFrom;
    friend bool operator==(const AgendaUndo&, const AgendaUndo&) = default;
  };

  // ---- Listing and derived agenda data ----

  // One listed thing: the tracker and its current cycle. Identified by tracker.id.
  struct Entry {
    Tracker tracker;
    Cycle cycle;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // An open occurrence with an appointment of an active tracker.
  struct OpenBooking {
    std::string trackerId;
    Occurrence occurrence;
    // The stamp of the occurrence record.
    std::string updatedAt;
    friend bool operator==(const OpenBooking&, const OpenBooking&) = default;
  };

  // A thing placed on a day of the agenda; identified by "appointment-" + tracker id.
  struct Slot {
    Entry entry;
    CalendarDate day;
    // The appointment's time, or the default start without one.
    WallTime start;
    bool isWholeDay = false;
    std::string id() const { return "appointment-" + entry.tracker.id; }
    friend bool operator==(const Slot&, const Slot&) = default;
  };

  // A done appointment shown on a day; identified by "done-" + occurrence id.
  struct DoneSlot {
    std::string trackerId;
    std::string occurrenceId;
    std::string title;
    std::string category;
    // The thing does not recur.
    bool once = false;
    CalendarDate day;
    std::optional<WallTime> start;
    std::string id() const { return "done-" + occurrenceId; }
    friend bool operator==(const DoneSlot&, const DoneSlot&) = default;
  };

  // A row of the pile's done list, identified by id.
  struct DoneItem {
    std::string id;
    Entry entry;
    CalendarDate day;
    bool isPresumed = false;
    friend bool operator==(const DoneItem&, const DoneItem&) = default;
  };

  // What the agenda draws of the things, for one state revision, links revision and today.
  struct Derived {
    std::int64_t revision = 0;
    std::int64_t linksRevision = 0;
    CalendarDate today;
    // passingRevision when built: a passed appointment changes the listing's display.
    std::int64_t passingRevision = 0;
    std::vector<OpenBooking> openBookings;
    std::map<std::string, OpenBooking> bookingByTracker;
    std::map<std::string, OpenBooking> bookingByEventId;
    std::map<std::string, OpenBooking> bookingByUid;
    std::set<std::string> hiddenIds;
    std::set<std::string> hiddenUids;
    std::map<CalendarDate, std::vector<Slot>> slotsByDay;
    std::map<CalendarDate, std::vector<DoneSlot>> doneByDay;
    std::map<std::string, DoneSlot> doneById;
    std::set<std::string> linkedIds;
    std::set<std::string> linkedUids;
  };

  // What the views list of the things.
  struct Listing {
    // In the order of the engine's thing order.
    std::vector<Entry> entries;
    // The listed things by id: positions in `entries`, in id order (of an id listed
    // twice, the first in list order).
    std::vector<std::size_t> byId;
    Lists lists;
    BookingEvents::Display display;
    // By tracker id, the cycle that follows a booked appointment.
    std::map<std::string, Cycle> nextTimes;
    // The trackers left out because their cycle failed, with the error's code, in id order.
    std::vector<std::pair<std::string, std::string>> failures;

    // The entry of the listed thing `trackerId`, or null: it lives as long as this listing.
    const Entry* entryOf(std::string_view trackerId) const {
      const auto found = std::ranges::lower_bound(byId, trackerId, {}, [this](std::size_t at) -> std::string_view {
        return entries[at].tracker.id;
      });
      return found != byId.end() && entries[*found].tracker.id == trackerId ? &entries[*found] : nullptr;
    }
    bool holds(std::string_view trackerId) const { return entryOf(trackerId) != nullptr; }
  };

  // One group of the pile's estimated tab, identified by id.
  struct EstimatedGroup {
    // "soon", "quarter" or "later".
    std::string id;
    std::string title;
    // Where the listing holds them.
    std::vector<const Entry*> entries;
    friend bool operator==(const EstimatedGroup&, const EstimatedGroup&) = default;
  };

  // ---- Agenda items ----

  // A long event of the year view, identified by event.id.
  struct YearEvent {
    CalendarDate first;
    CalendarDate last;
    AgendaEvent event;
    friend bool operator==(const YearEvent&, const YearEvent&) = default;
  };

  // An event drawn on the day and week grids, identified by id.
  struct GridEvent {
    // The piece's id, or "demo-" + day + "-" + title for a demonstration event.
    std::string id;
    std::string title;
    WallTime start;
    WallTime end;
    // None for demonstration events.
    std::optional<DisplayColor> color;
    std::optional<AgendaEvent> source;
    friend bool operator==(const GridEvent&, const GridEvent&) = default;
  };

  // ---- Drops waiting for confirmation ----

  struct PendingMove {
    std::string trackerId;
    std::string title;
    CalendarDate fromDay;
    // None for a whole-day place.
    std::optional<WallTime> fromTime;
    CalendarDate day;
    std::optional<WallTime> time;
    // The engine action that carries the move out.
    Action action;
    friend bool operator==(const PendingMove&, const PendingMove&) = default;
  };

  struct PendingCompletion {
    std::string trackerId;
    std::string title;
    CalendarDate day;
    std::optional<WallTime> time;
    friend bool operator==(const PendingCompletion&, const PendingCompletion&) = default;
  };

  struct PendingPlace {
    std::string trackerId;
    std::string title;
    // The drop plans a task rather than booking an appointment.
    bool isTask = false;
    CalendarDate day;
    std::optional<WallTime> time;
    // The drop question.
    std::optional<std::string> then;
    friend bool operator==(const PendingPlace&, const PendingPlace&) = default;
  };

  struct PendingReplan {
    DoneSlot done;
    bool isTask = false;
    CalendarDate day;
    std::optional<WallTime> time;
    friend bool operator==(const PendingReplan&, const PendingReplan&) = default;
  };

  // ---- Caches and watches ----

  // The calendar events of the shown days, by day.
  using VisibleEvents = std::map<CalendarDate, std::vector<AgendaEvent>>;

  // Projected windows of things for one state revision and one today, by tracker id:
  // those up to the furthest last day asked, of which an ask for an earlier last day
  // takes the first. Starts where no real revision and today match.
  //
  // A new revision or day starts a new generation rather than a new map: an entry of
  // an earlier generation is projected again in place, so the asks that follow each
  // edit (every listed thing, at each layout) find their entries and allocate nothing
  // but their windows. Entries of things no longer asked for are dropped once the map
  // outgrows the things of the state.
  struct ProjectionCache {
    struct Windows {
      std::int64_t generation = -1;
      std::optional<CalendarDate> until;
      std::vector<ProjectedWindow> list;
      // The projection up to `until` failed: an earlier last day is projected again.
      bool failed = false;
    };
    std::int64_t revision = -1;
    CalendarDate today = CalendarDate::earliest;  // 1900-01-01
    std::int64_t generation = 0;
    std::unordered_map<std::string, Windows> windows;
  };

  // The listing and the key it was built for.
  struct ListingCache {
    std::int64_t revision = 0;
    CalendarDate today;
    std::int64_t passing = 0;
    Listing listing;
    // How many times the model made its listing, this one included.
    std::int64_t builds = 0;
    // The entries of the listing's own lists already looked up, by the list's place
    // in `listing.lists`: the pile's rows, its highlight and its tabs' count all read
    // the same list, and QML reads the tabs again for each element it takes. They go
    // with this listing.
    std::vector<std::pair<const IdList*, std::vector<const Entry*>>> listed;
  };

  // The watch that wakes when the next planned moment passes.
  struct PassingWatch {
    LocalDateTime at;
    Cancellable task;
  };
};

std::string_view rawText(AppModelTypes::Screen screen) noexcept;
std::optional<AppModelTypes::Screen> screenFromRawText(std::string_view text);
std::string_view rawText(AppModelTypes::AgendaMode mode) noexcept;
std::optional<AppModelTypes::AgendaMode> agendaModeFromRawText(std::string_view text);
std::string_view rawText(AppModelTypes::SettingsTab tab) noexcept;
std::optional<AppModelTypes::SettingsTab> settingsTabFromRawText(std::string_view text);
std::string_view rawText(AppModelTypes::PanelView view) noexcept;
std::optional<AppModelTypes::PanelView> panelViewFromRawText(std::string_view text);
std::string_view rawText(AppModelTypes::ThingQuestion question) noexcept;
std::optional<AppModelTypes::ThingQuestion> thingQuestionFromRawText(std::string_view text);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::AppModelTypes::MainAgendaChoice> {
  std::size_t operator()(const sorrelby::AppModelTypes::MainAgendaChoice& choice) const noexcept;
};
