#pragma once
// The thing form's view model (ThingFormState, in the app library) as QML sees it: the
// QML type ThingFormViewState, which owns one ThingFormState and gives its answers,
// lists and texts as plain values (steps and ways by name, days as "YYYY-MM-DD",
// options as {label, checked} rows picked by their index); and ThingForms, which
// makes one for a thing being edited or added, with the model's add and delete as the
// form's model calls. Nothing here decides: every rule is ThingFormState's.
//
// The form is done (saved, cancelled, closed, deleted): `done`. Back from the first
// page of a new thing: `back`. The host answers both (removes the form, shows the
// add sheet's list).

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/editor/ThingFormState.h"

namespace sorrelby {

class AppModel;

class ThingFormView : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ThingFormViewState)
  QML_UNCREATABLE("A ThingFormViewState is made by ThingForms or the add sheet.")

  // The arrangement shown (Layout).
  Q_PROPERTY(Layout layout READ layout NOTIFY changed)
  Q_PROPERTY(bool isCompact READ isCompact WRITE setCompact NOTIFY changed)
  Q_PROPERTY(bool isExisting READ isExisting NOTIFY changed)
  // The thing being edited; empty for a new one.
  Q_PROPERTY(QString trackerId READ trackerId NOTIFY changed)
  // Each step's question, summary and whether its guess stands, by step name.
  Q_PROPERTY(QVariantMap questions READ questions NOTIFY changed)
  Q_PROPERTY(QVariantMap summaries READ summaries NOTIFY changed)
  Q_PROPERTY(QVariantMap guessed READ guessed NOTIFY changed)
  // The rows of every choice by its name (see options()).
  Q_PROPERTY(QVariantMap optionLists READ optionLists NOTIFY changed)
  // The assistant block's header with its mark, as a styled text in each appearance.
  Q_PROPERTY(QString assistHeaderLight READ assistHeaderLight NOTIFY changed)
  Q_PROPERTY(QString assistHeaderDark READ assistHeaderDark NOTIFY changed)
  // The steps asked, by name ("what", "who", ...), never "note".
  Q_PROPERTY(QStringList steps READ steps NOTIFY changed)

  // ---- The wizard ----
  Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
  Q_PROPERTY(bool isFinalPage READ isFinalPage NOTIFY changed)
  // The step of the page shown; empty on the final page.
  Q_PROPERTY(QString pageStep READ pageStep NOTIFY changed)
  Q_PROPERTY(QString stepCounter READ stepCounter NOTIFY changed)
  Q_PROPERTY(int progressValue READ progressValue NOTIFY changed)
  Q_PROPERTY(int progressTotal READ progressTotal NOTIFY changed)
  Q_PROPERTY(bool canAdvance READ canAdvance NOTIFY changed)
  Q_PROPERTY(QString advanceLabel READ advanceLabel NOTIFY changed)
  // The back chevron's accessible name: "add.back" on the first page, else "wizard.previous".
  Q_PROPERTY(QString backName READ backName NOTIFY changed)

  // ---- Heading and kind ----
  Q_PROPERTY(QString headingText READ headingText NOTIFY changed)
  Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)
  Q_PROPERTY(QString categoryName READ categoryName NOTIFY changed)
  Q_PROPERTY(QString categorySymbol READ categorySymbol NOTIFY changed)
  Q_PROPERTY(QString categoryColorKey READ categoryColorKey NOTIFY changed)
  Q_PROPERTY(bool isCategoryGuessed READ isCategoryGuessed NOTIFY changed)

  // ---- The assistant ----
  Q_PROPERTY(bool isAssisted READ isAssisted NOTIFY changed)
  // The header's words without its mark (what a screen reader is given).
  Q_PROPERTY(QString assistHeaderPlain READ assistHeaderPlain NOTIFY changed)
  // "add.assistOffer" with the suggestion's title; empty without an offer.
  Q_PROPERTY(QString offerText READ offerText NOTIFY changed)
  Q_PROPERTY(bool hasOwnInstead READ hasOwnInstead NOTIFY changed)
  Q_PROPERTY(QString templateNote READ templateNote NOTIFY changed)
  Q_PROPERTY(QString templateImage READ templateImage NOTIFY changed)

  // ---- Answers ----
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
  Q_PROPERTY(QString noteText READ noteText WRITE setNoteText NOTIFY changed)
  Q_PROPERTY(QString newFirstName READ newFirstName WRITE setNewFirstName NOTIFY changed)
  Q_PROPERTY(QString newLastName READ newLastName WRITE setNewLastName NOTIFY changed)
  Q_PROPERTY(QString newLocation READ newLocation WRITE setNewLocation NOTIFY changed)
  Q_PROPERTY(bool isNewContact READ isNewContact NOTIFY changed)
  // The note under the new contact's fields; empty when none.
  Q_PROPERTY(QString newContactGroupNote READ newContactGroupNote NOTIFY changed)
  Q_PROPERTY(bool isOtherRhythm READ isOtherRhythm NOTIFY changed)
  Q_PROPERTY(int every READ every NOTIFY changed)
  // The date asked of the thing (DateQuestionKind).
  Q_PROPERTY(DateQuestionKind dateQuestion READ dateQuestion NOTIFY changed)
  Q_PROPERTY(QString seasonText READ seasonText NOTIFY changed)
  Q_PROPERTY(QString lastTimeHelp READ lastTimeHelp NOTIFY changed)
  // The when picker's rows: {way, label, checked, field}.
  Q_PROPERTY(QVariantList ways READ ways NOTIFY changed)
  Q_PROPERTY(QString way READ way NOTIFY changed)
  Q_PROPERTY(QString before READ before WRITE setBefore NOTIFY changed)
  Q_PROPERTY(QString lastOn READ lastOn WRITE setLastOn NOTIFY changed)
  Q_PROPERTY(QString validUntil READ validUntil WRITE setValidUntil NOTIFY changed)
  // The day fields' bounds; empty for none.
  Q_PROPERTY(QString earliestBefore READ earliestBefore NOTIFY changed)
  Q_PROPERTY(QString latestLastOn READ latestLastOn NOTIFY changed)
  // The focused input ("title", "within", "before", "lastOn", "lastAgo", "note"); empty for none.
  Q_PROPERTY(QString focus READ focus WRITE setFocus NOTIFY changed)

  // ---- Frame ----
  Q_PROPERTY(QString preview READ preview NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
  Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)
  Q_PROPERTY(bool confirmsDelete READ confirmsDelete WRITE setConfirmsDelete NOTIFY changed)
  // The pages open on the compact edit stack, by step name.
  Q_PROPERTY(QStringList path READ path NOTIFY changed)
  // The compact edit stack's header: "detail.forWhom" with the name, the status line
  // and whether it shows in coralText (overdue and not snoozed).
  Q_PROPERTY(QString forWhomLine READ forWhomLine NOTIFY changed)
  Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
  Q_PROPERTY(bool isStatusLate READ isStatusLate NOTIFY changed)
  // The thing has a note stored (its note row's summary is not "add.noteNone").
  Q_PROPERTY(bool hasStoredNote READ hasStoredNote NOTIFY changed)

 public:
  // The wizard (compact, new), the compact edit stack (compact, existing) or the page.
  enum Layout { Wizard, CompactEdit, Regular };
  Q_ENUM(Layout)
  // The date question of the answers, in the engine's order: the due day, the season,
  // the last time it was done, the end of its validity, or none.
  enum DateQuestionKind { When, Season, LastTime, Validity, NoDateQuestion };
  Q_ENUM(DateQuestionKind)

  // The host's answers to the form's ends, and the add sheet's offer and own-instead
  // actions (none: not offered).
  struct Hooks {
    std::function<void()> takeOffer;
    std::function<void()> ownInstead;
  };

  // Over a new form: `given`'s onDone and the new origin's onBack are replaced by the
  // signals, the offer's take and ownInstead by `hooks`.
  ThingFormView(AppModel& model, ThingFormState::Given given, Hooks hooks = {}, QObject* parent = nullptr);
  ~ThingFormView() override;

  ThingFormState& state() noexcept { return *state_; }

  QVariantMap questions() const;
  QVariantMap summaries() const;
  QVariantMap guessed() const;
  QVariantMap optionLists() const;
  QString assistHeaderLight() const { return assistHeaderStyled(false); }
  QString assistHeaderDark() const { return assistHeaderStyled(true); }
  Layout layout() const;
  bool isCompact() const { return state_->isCompact(); }
  void setCompact(bool compact) { state_->setCompact(compact); }
  bool isExisting() const;
  QString trackerId() const;
  QStringList steps() const;

  int pageIndex() const { return static_cast<int>(state_->pageIndex()); }
  bool isFinalPage() const { return state_->isFinalPage(); }
  QString pageStep() const;
  QString stepCounter() const;
  int progressValue() const { return static_cast<int>(state_->progress().first); }
  int progressTotal() const { return static_cast<int>(state_->progress().second); }
  bool canAdvance() const { return state_->canAdvance(); }
  QString advanceLabel() const;
  QString backName() const;

  QString headingText() const;
  QString category() const;
  void setCategory(const QString& id);
  QString categoryName() const;
  QString categorySymbol() const;
  QString categoryColorKey() const;
  bool isCategoryGuessed() const { return state_->isCategoryGuessed(); }

  bool isAssisted() const { return state_->isAssisted(); }
  QString assistHeaderPlain() const;
  QString offerText() const;
  bool hasOwnInstead() const { return static_cast<bool>(hooks_.ownInstead); }
  QString templateNote() const;
  QString templateImage() const;

  QString title() const;
  void setTitle(const QString& text);
  QString noteText() const;
  void setNoteText(const QString& text);
  QString newFirstName() const;
  void setNewFirstName(const QString& text);
  QString newLastName() const;
  void setNewLastName(const QString& text);
  QString newLocation() const;
  void setNewLocation(const QString& text);
  bool isNewContact() const;
  QString newContactGroupNote() const;
  bool isOtherRhythm() const { return state_->rhythm().isOther(); }
  int every() const { return static_cast<int>(state_->every()); }
  DateQuestionKind dateQuestion() const;
  QString seasonText() const;
  QString lastTimeHelp() const;
  QVariantList ways() const;
  QString way() const;
  QString before() const;
  void setBefore(const QString& day);
  QString lastOn() const;
  void setLastOn(const QString& day);
  QString validUntil() const;
  void setValidUntil(const QString& day);
  QString earliestBefore() const;
  QString latestLastOn() const;
  QString focus() const;
  void setFocus(const QString& field);

  QString preview() const;
  bool canSave() const { return state_->canSave(); }
  QString saveLabel() const;
  QString deleteTitle() const;
  bool confirmsDelete() const { return state_->confirmsDelete(); }
  void setConfirmsDelete(bool shown) { state_->setConfirmsDelete(shown); }
  QStringList path() const;
  QString forWhomLine() const;
  QString statusLine() const;
  bool isStatusLate() const;
  bool hasStoredNote() const;

  // On appearance: the answers from the origin, the initial focus.
  Q_INVOKABLE void prepare();
  Q_INVOKABLE void advance() { state_->advance(); }
  Q_INVOKABLE void goBack() { state_->goBack(); }
  // Cancel and close: the form is done; a page open on the compact edit stack is
  // closed first, which keeps its edits.
  Q_INVOKABLE void close();
  // The form goes away by another road (its host removed it): an open page keeps its edits.
  Q_INVOKABLE void disappear();
  Q_INVOKABLE void save() { state_->save(); }
  Q_INVOKABLE void saveEdits() { state_->saveEdits(); }
  Q_INVOKABLE void deleteThing() { state_->deleteThing(); }
  Q_INVOKABLE void openShare() { state_->openShare(); }
  // "new" or "manage".
  Q_INVOKABLE void openTypesSheet(const QString& mode);
  Q_INVOKABLE void takeOffer();
  Q_INVOKABLE void ownInstead();

  Q_INVOKABLE QString question(const QString& step) const;
  // The question with the inline warning mark while its guess stands, as a styled text.
  Q_INVOKABLE QString questionStyled(const QString& step, bool dark) const;
  Q_INVOKABLE bool isGuessed(const QString& step) const;
  Q_INVOKABLE QString summary(const QString& step) const;
  Q_INVOKABLE bool canContinue(const QString& step) const;
  // The assistant block's header with its mark, as a styled text.
  Q_INVOKABLE QString assistHeaderStyled(bool dark) const;

  // The rows of a choice: "forWhom" (the radio list), "forWhomMenu" (the menu, with
  // {heading: true} and {divider: true} rows), "recurs", "mode", "rhythm" ("rhythmMenu":
  // with a divider before the custom rhythm), "wait",
  // "unit", "within", "lastAgo", "kind". Each row: {label, checked}, plus {symbol}
  // for a kind.
  Q_INVOKABLE QVariantList options(const QString& name) const;
  // Picks row `index` of `name`; through a radio group it may close the compact edit
  // stack's page.
  Q_INVOKABLE void choose(const QString& name, int index, bool fromRadio);
  Q_INVOKABLE void chooseWay(const QString& way);
  // The custom count typed or stepped; false (nothing kept) above the largest.
  Q_INVOKABLE bool setEvery(int count) { return state_->setEvery(count); }
  // Opens a step's page on the compact edit stack; closes the top one.
  Q_INVOKABLE void pushStep(const QString& step);
  Q_INVOKABLE void popStep();

 signals:
  void changed();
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
  std::vector<Row> rows(const QString& name) const;

  AppModel& model_;
  Hooks hooks_;
  // What the maps above read, made at the first read after a change.
  struct Read {
    std::optional<QVariantMap> questions;
    std::optional<QVariantMap> summaries;
    std::optional<QVariantMap> guessed;
    std::optional<QVariantMap> optionLists;
  };
  mutable Read read_;
  std::unique_ptr<ThingFormState> state_;
};

// Makes the forms of existing things for their hosts (the item detail view), and new
// ones for a form shown alone.
class ThingForms : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A form over the listed thing, owned by the caller's JavaScript; null when the
  // model has no such thing or no model was given.
  Q_INVOKABLE sorrelby::ThingFormView* forThing(const QString& trackerId, bool compact) const;
  // A form of a new thing: on the catalogue suggestion `suggestionId`, or an own thing
  // (empty id) titled `title`. Null when the suggestion is not in the catalogue.
  Q_INVOKABLE sorrelby::ThingFormView* forNew(const QString& suggestionId, const QString& title, bool compact) const;
};

// The model's operations the form writes through.
ThingFormState::ModelCalls modelCalls(AppModel& model);

}  // namespace sorrelby
