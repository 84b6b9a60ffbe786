#pragma once
// The add sheet's state and decisions, one object per showing of the sheet: the typed
// text, the kind filters, the suggestion groups they leave, the assistant's reading
// of a typed sentence, and what the sheet hands to the thing form once a way in is
// chosen (a suggestion, an own thing, or the assistant's proposal). The views draw it
// and forward the user's input; every text they show comes from here as a key and
// its arguments.
//
// The sheet consumes the requests other screens leave when it comes on screen (appear):
// a suggestion to open and a sentence to submit (AddSheetRequests), an own thing to
// open (the app model's pendingCustomRecurs); and it clears the recipient the thing was
// for when it goes (disappear).
//
// Whether the assistant can read is asked each time the sheet comes on screen, and
// again while it shows whenever the model's availability changes (a model server
// started or stopped meanwhile).
//
// At most one reading of a sentence runs at a time. Going back to the list or closing
// the sheet cancels it; a cancelled reading changes nothing of the sheet, so the
// proposal of a sentence the user has left never reaches the next form.
//
// The views read it as the QML type AddSheetState: its texts, kind chips and
// suggestion groups as plain values, and the thing form while it shows: a new form
// each time the form's identity (the suggestion's id, or "own") changes, the same form
// while it stays.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/editor/ThingAssistant.h"
#include "Sorrelby/editor/CatalogSearch.h"
#include "Sorrelby/editor/ThingFormState.h"
#include "Sorrelby/resources/Catalog.h"
#include "Sorrelby/theme/ThemeColor.h"
#include "core/state/Categories.h"
#include "core/state/Recipient.h"

namespace sorrelby {

class AddSheetRequests;
class AppModel;

class AddSheetState final : public QObject {
  Q_OBJECT
  // The typed text.
  Q_PROPERTY(QString query READ queryText WRITE setQueryText NOTIFY queryChanged)
  // The assistant can read a sentence.
  Q_PROPERTY(bool canAssist READ canAssist NOTIFY canAssistChanged)
  // A sentence is being read.
  Q_PROPERTY(bool isReading READ isReading NOTIFY readingChanged)
  // The typed-text field has the keyboard focus.
  Q_PROPERTY(bool isSearching READ isSearching WRITE setSearching NOTIFY isSearchingChanged)
  // The thing form shows in place of the picker.
  Q_PROPERTY(bool showsForm READ showsForm NOTIFY formChanged)
  // The texts of the field's prompt, the add button and the no-match note (empty when none).
  Q_PROPERTY(QString fieldPrompt READ fieldPromptText NOTIFY textsChanged)
  Q_PROPERTY(QString addButton READ addButtonText NOTIFY textsChanged)
  Q_PROPERTY(QString noMatchNote READ noMatchNoteText NOTIFY textsChanged)
  // The compact layout.
  Q_PROPERTY(bool isCompact READ isCompact CONSTANT)
  // The add button shows the typed text on one line.
  Q_PROPERTY(bool addsTyped READ addsTyped NOTIFY changed)
  // The all-kinds chip (empty id, symbol and colour name), then one per kind: each an
  // AddSheetKindChipRow (below).
  Q_PROPERTY(QVariantList kindChips READ kindChipList NOTIFY changed)
  // The suggestion groups, each an AddSheetGroupRow (below).
  Q_PROPERTY(QVariantList groups READ groupList NOTIFY changed)
  // The thing form while it shows, else null; owned by the sheet.
  Q_PROPERTY(sorrelby::ThingFormState* form READ form NOTIFY thingFormChanged)

 public:
  // A text of the string tables with its arguments; a typed text passed as an
  // argument keeps a single full stop where the text puts one after it.
  struct LocalizedText {
    std::string key;
    std::vector<std::string> arguments;

    std::string text() const;
    friend bool operator==(const LocalizedText&, const LocalizedText&) = default;
  };

  // The suggestions of one kind, in catalogue order.
  struct SuggestionGroup {
    std::string category;
    std::vector<TrackerTemplate> templates;
    friend bool operator==(const SuggestionGroup&, const SuggestionGroup&) = default;
  };

  // What the thing form starts from.
  struct FormStart {
    // The form's identity: the suggestion's id, or "own"; another identity is a fresh form.
    std::string identity;
    // The origin of a new thing.
    std::optional<TrackerTemplate> chosenTemplate;
    std::string initialTitle;
    std::optional<std::string> initialCategory;
    std::optional<Recipient> preset;
    // The assistant's presets.
    std::optional<ProposedAnswers> proposed;
    // The suggestion the assistant recognised, offered to an own thing (takeEntry).
    struct Offer {
      std::string title;
      CatalogEntry entry;
      friend bool operator==(const Offer&, const Offer&) = default;
    };
    std::optional<Offer> offer;
    // The form on that suggestion may go back to the own thing (startOwn).
    bool ownInstead = false;

    friend bool operator==(const FormStart&, const FormStart&) = default;
  };

  // The catalogue of the user's country, read anew at each use.
  using CatalogSource = std::function<std::vector<CatalogEntry>()>;

  // The model, the requests, the assistant, the clock (the forms') and the catalogue
  // must outlive the sheet. `isCompact`: the compact layout.
  AddSheetState(AppModel& model, AddSheetRequests& requests, ThingAssistant& assistant, Clock& clock,
                CatalogSource catalog, bool isCompact, QObject* parent = nullptr);
  // A reading under way is stopped; nothing of it comes back.
  ~AddSheetState() override;

  // ---- State ----

  // The chosen suggestion; when set, the form shows.
  const std::optional<TrackerTemplate>& chosenTemplate() const noexcept { return chosenTemplate_; }
  // An own thing was chosen; when true, the form shows.
  bool isCustom() const noexcept { return isCustom_; }
  const std::string& query() const noexcept { return query_; }
  void setQuery(std::string text);
  // The selected kind filters.
  const Categories::FilterSet& filters() const noexcept { return filters_; }
  void setFilters(Categories::FilterSet filters);
  bool canAssist() const noexcept { return canAssist_; }
  // The assistant's last proposal.
  const std::optional<ProposedAnswers>& proposed() const noexcept { return proposed_; }
  bool isReading() const noexcept { return reading_.has_value(); }
  bool isSearching() const noexcept { return isSearching_; }
  void setSearching(bool searching);
  bool showsForm() const noexcept { return chosenTemplate_ || isCustom_; }

  // ---- What the picker shows ----

  // The typed text without spaces and tabs at its ends.
  std::string trimmedQuery() const;
  // The titles of the catalogue's entries in every language, by id, that the search
  // reads besides the shown titles; none at first.
  void setTitlesInEveryLanguage(CatalogSearch::Titles titles);
  // The kinds in the styles' order that the filters admit, each with its entries that
  // the typed text finds (CatalogSearch::matches) by a title in any language or by
  // the kind's name; kinds without a match are left out.
  std::vector<SuggestionGroup> groups() const;
  LocalizedText fieldPrompt() const;
  LocalizedText addButton() const;
  // Only for a typed text that leaves no group.
  std::optional<LocalizedText> noMatchNote() const;

  // ---- Kind filters and suggestion tiles ----

  // One chip of the kind filters: the all-kinds chip (no id, no symbol, no colour),
  // or a kind's.
  struct KindChip {
    std::optional<std::string> id;
    std::string title;
    std::string symbol;
    std::optional<ThemeColor> color;
    bool isSelected = false;
    friend bool operator==(const KindChip&, const KindChip&) = default;
  };
  // The label of a suggestion's tile.
  struct SuggestionLabel {
    std::string symbol;
    std::string title;
    ThemeColor color;
    std::optional<std::string> image;
    friend bool operator==(const SuggestionLabel&, const SuggestionLabel&) = default;
  };

  // The kinds the filters offer: the styles' ids, in their order, that some catalogue
  // entry has; read anew each time, so a style renamed or added shows at once.
  std::vector<std::string> kinds() const;
  // The all-kinds chip, then one per kind.
  std::vector<KindChip> kindChips() const;
  // A chip's click: no id clears the filters, a kind's id toggles it.
  void toggleFilter(const std::optional<std::string>& id);
  // A kind's colour: its style's palette colour, else paletteSlate.
  static ThemeColor kindColor(const CategoryStyles& styles, std::string_view kind);
  static SuggestionLabel suggestionLabel(const TrackerTemplate& suggestion, const CategoryStyles& styles);
  const CategoryStyles& styles() const noexcept { return assistant_.styles(); }

  // ---- The form ----

  // What the form starts from; none while the picker shows.
  std::optional<FormStart> formStart() const;

  // ---- Actions ----

  // A tile: the form opens on that suggestion.
  void choose(const TrackerTemplate& suggestion);
  // Return in the field or the add button: the assistant reads the typed text, or
  // the form opens on an own thing titled with it. Ignored while a reading runs.
  Q_INVOKABLE void submit();
  // The form's back action: the list again, with the typed text and the filters.
  Q_INVOKABLE void backToList();
  // The form's offer: the form opens on the recognised suggestion.
  void takeEntry(const CatalogEntry& entry);
  // The form's own-instead action.
  Q_INVOKABLE void startOwn();
  // Each time the sheet comes on screen.
  Q_INVOKABLE void appear();
  // Each time the sheet goes.
  Q_INVOKABLE void disappear();
  // Return in the field: submits a typed text that is not blank, else nothing.
  Q_INVOKABLE void submitTyped();
  // A chip: an empty id clears the filters, a kind's toggles it.
  Q_INVOKABLE void toggleChip(const QString& id);
  // A tile: the form opens on the suggestion of that id.
  Q_INVOKABLE void choose(const QString& suggestionId);
  // The footer's cancel.
  Q_INVOKABLE void cancel() { emit close(); }

  // ---- The views' values ----

  bool isCompact() const noexcept { return isCompact_; }
  bool addsTyped() const;
  QVariantList kindChipList() const;
  QVariantList groupList() const;
  ThingFormState* form() const { return form_; }

  // ---- Raw texts for the Q_PROPERTYs ----

  QString queryText() const;
  void setQueryText(const QString& text);
  QString fieldPromptText() const;
  QString addButtonText() const;
  QString noMatchNoteText() const;

 signals:
  // The sheet is to close (its cancel button, or the form is done): the host clears
  // the model's isAdding.
  void close();
  void queryChanged();
  void filtersChanged();
  void canAssistChanged();
  void proposedChanged();
  void readingChanged();
  void isSearchingChanged();
  void formChanged();
  void textsChanged();
  // Any of the above, or the model's state (the catalogue, the styles).
  void changed();
  // Another form object (or none).
  void thingFormChanged();

 private:
  void setChosenTemplate(std::optional<TrackerTemplate> suggestion);
  void setCustom(bool custom);
  void setProposed(std::optional<ProposedAnswers> answers);
  void readingEnded(const std::string& sentence, ThingAssistant::Outcome outcome);
  // Asks the assistant whether it can read, and prewarms it when it can.
  void updateCanAssist();
  // Makes, keeps or drops the form after a change of what it starts from.
  void followForm();

  AppModel& model_;
  AddSheetRequests& requests_;
  ThingAssistant& assistant_;
  Clock& clock_;
  CatalogSource catalog_;
  CatalogSearch::Titles titles_;
  bool isCompact_;

  std::optional<TrackerTemplate> chosenTemplate_;
  bool isCustom_ = false;
  std::string query_;
  Categories::FilterSet filters_;
  bool canAssist_ = false;
  std::optional<ProposedAnswers> proposed_;
  bool isSearching_ = false;
  // Between appear and disappear.
  bool isShown_ = false;
  Cancellable availabilityWatch_;
  QPointer<ThingFormState> form_;
  // The form that went last.
  QPointer<ThingFormState> retired_;
  std::string formIdentity_;
  // Last: stopped first.
  std::optional<ThingAssistant::Reading> reading_;
};

// One kind filter chip.
struct AddSheetKindChipRow {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString symbol MEMBER symbol)
  // A palette key for Theme.categoryColor.
  Q_PROPERTY(QString colorName MEMBER colorName)
  Q_PROPERTY(bool isSelected MEMBER isSelected)

 public:
  QString id;
  QString title;
  QString symbol;
  QString colorName;
  bool isSelected = false;

  bool operator==(const AddSheetKindChipRow&) const = default;
};

// One suggestion's tile.
struct AddSheetTileRow {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QString colorName MEMBER colorName)
  // Empty for none.
  Q_PROPERTY(QString image MEMBER image)

 public:
  QString id;
  QString title;
  QString symbol;
  QString colorName;
  QString image;

  bool operator==(const AddSheetTileRow&) const = default;
};

// One group of suggestions: its kind's id, name and symbol, and its tiles, each an
// AddSheetTileRow.
struct AddSheetGroupRow {
  Q_GADGET
  Q_PROPERTY(QString category MEMBER category)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QVariantList tiles MEMBER tiles)

 public:
  QString category;
  QString name;
  QString symbol;
  QVariantList tiles;

  bool operator==(const AddSheetGroupRow&) const = default;
};

}  // namespace sorrelby
