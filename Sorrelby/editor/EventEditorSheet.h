#pragma once
// The event sheet's state and decisions, one object per showing of the sheet: the
// draft of the event being looked at, created or changed, the span of a repeating
// event, and everything the sheet's drawing asks (its title key, which rows and
// buttons show, whether it can save, the calendar's name). The views draw it and hand
// the user's input over; it never touches a calendar itself: saving and deleting go
// through the app model, which decides where the event lives.
//
// Lifecycle: made from the model's event sheet; appear() when it comes on screen (a
// new event gets its default calendar), disappear() when it goes, by any path (the
// model's error message is cleared). Closing (save or delete that worked, cancel,
// opening the linked thing) clears the model's event sheet when it is still this
// sheet's, and emits closed().
//
// Main thread only.

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Sorrelby/model/AppModel.h"
#include "core/calendar/EventDraft.h"

namespace sorrelby {

class CategoryStyles;
class Clock;

class EventEditorSheet final : public QObject {
  Q_OBJECT
  // The draft's fields: title, whole-day flag, start and end as a day text
  // ("2025-03-05") and a wall time ("09:00"), location.
  Q_PROPERTY(QString title READ titleText WRITE setTitleText NOTIFY draftChanged)
  Q_PROPERTY(bool isAllDay READ isAllDay WRITE setAllDay NOTIFY draftChanged)
  Q_PROPERTY(QString startDay READ startDayText WRITE setStartDayText NOTIFY draftChanged)
  Q_PROPERTY(QString startTime READ startTimeText WRITE setStartTimeText NOTIFY draftChanged)
  Q_PROPERTY(QString endDay READ endDayText WRITE setEndDayText NOTIFY draftChanged)
  Q_PROPERTY(QString endTime READ endTimeText WRITE setEndTimeText NOTIFY draftChanged)
  Q_PROPERTY(QString location READ locationText WRITE setLocationText NOTIFY draftChanged)
  // What a change of a repeating event reaches.
  Q_PROPERTY(EventSpan span READ eventSpan WRITE setEventSpan NOTIFY spanChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)
  Q_PROPERTY(bool isNew READ isNew CONSTANT)
  Q_PROPERTY(bool isEditable READ isEditable CONSTANT)
  // "event.newTitle", "event.editTitle" or "event.viewTitle".
  Q_PROPERTY(QString headerKey READ headerKeyText CONSTANT)
  // The edited event's calendar colour ("#rrggbb", with alpha when not opaque); empty
  // for a new event.
  Q_PROPERTY(QString calendarColor READ calendarColorText CONSTANT)
  Q_PROPERTY(QString calendarName READ calendarNameText NOTIFY calendarNameChanged)
  Q_PROPERTY(bool showsDelete READ showsDelete CONSTANT)
  Q_PROPERTY(bool showsSave READ isEditable CONSTANT)
  Q_PROPERTY(bool showsSpan READ showsSpan CONSTANT)
  Q_PROPERTY(bool showsBooking READ showsBooking CONSTANT)
  // "event.cancel" or "action.close".
  Q_PROPERTY(QString cancelKey READ cancelKeyText CONSTANT)
  // Why the event cannot be changed here; empty when it can.
  Q_PROPERTY(QString readOnlyNote READ readOnlyNoteText CONSTANT)
  // The linked thing: its title, its category's symbol and name.
  Q_PROPERTY(QString bookingTitle READ bookingTitleText CONSTANT)
  Q_PROPERTY(QString bookingSymbol READ bookingSymbolText CONSTANT)
  Q_PROPERTY(QString bookingCategory READ bookingCategoryText CONSTANT)
  // The model's error message; empty when there is none.
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)

 public:
  // This event alone, or this one and those after it.
  enum EventSpan { ThisEvent, FutureEvents };
  Q_ENUM(EventSpan)

  // The linked thing is selected this long after the sheet closed.
  static constexpr double linkedThingDelay = 0.35;

  // A sheet whose model is gone does nothing.
  // `calendars` names the calendars and `clock` times the linked thing's selection;
  // both outlive the sheet. `styles` names the linked thing's category
  // (CategoryStyles::shared() when null).
  EventEditorSheet(AppModel& model, const CalendarService& calendars, Clock& clock, AppModel::EventSheet sheet,
                   const CategoryStyles* styles = nullptr, QObject* parent = nullptr);
  // A sheet still on screen leaves it (disappear()).
  ~EventEditorSheet() override;

  // The draft the sheet starts from.
  static EventDraft makeDraft(const AppModel::EventSheet& sheet);

  const AppModel::EventSheet& sheet() const noexcept { return sheet_; }
  const EventDraft& draft() const noexcept { return draft_; }
  CalendarService::Span span() const noexcept { return span_; }
  void setSpan(CalendarService::Span span);
  // The edited event; none for a new one.
  const AgendaEvent* edited() const noexcept;
  bool isNew() const noexcept { return edited() == nullptr; }
  bool isEditable() const noexcept { return isEditable_; }
  std::string headerKey() const;
  std::string calendarName() const;
  bool showsDelete() const noexcept { return !isNew() && isEditable_; }
  bool showsSpan() const noexcept { return !isNew() && edited()->isRecurring; }
  bool showsBooking() const noexcept { return linked_.has_value(); }
  std::string cancelKey() const { return isEditable_ ? "event.cancel" : "action.close"; }
  // Not empty once spaces and tabs are trimmed from its ends.
  bool canSave() const;
  const std::optional<Tracker>& linkedThing() const noexcept { return linked_; }

  // Edits of the draft; a new start moves the end with it, keeping the length.
  void setTitle(std::string title);
  void setAllDay(bool allDay);
  void setStart(Instant start);
  // An end before the start is the start.
  void setEnd(Instant end);
  void setLocation(std::string location);

  // ---- Actions ----

  // When the sheet comes on screen: a new event gets the calendar that receives agenda
  // events, else the own agenda.
  Q_INVOKABLE void appear();
  // When the sheet leaves the screen, by any path: the model's error is cleared.
  Q_INVOKABLE void disappear();
  // True, and the sheet closes, when the model saved; false leaves it open with the
  // model's error.
  Q_INVOKABLE bool save();
  // The same for deleting the edited event.
  Q_INVOKABLE bool deleteEvent();
  // Cancel or close: closes without asking.
  Q_INVOKABLE void cancel();
  // Closes the sheet, then selects the linked thing after linkedThingDelay.
  Q_INVOKABLE void openLinkedThing();

  // ---- Raw texts for the Q_PROPERTYs ----

  QString titleText() const { return QString::fromStdString(draft_.title); }
  void setTitleText(const QString& text) { setTitle(text.toStdString()); }
  bool isAllDay() const noexcept { return draft_.isAllDay; }
  QString startDayText() const;
  void setStartDayText(const QString& day);
  QString startTimeText() const;
  void setStartTimeText(const QString& time);
  QString endDayText() const;
  void setEndDayText(const QString& day);
  QString endTimeText() const;
  void setEndTimeText(const QString& time);
  QString locationText() const { return QString::fromStdString(draft_.location); }
  void setLocationText(const QString& text) { setLocation(text.toStdString()); }
  EventSpan eventSpan() const noexcept { return static_cast<EventSpan>(span_); }
  void setEventSpan(EventSpan span) { setSpan(static_cast<CalendarService::Span>(span)); }
  QString headerKeyText() const { return QString::fromStdString(headerKey()); }
  QString calendarColorText() const;
  QString calendarNameText() const { return QString::fromStdString(calendarName()); }
  QString cancelKeyText() const { return QString::fromStdString(cancelKey()); }
  QString readOnlyNoteText() const { return QString::fromStdString(readOnlyNote_); }
  QString bookingTitleText() const;
  QString bookingSymbolText() const { return QString::fromStdString(bookingSymbol_); }
  QString bookingCategoryText() const { return QString::fromStdString(bookingCategory_); }
  QString errorMessageText() const;

 signals:
  void draftChanged();
  void spanChanged();
  void calendarNameChanged();
  void errorMessageChanged();
  // The sheet is to go: the view dismisses itself.
  void closed();

 private:
  void close();
  void setDraft(EventDraft draft);
  // The start's or the end's day and wall time replaced.
  static Instant at(Instant instant, std::optional<CalendarDate> day, std::optional<WallTime> time);

  QPointer<AppModel> model_;
  const CalendarService& calendars_;
  Clock& clock_;
  AppModel::EventSheet sheet_;
  EventDraft draft_;
  CalendarService::Span span_ = CalendarService::Span::thisEvent;
  bool isEditable_ = true;
  std::optional<Tracker> linked_;
  std::string bookingSymbol_;
  std::string bookingCategory_;
  std::string readOnlyNote_;
  bool onScreen_ = false;
};

}  // namespace sorrelby
