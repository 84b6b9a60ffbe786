#pragma once
// The thing form's state and decisions, one object per showing of the form: the
// user's answers, the values derived from them (the draft of the thing, its preview,
// whether it may be saved), starting the answers from a new thing or an existing one,
// laying the assistant's proposal over them, and saving them into the model.
//
// Derived values are computed on each read, never stored. `formChanged` is raised
// by every change of an answer and by the model's listing, today and styles, so the
// views read them again.
//
// The views read it as the QML type ThingFormState (ThingFormProperties.cpp): its
// answers, lists and texts as plain values (steps as FormStep and ways as WhenWay
// values, days as "YYYY-MM-DD", options as {label, checked} rows picked by their index). The form is
// done (saved, cancelled, closed, deleted): `done`, after the given onDone. Back from
// the first page of a new thing: `back`, after the origin's onBack. The host answers
// both (removes the form, shows the add sheet's list).
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "Sorrelby/editor/ThingForm.h"
#include "Sorrelby/theme/TextRuns.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/engine/Cycle.h"
#include "core/engine/EngineInput.h"
#include "core/engine/ThingAnswers.h"
#include "core/engine/ThingDraft.h"
#include "core/engine/ThingProposal.h"
#include "core/state/Contact.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class AppModel;
class Clock;

class ThingFormState final : public QObject {
  Q_OBJECT

  // The arrangement shown (Layout).
  Q_PROPERTY(Layout layout READ layout NOTIFY formChanged)
  Q_PROPERTY(bool isCompact READ isCompact WRITE setCompact NOTIFY formChanged)
  Q_PROPERTY(bool isExisting READ isExisting NOTIFY formChanged)
  // The thing being edited; empty for a new one.
  Q_PROPERTY(QString trackerId READ trackerIdText NOTIFY formChanged)
  // Each step's question, summary and whether its guess stands, indexed by FormStep.
  Q_PROPERTY(QStringList questions READ questionList NOTIFY formChanged)
  Q_PROPERTY(QStringList summaries READ summaryList NOTIFY formChanged)
  Q_PROPERTY(QVariantList guessed READ guessedList NOTIFY formChanged)
  // The rows of every choice, indexed by OptionList: each a list of ThingOptionRows
  // (see options()).
  Q_PROPERTY(QVariantList optionLists READ optionListRows NOTIFY formChanged)
  // The assistant block's header with its mark, as a styled text in each appearance.
  Q_PROPERTY(QString assistHeaderLight READ assistHeaderLight NOTIFY formChanged)
  Q_PROPERTY(QString assistHeaderDark READ assistHeaderDark NOTIFY formChanged)
  // The steps asked (FormStep values), never Note.
  Q_PROPERTY(QVariantList steps READ stepList NOTIFY formChanged)

  // ---- The wizard ----
  Q_PROPERTY(int pageIndex READ pageNumber NOTIFY formChanged)
  Q_PROPERTY(bool isFinalPage READ isFinalPage NOTIFY formChanged)
  // The step of the page shown; NoStep on the final page.
  Q_PROPERTY(FormStep pageStep READ pageStep NOTIFY formChanged)
  Q_PROPERTY(QString stepCounter READ stepCounterText NOTIFY formChanged)
  Q_PROPERTY(int progressValue READ progressValue NOTIFY formChanged)
  Q_PROPERTY(int progressTotal READ progressTotal NOTIFY formChanged)
  Q_PROPERTY(bool canAdvance READ canAdvance NOTIFY formChanged)
  Q_PROPERTY(QString advanceLabel READ advanceLabelText NOTIFY formChanged)
  // The back chevron's accessible name: "add.back" on the first page, else "wizard.previous".
  Q_PROPERTY(QString backName READ backName NOTIFY formChanged)

  // ---- Heading and kind ----
  Q_PROPERTY(QString headingText READ headingTextText NOTIFY formChanged)
  Q_PROPERTY(QString category READ categoryText WRITE setCategoryText NOTIFY formChanged)
  Q_PROPERTY(QString categoryName READ categoryName NOTIFY formChanged)
  Q_PROPERTY(QString categorySymbol READ categorySymbol NOTIFY formChanged)
  Q_PROPERTY(QString categoryColorKey READ categoryColorKey NOTIFY formChanged)
  Q_PROPERTY(bool isCategoryGuessed READ isCategoryGuessed NOTIFY formChanged)

  // ---- The assistant ----
  Q_PROPERTY(bool isAssisted READ isAssisted NOTIFY formChanged)
  // The header's words without its mark (what a screen reader is given).
  Q_PROPERTY(QString assistHeaderPlain READ assistHeaderPlain NOTIFY formChanged)
  // "add.assistOffer" with the suggestion's title; empty without an offer.
  Q_PROPERTY(QString offerText READ offerTextText NOTIFY formChanged)
  Q_PROPERTY(bool hasOwnInstead READ hasOwnInstead NOTIFY formChanged)
  Q_PROPERTY(QString templateNote READ templateNoteText NOTIFY formChanged)
  Q_PROPERTY(QString templateImage READ templateImage NOTIFY formChanged)

  // ---- Answers ----
  Q_PROPERTY(QString title READ titleText WRITE setTitleText NOTIFY formChanged)
  Q_PROPERTY(QString noteText READ noteTextText WRITE setNoteTextText NOTIFY formChanged)
  Q_PROPERTY(QString newFirstName READ newFirstNameText WRITE setNewFirstNameText NOTIFY formChanged)
  Q_PROPERTY(QString newLastName READ newLastNameText WRITE setNewLastNameText NOTIFY formChanged)
  Q_PROPERTY(QString newLocation READ newLocationText WRITE setNewLocationText NOTIFY formChanged)
  Q_PROPERTY(bool isNewContact READ isNewContact NOTIFY formChanged)
  // The note under the new contact's fields; empty when none.
  Q_PROPERTY(QString newContactGroupNote READ newContactGroupNoteText NOTIFY formChanged)
  Q_PROPERTY(bool isOtherRhythm READ isOtherRhythm NOTIFY formChanged)
  Q_PROPERTY(int every READ everyCount NOTIFY formChanged)
  // The date asked of the thing (DateQuestionKind).
  Q_PROPERTY(DateQuestionKind dateQuestion READ dateQuestion NOTIFY formChanged)
  Q_PROPERTY(QString seasonText READ seasonLine NOTIFY formChanged)
  Q_PROPERTY(QString lastTimeHelp READ lastTimeHelp NOTIFY formChanged)
  // The when picker's rows, each a WhenWayRow (below).
  Q_PROPERTY(QVariantList ways READ wayRows NOTIFY formChanged)
  Q_PROPERTY(WhenWay way READ whenWay NOTIFY formChanged)
  Q_PROPERTY(QString before READ beforeText WRITE setBeforeText NOTIFY formChanged)
  Q_PROPERTY(QString lastOn READ lastOnText WRITE setLastOnText NOTIFY formChanged)
  Q_PROPERTY(QString validUntil READ validUntilText WRITE setValidUntilText NOTIFY formChanged)
  // The day fields' bounds; empty for none.
  Q_PROPERTY(QString earliestBefore READ earliestBeforeText NOTIFY formChanged)
  Q_PROPERTY(QString latestLastOn READ latestLastOnText NOTIFY formChanged)
  // The focused input; NoFocus for none.
  Q_PROPERTY(FocusField focus READ focusField WRITE setFocusField NOTIFY formChanged)

  // ---- Frame ----
  Q_PROPERTY(QString preview READ previewText NOTIFY formChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY formChanged)
  Q_PROPERTY(QString saveLabel READ saveLabelText NOTIFY formChanged)
  Q_PROPERTY(QString deleteTitle READ deleteTitleText NOTIFY formChanged)
  Q_PROPERTY(bool confirmsDelete READ confirmsDelete WRITE setConfirmsDelete NOTIFY formChanged)
  // The pages open on the compact edit stack (FormStep values).
  Q_PROPERTY(QVariantList path READ pathList NOTIFY formChanged)
  // The compact edit stack's header: "detail.forWhom" with the name, the status line
  // and whether it shows in coralText (overdue and not snoozed).
  Q_PROPERTY(QString forWhomLine READ forWhomLine NOTIFY formChanged)
  Q_PROPERTY(QString statusLine READ statusLine NOTIFY formChanged)
  Q_PROPERTY(bool isStatusLate READ isStatusLate NOTIFY formChanged)
  // The thing has a note stored (its note row's summary is not "add.noteNone").
  Q_PROPERTY(bool hasStoredNote READ hasStoredNote NOTIFY formChanged)

 public:
  // The wizard (compact, new), the compact edit stack (compact, existing) or the page.
  enum Layout { Wizard, CompactEdit, Regular };
  Q_ENUM(Layout)
  // The form's steps: ThingForm::Step's cases, in its order, then none.
  enum FormStep { What, Who, Recurs, Often, Appointment, Wait, Date, Note, NoStep };
  Q_ENUM(FormStep)
  // The date question of the answers, in the engine's order: the due day, the season,
  // the last time it was done, the end of its validity, or none.
  enum DateQuestionKind { When, Season, LastTime, Validity, NoDateQuestion };
  Q_ENUM(DateQuestionKind)
  // How the due day is given: ThingForm::Way's cases, in its order.
  enum WhenWay { Within, Before, LastOn, LastAgo, Asap };
  Q_ENUM(WhenWay)
  // The inputs that can hold the keyboard focus: ThingForm::Field's cases, in its order,
  // then none.
  enum FocusField { TitleFocus, WithinFocus, BeforeFocus, LastOnFocus, LastAgoFocus, NoteFocus, NoFocus };
  Q_ENUM(FocusField)
  // The form's choices, each a list of rows (options()).
  enum OptionList {
    ForWhomOptions,    // the radio list
    ForWhomMenu,       // the menu, with {heading: true} and {divider: true} rows
    RecursOptions,
    ModeOptions,
    RhythmOptions,
    RhythmMenu,        // with a divider before the custom rhythm
    WaitOptions,
    UnitOptions,
    WithinOptions,
    LastAgoOptions,
    KindOptions,       // each row with its {symbol}
    NoOptions
  };
  Q_ENUM(OptionList)

  // The model operations the form writes through that the model may not offer yet.
  struct ModelCalls {
    // Makes the thing (and the new contact with its memberships) in one undo step,
    // with its own toast.
    std::function<void(const NewTracker&, const std::optional<Contact>&, const std::set<std::string>& groupIds)>
        addThing;
    // Deletes the thing with undo.
    std::function<void(const std::string& trackerId)> deleteThing;
  };

  // What the host gives the form.
  struct Given {
    ThingForm::Origin origin;
    std::function<void()> onDone;
    std::optional<ProposedAnswers> proposed;
    std::optional<ThingForm::Offer> offer;
    std::function<void()> ownInstead;
    bool isCompact = false;
  };

  // The model and `clock` (whose year the season is shown in) must outlive the form.
  ThingFormState(AppModel& model, Clock& clock, Given given, ModelCalls calls, QObject* parent = nullptr);
  // Over the model's own add and delete (modelCalls).
  ThingFormState(AppModel& model, Clock& clock, Given given, QObject* parent = nullptr);
  ~ThingFormState() override;

  // ---- Answers ----

  const std::string& title() const noexcept { return title_; }
  void setTitle(std::string text);
  const ThingForm::Choice& choice() const noexcept { return choice_; }
  void setChoice(ThingForm::Choice choice);
  const std::string& newFirstName() const noexcept { return newFirstName_; }
  void setNewFirstName(std::string text);
  const std::string& newLastName() const noexcept { return newLastName_; }
  void setNewLastName(std::string text);
  const std::string& newLocation() const noexcept { return newLocation_; }
  void setNewLocation(std::string text);
  const std::string& category() const noexcept { return category_; }
  // On the compact edit list with no page open, the edits are saved at once.
  void setCategory(std::string id);
  bool recurs() const noexcept { return recurs_; }
  void setRecurs(bool recurs);
  const ThingForm::Rhythm& rhythm() const noexcept { return rhythm_; }
  void setRhythm(ThingForm::Rhythm rhythm);
  std::int64_t every() const noexcept { return every_; }
  // The custom count: a count above maxEvery is refused (false) and changes nothing;
  // 0 and below are kept and read as 1.
  bool setEvery(std::int64_t count);
  static constexpr std::int64_t maxEvery = 999;
  ThingForm::Unit unit() const noexcept { return unit_; }
  void setUnit(ThingForm::Unit unit);
  Mode mode() const noexcept { return mode_; }
  void setMode(Mode mode);
  std::int64_t waitDays() const noexcept { return waitDays_; }
  void setWaitDays(std::int64_t days);
  ThingForm::Way way() const noexcept { return way_; }
  void setWay(ThingForm::Way way);
  const ThingForm::Span& within() const noexcept { return within_; }
  void setWithin(ThingForm::Span span);
  CalendarDate before() const noexcept { return before_; }
  void setBefore(CalendarDate day);
  CalendarDate lastOn() const noexcept { return lastOn_; }
  void setLastOn(CalendarDate day);
  const ThingForm::Span& lastAgo() const noexcept { return lastAgo_; }
  void setLastAgo(ThingForm::Span span);
  CalendarDate validUntil() const noexcept { return validUntil_; }
  void setValidUntil(CalendarDate day);
  const std::string& noteText() const noexcept { return noteText_; }
  void setNoteText(std::string text);

  // ---- View state ----

  bool isCompact() const noexcept { return given_.isCompact; }
  void setCompact(bool compact);
  const std::vector<ThingForm::Step>& path() const noexcept { return path_; }
  // The pages open on the compact edit list; closing one there saves the edits.
  void setPath(std::vector<ThingForm::Step> path);
  bool isAssisted() const noexcept { return isAssisted_; }
  const ThingForm::Guesses& guesses() const noexcept { return guesses_; }
  const ThingForm::Origin& origin() const noexcept { return given_.origin; }
  const std::optional<ThingForm::Offer>& offer() const noexcept { return given_.offer; }

  // ---- Derived values ----

  // The thing being edited: the listed one with the origin's id, else the origin's copy.
  std::optional<Tracker> currentTracker() const;
  bool isOwn() const;
  struct TemplateNote {
    std::optional<std::string> note;
    std::optional<std::string> image;
    friend bool operator==(const TemplateNote&, const TemplateNote&) = default;
  };
  TemplateNote templateNote() const;
  std::optional<CalendarDate> lastDoneOn() const;
  std::optional<Rule> baseRule() const;
  bool canSave() const;
  bool isCompactAdd() const;
  bool isCompactEdit() const;
  // The form's today: the model's override, else the clock's day.
  CalendarDate today() const;

  // ---- Answers, draft and preview ----

  DateDuration rhythmDuration() const;
  ThingAnswers answers() const;
  ThingDraft draft() const;
  EngineInput previewInput(const ThingDraft& draft) const;
  std::optional<std::string> preview(const ThingDraft& draft) const;
  std::optional<std::string> preview() const { return preview(draft()); }

  // ---- Starting ----

  // Sets the rhythm (and for a custom one the count and unit) from a duration.
  void applyEvery(const DateDuration& every);
  void startNew(const ThingForm::NewOrigin& origin);
  void loadExisting(const Tracker& tracker);
  // On appearance: starts the answers from the origin.
  void prepare();

  // ---- Saving ----

  // Writes the answers into the existing thing when anything changed: one undo step
  // and a toast with Undo. Nothing for a new thing.
  Q_INVOKABLE void saveEdits();
  // The kind changed on the compact edit list: saves while no step page is open.
  void saveEditsWhenIdle();
  // The explicit save: updates the thing or makes the new one, then onDone.
  Q_INVOKABLE void save();
  // The thing or its listed cycle changed while the compact edit list shows: the
  // answers are loaded again from it, while no step page is open. Not on the first
  // value seen.
  void reloadWhenIdle();
  // The delete confirmation's button: deletes the thing, then onDone.
  Q_INVOKABLE void deleteThing();
  // The regular page's share button: saves, then asks the thing's share question.
  Q_INVOKABLE void openShare();

  // ---- The assistant's guesses ----

  // Lays the presets over the answers and records the unsure ones as guesses.
  void applyProposed(const ProposedAnswers& presets);
  bool isTitleGuessed() const;
  bool isCategoryGuessed() const;
  bool isComesBackGuessed() const;
  bool rhythmMatchesGuess() const;
  bool isModeGuessed() const;
  bool dateMatchesGuess() const;
  bool hasStandingGuess() const;

  // ---- Steps, pages and labels (ThingFormSteps.cpp) ----

  // The questions the rule and the answers call for, in order; never `note`.
  std::vector<ThingForm::Step> steps(const Rule& rule) const;
  std::vector<ThingForm::Step> steps() const { return steps(draft().rule); }
  std::size_t stepIndex() const noexcept { return stepIndex_; }
  // The wizard's page: the step index capped at the number of steps (the final page).
  std::size_t pageIndex() const;
  bool isFinalPage() const;
  // The primary button: saves on the final page, else the next page.
  Q_INVOKABLE void advance();
  // The back button: the add sheet's list on the first page, else the page before.
  Q_INVOKABLE void goBack();
  // "wizard.step" with the page and the number of pages.
  std::string stepCounter() const;
  // Value and total of the progress bar.
  std::pair<std::size_t, std::size_t> progress() const;
  // The step counts as answered.
  bool canContinue(ThingForm::Step step) const;
  // The primary button is enabled.
  bool canAdvance() const;
  // "add.save" on the final page, else "wizard.next".
  std::string advanceLabel() const;
  std::string question(ThingForm::Step step) const;
  // The stored answer of an existing thing; empty for a new one.
  std::string summary(ThingForm::Step step) const;

  // An answer of a radio group: `setAnswer` sets it, then the page closes on the
  // compact edit list.
  void chooseOption(const std::function<void()>& setAnswer);
  template <class T>
  struct Option {
    T value;
    std::string label;
  };
  std::vector<Option<ThingForm::Choice>> forWhomOptions() const;
  struct MenuSection {
    // Empty for the section without heading.
    std::string heading;
    std::vector<Option<ThingForm::Choice>> items;
  };
  // The for-whom menu of the regular page: me, the contacts, the groups, and for a
  // new thing only, after a divider, a new contact.
  std::vector<MenuSection> forWhomMenu() const;
  // The note under the new contact's fields when it will join the preset group.
  std::optional<std::string> newContactGroupNote() const;
  std::vector<Option<ThingForm::Rhythm>> rhythmOptions() const;
  std::vector<Option<std::int64_t>> waitOptions() const;
  static std::string rhythmText(const ThingForm::Rhythm& rhythm);
  std::vector<std::int64_t> waitChoices() const;
  static std::string waitText(std::int64_t days);
  static std::string spanText(const ThingForm::Span& span);
  // The ways the when picker offers: the last-time ways only for a thing that comes back.
  std::vector<ThingForm::Way> waysShown() const;
  static std::string wayLabel(ThingForm::Way way);
  void chooseWay(ThingForm::Way way);
  // After a change of way: the focus goes to that way's input.
  void focusChosenWay();
  // After a change of recurs: a thing that no longer comes back leaves the last-time ways.
  void recursChanged();
  // The earliest day of the before field (new things only) and the latest of the last-on field.
  std::optional<CalendarDate> earliestBefore() const;
  CalendarDate latestLastOn() const;
  // The season line of a seasonal thing, in the clock's year.
  std::string seasonText(MonthDay start, MonthDay end) const;

  const std::optional<ThingForm::Field>& focus() const noexcept { return focus_; }
  void setFocus(std::optional<ThingForm::Field> field);
  std::optional<ThingForm::Field> initialFocus() const;

  // ---- Frame, heading and assistant block ----

  std::string headingText() const;
  struct KindChoice {
    std::string id;
    std::string name;
    std::string symbol;
  };
  static std::vector<KindChoice> kindChoices(const CategoryStyles& styles);
  std::string deleteTitle() const;
  // "edit.save" for an existing thing, else "add.save".
  std::string saveLabel() const;
  bool confirmsDelete() const noexcept { return confirmsDelete_; }
  void setConfirmsDelete(bool shown);
  // The question with the warning mark while its guess stands.
  TextRuns questionRuns(ThingForm::Step step) const;
  bool isGuessed(ThingForm::Step step) const;
  // The assistant block's header, with the warning mark while a guess stands.
  TextRuns assistHeader() const;
  std::optional<std::string> offerText() const;

  // ---- The views' values and actions (ThingFormProperties.cpp) ----

  Layout layout() const;
  bool isExisting() const;
  QString trackerIdText() const;
  QStringList questionList() const;
  QStringList summaryList() const;
  QVariantList guessedList() const;
  QVariantList optionListRows() const;
  QString assistHeaderLight() const { return assistHeaderStyled(false); }
  QString assistHeaderDark() const { return assistHeaderStyled(true); }
  QVariantList stepList() const;

  int pageNumber() const { return static_cast<int>(pageIndex()); }
  FormStep pageStep() const;
  QString stepCounterText() const;
  int progressValue() const { return static_cast<int>(progress().first); }
  int progressTotal() const { return static_cast<int>(progress().second); }
  QString advanceLabelText() const;
  QString backName() const;

  QString headingTextText() const;
  QString categoryText() const;
  void setCategoryText(const QString& id);
  QString categoryName() const;
  QString categorySymbol() const;
  QString categoryColorKey() const;

  QString assistHeaderPlain() const;
  QString offerTextText() const;
  bool hasOwnInstead() const { return static_cast<bool>(given_.ownInstead); }
  QString templateNoteText() const;
  QString templateImage() const;

  QString titleText() const;
  void setTitleText(const QString& text);
  QString noteTextText() const;
  void setNoteTextText(const QString& text);
  QString newFirstNameText() const;
  void setNewFirstNameText(const QString& text);
  QString newLastNameText() const;
  void setNewLastNameText(const QString& text);
  QString newLocationText() const;
  void setNewLocationText(const QString& text);
  bool isNewContact() const;
  QString newContactGroupNoteText() const;
  bool isOtherRhythm() const { return rhythm_.isOther(); }
  int everyCount() const { return static_cast<int>(every_); }
  DateQuestionKind dateQuestion() const;
  QString seasonLine() const;
  QString lastTimeHelp() const;
  QVariantList wayRows() const;
  WhenWay whenWay() const;
  QString beforeText() const;
  void setBeforeText(const QString& day);
  QString lastOnText() const;
  void setLastOnText(const QString& day);
  QString validUntilText() const;
  void setValidUntilText(const QString& day);
  QString earliestBeforeText() const;
  QString latestLastOnText() const;
  FocusField focusField() const;
  void setFocusField(FocusField field);

  QString previewText() const;
  QString saveLabelText() const;
  QString deleteTitleText() const;
  QVariantList pathList() const;
  QString forWhomLine() const;
  QString statusLine() const;
  bool isStatusLate() const;
  bool hasStoredNote() const;

  // On appearance: the answers from the origin (prepare), the initial focus.
  Q_INVOKABLE void appear();
  // Cancel and close: the form is done; a page open on the compact edit stack is
  // closed first, which keeps its edits.
  Q_INVOKABLE void close();
  // The form goes away by another road (its host removed it): an open page keeps its edits.
  Q_INVOKABLE void disappear();
  // The add sheet's offer and own-instead actions (nothing where not offered).
  Q_INVOKABLE void takeOffer();
  Q_INVOKABLE void ownInstead();

  // A step's name as its items are named ("what", "who", ...); empty for NoStep.
  Q_INVOKABLE QString stepName(FormStep step) const;
  // The question with the inline warning mark while its guess stands, as a styled text.
  Q_INVOKABLE QString questionStyled(FormStep step, bool dark) const;
  // The assistant block's header with its mark, as a styled text.
  Q_INVOKABLE QString assistHeaderStyled(bool dark) const;

  // The rows of a choice, each a ThingOptionRow (below).
  Q_INVOKABLE QVariantList options(OptionList list) const;
  // Picks row `index` of `list`; through a radio group it may close the compact edit
  // stack's page.
  Q_INVOKABLE void choose(OptionList list, int index, bool fromRadio);
  Q_INVOKABLE void chooseWay(WhenWay way);
  // The custom count typed or stepped; false (nothing kept) above the largest.
  Q_INVOKABLE bool chooseEvery(int count) { return setEvery(count); }
  // Opens a step's page on the compact edit stack; closes the top one.
  Q_INVOKABLE void pushStep(FormStep step);
  Q_INVOKABLE void popStep();

 signals:
  // An answer, the model's listing, today or the styles changed.
  void formChanged();
  void done();
  void back();

 private:
  struct Row {
    std::string label;
    bool checked = false;
    std::function<void()> pick;
    bool heading = false;
    bool divider = false;
    std::string symbol;
  };
  // Each row picks through the form itself, so a const read still hands out setters.
  std::vector<Row> rows(OptionList list) const;
  // What the maps above read, made at the first read after a change.
  struct Read {
    std::optional<QStringList> questions;
    std::optional<QStringList> summaries;
    std::optional<QVariantList> guessed;
    std::optional<QVariantList> optionLists;
  };
  mutable Read read_;

  void changed();
  // The new origin, when the form adds a thing.
  const ThingForm::NewOrigin* newOrigin() const;
  const Tracker* existingOrigin() const;
  // The cycle of the thing's listing entry, none for a new thing or one not listed.
  std::optional<Cycle> listedCycle() const;
  // The edited thing: the base with the answers laid over it.
  Tracker editedThing(const Tracker& base, const ThingDraft& draft, bool asEdits) const;
  // The anchor day to store with the thing (see saving), and whether it is to be stored.
  struct DueToStore {
    bool store = false;
    std::optional<CalendarDate> day;
  };
  DueToStore dueToStore(const Tracker& base, const ThingDraft& draft, bool always) const;
  std::optional<CalendarDate> lastDoneToApply(const ThingDraft& draft) const;
  void saveBody(const Tracker& edited, const DueToStore& due, const std::optional<CalendarDate>& lastDone);

  AppModel& model_;
  Clock& clock_;
  Given given_;
  ModelCalls calls_;
  std::vector<QMetaObject::Connection> connections_;

  std::string title_;
  ThingForm::Choice choice_;
  std::string newFirstName_;
  std::string newLastName_;
  std::string newLocation_;
  std::string category_ = "other";
  bool recurs_ = true;
  ThingForm::Rhythm rhythm_;
  std::int64_t every_ = 1;
  ThingForm::Unit unit_ = ThingForm::Unit::years();
  Mode mode_ = Mode::appointment;
  std::int64_t waitDays_ = 0;
  ThingForm::Way way_ = ThingForm::Way::within;
  ThingForm::Span within_;
  CalendarDate before_;
  CalendarDate lastOn_;
  ThingForm::Span lastAgo_;
  CalendarDate validUntil_;
  std::string noteText_;

  std::vector<ThingForm::Step> path_;
  std::size_t stepIndex_ = 0;
  std::optional<ThingForm::Field> focus_;
  bool confirmsDelete_ = false;
  bool isAssisted_ = false;
  ThingForm::Guesses guesses_;
  // The thing last seen by reloadWhenIdle.
  std::optional<Tracker> lastSeen_;
  std::optional<Cycle> lastSeenCycle_;
  bool hasSeen_ = false;
};

// One row of a choice.
struct ThingOptionRow {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool checked MEMBER checked)
  // A heading or a divider of a menu, which cannot be picked.
  Q_PROPERTY(bool heading MEMBER heading)
  Q_PROPERTY(bool divider MEMBER divider)
  // The kind menu's icon; empty elsewhere.
  Q_PROPERTY(QString symbol MEMBER symbol)

 public:
  QString label;
  bool checked = false;
  bool heading = false;
  bool divider = false;
  QString symbol;

  bool operator==(const ThingOptionRow&) const = default;
};

// One way of the when picker.
struct WhenWayRow {
  Q_GADGET
  Q_PROPERTY(sorrelby::ThingFormState::WhenWay way MEMBER way)
  // The way's name, which names its menu.
  Q_PROPERTY(QString name MEMBER name)
  // The choice of its span menu; NoOptions for none.
  Q_PROPERTY(sorrelby::ThingFormState::OptionList list MEMBER list)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool checked MEMBER checked)
  // The input it holds; NoFocus for none.
  Q_PROPERTY(sorrelby::ThingFormState::FocusField field MEMBER field)

 public:
  ThingFormState::WhenWay way = ThingFormState::Within;
  QString name;
  ThingFormState::OptionList list = ThingFormState::NoOptions;
  QString label;
  bool checked = false;
  ThingFormState::FocusField field = ThingFormState::NoFocus;

  bool operator==(const WhenWayRow&) const = default;
};

}  // namespace sorrelby
