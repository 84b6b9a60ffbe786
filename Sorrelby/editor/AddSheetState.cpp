#include "Sorrelby/editor/AddSheetState.h"

#include "Sorrelby/editor/CatalogSearch.h"

#include <QPointer>
#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "Sorrelby/editor/AddSheetRequests.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/text/Text.h"
#include "platform/Diagnostics.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

namespace {

// The identity of the form on an own thing.
constexpr std::string_view ownIdentity = "own";


}  // namespace

std::string AddSheetState::LocalizedText::text() const {
  if (arguments.empty()) return localizedString(key);
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return localizedFormat(key, std::span<const std::string_view>(views));
}

AddSheetState::AddSheetState(AppModel& model, AddSheetRequests& requests, ThingAssistant& assistant, Clock& clock,
                             CatalogSource catalog, bool isCompact, QObject* parent)
    : QObject(parent), model_(model), requests_(requests), assistant_(assistant), clock_(clock), catalog_(std::move(catalog)), isCompact_(isCompact) {
  availabilityWatch_ = assistant_.observeAvailability([this] {
    if (isShown_) updateCanAssist();
  });
  for (auto signal : {&AddSheetState::queryChanged, &AddSheetState::filtersChanged, &AddSheetState::canAssistChanged,
                      &AddSheetState::readingChanged, &AddSheetState::isSearchingChanged,
                      &AddSheetState::textsChanged}) {
    connect(this, signal, this, &AddSheetState::changed);
  }
  connect(this, &AddSheetState::formChanged, this, &AddSheetState::followForm);
  connect(this, &AddSheetState::proposedChanged, this, &AddSheetState::followForm);
  // The catalogue (the country) and the styles (the categories) live in the state.
  connect(&model_, &AppModel::stateChanged, this, &AddSheetState::changed);
}

AddSheetState::~AddSheetState() {
  delete form_.data();
  delete retired_.data();
}

// ---- State ----

void AddSheetState::setQuery(std::string text) {
  if (text == query_) return;
  query_ = std::move(text);
  emit queryChanged();
  emit textsChanged();
}

void AddSheetState::setFilters(Categories::FilterSet filters) {
  if (filters == filters_) return;
  filters_ = std::move(filters);
  emit filtersChanged();
  emit textsChanged();
}

void AddSheetState::setSearching(bool searching) {
  if (searching == isSearching_) return;
  isSearching_ = searching;
  emit isSearchingChanged();
}

void AddSheetState::setChosenTemplate(std::optional<TrackerTemplate> suggestion) {
  if (suggestion == chosenTemplate_) return;
  chosenTemplate_ = std::move(suggestion);
  emit formChanged();
}

void AddSheetState::setCustom(bool custom) {
  if (custom == isCustom_) return;
  isCustom_ = custom;
  emit formChanged();
}

void AddSheetState::setProposed(std::optional<ProposedAnswers> answers) {
  if (answers == proposed_) return;
  proposed_ = std::move(answers);
  emit proposedChanged();
}

// ---- What the picker shows ----

void AddSheetState::setTitlesInEveryLanguage(CatalogSearch::Titles titles) {
  titles_ = std::move(titles);
}

std::string AddSheetState::trimmedQuery() const { return Text::trimmedOfSpaces(query_); }

std::vector<AddSheetState::SuggestionGroup> AddSheetState::groups() const {
  const std::string q = trimmedQuery();
  const CategoryStyles& styles = assistant_.styles();
  const std::vector<CatalogEntry> catalog = catalog_();
  // An entry is found by its shown title and by its titles in the other languages.
  const auto entryMatches = [&](const CatalogEntry& entry) {
    std::vector<std::string> titles{entry.title};
    if (const auto other = titles_.find(entry.id); other != titles_.end()) {
      titles.insert(titles.end(), other->second.begin(), other->second.end());
    }
    return CatalogSearch::matches(q, titles);
  };
  std::vector<SuggestionGroup> result;
  for (const auto& kind : styles.allIds()) {
    if (!Categories::shows(kind, filters_)) continue;
    const bool kindMatches = q.empty() || CatalogSearch::matches(q, {styles.style(kind).name});
    SuggestionGroup group{kind, {}};
    for (const auto& entry : catalog) {
      if (entry.category == kind && (kindMatches || entryMatches(entry))) {
        group.templates.push_back(TrackerTemplate::suggesting(entry));
      }
    }
    if (!group.templates.empty()) result.push_back(std::move(group));
  }
  return result;
}

AddSheetState::LocalizedText AddSheetState::fieldPrompt() const {
  if (!canAssist_) return {"add.searchPrompt", {}};
  return {isCompact_ ? "add.searchPromptAssistShort" : "add.searchPromptAssist", {}};
}

AddSheetState::LocalizedText AddSheetState::addButton() const {
  if (reading_) return {"add.assistWorking", {}};
  std::string trimmed = trimmedQuery();
  if (trimmed.empty()) return {"add.other", {}};
  return {"add.addTyped", {std::move(trimmed)}};
}

std::optional<AddSheetState::LocalizedText> AddSheetState::noMatchNote() const {
  std::string trimmed = trimmedQuery();
  if (trimmed.empty() || !groups().empty()) return std::nullopt;
  return LocalizedText{"add.noMatch", {std::move(trimmed)}};
}

// ---- Kind filters and suggestion tiles ----

std::vector<std::string> AddSheetState::kinds() const {
  std::set<std::string> used;
  for (const CatalogEntry& entry : catalog_()) used.insert(entry.category);
  return Categories::filters(styles().allIds(), used);
}

std::vector<AddSheetState::KindChip> AddSheetState::kindChips() const {
  std::vector<KindChip> chips = {{std::nullopt, localizedString("add.filterAll"), {}, std::nullopt, filters_.empty()}};
  for (std::string& kind : kinds()) {
    const bool selected = filters_.contains(kind);
    chips.push_back({kind, styles().style(kind).name, std::string(styles().symbolName(kind)),
                     kindColor(styles(), kind), selected});
  }
  return chips;
}

void AddSheetState::toggleFilter(const std::optional<std::string>& id) { setFilters(Categories::toggled(filters_, id)); }

ThemeColor AddSheetState::kindColor(const CategoryStyles& styles, std::string_view kind) {
  return Color::paletteColor(styles.style(kind).colorKey).value_or(Color::paletteSlate);
}

AddSheetState::SuggestionLabel AddSheetState::suggestionLabel(const TrackerTemplate& suggestion,
                                                              const CategoryStyles& styles) {
  return {std::string(styles.symbolName(suggestion.category)), suggestion.title,
          kindColor(styles, suggestion.category), suggestion.image};
}

// ---- The form ----

std::optional<AddSheetState::FormStart> AddSheetState::formStart() const {
  if (!showsForm()) return std::nullopt;
  FormStart start;
  start.identity = chosenTemplate_ ? chosenTemplate_->id : std::string(ownIdentity);
  start.chosenTemplate = chosenTemplate_;
  start.initialTitle = isCustom_ ? trimmedQuery() : std::string();
  if (!chosenTemplate_) start.initialCategory = Categories::ownCategory(filters_);
  start.preset = model_.addingFor();
  start.proposed = proposed_;
  const bool recognised = proposed_ && proposed_->suggestionId;
  if (!chosenTemplate_ && recognised) {
    const std::vector<CatalogEntry> catalog = catalog_();
    const auto found = std::find_if(catalog.begin(), catalog.end(),
                                    [&](const CatalogEntry& entry) { return entry.id == *proposed_->suggestionId; });
    if (found != catalog.end()) start.offer = FormStart::Offer{found->title, *found};
  }
  start.ownInstead = chosenTemplate_ && recognised;
  return start;
}

// ---- Actions ----

void AddSheetState::choose(const TrackerTemplate& suggestion) { setChosenTemplate(suggestion); }

void AddSheetState::submit() {
  if (reading_) return;
  const std::string trimmed = trimmedQuery();
  if (!canAssist_ || trimmed.empty()) {
    setCustom(true);
    return;
  }
  const std::vector<CatalogEntry> catalog = catalog_();
  reading_ = assistant_.propose(trimmed, catalog, [self = QPointer<AddSheetState>(this), trimmed](auto outcome) {
    if (self) self->readingEnded(trimmed, std::move(outcome));
  });
  emit readingChanged();
  emit textsChanged();
}

void AddSheetState::readingEnded(const std::string& sentence, ThingAssistant::Outcome outcome) {
  if (outcome.error) say(std::string("ThingAssistant: ") + outcome.error->what());
  // A reading that was cancelled (the user went back to the list, or the sheet went)
  // belongs to a sentence the user has left: it changes nothing.
  if (outcome.isCancelled()) return;
  if (outcome.proposal) {
    ProposedAnswers answers = assistant_.presets(*outcome.proposal, sentence, model_, catalog_());
    setProposed(answers == ProposedAnswers{} ? std::nullopt : std::optional(std::move(answers)));
  }
  reading_.reset();
  emit readingChanged();
  emit textsChanged();
  setCustom(true);
}

void AddSheetState::backToList() {
  if (reading_) {
    reading_->cancel();
    reading_.reset();
    emit readingChanged();
    emit textsChanged();
  }
  setProposed(std::nullopt);
  setChosenTemplate(std::nullopt);
  setCustom(false);
}

void AddSheetState::takeEntry(const CatalogEntry& entry) { setChosenTemplate(TrackerTemplate::suggesting(entry)); }

void AddSheetState::startOwn() {
  setChosenTemplate(std::nullopt);
  setCustom(true);
}

void AddSheetState::appear() {
  if (const auto pending = requests_.pendingSuggestionId()) {
    const std::vector<CatalogEntry> catalog = catalog_();
    const auto found =
        std::find_if(catalog.begin(), catalog.end(), [&](const CatalogEntry& entry) { return entry.id == *pending; });
    setChosenTemplate(found == catalog.end() ? std::nullopt : std::optional(TrackerTemplate::suggesting(*found)));
    requests_.setPendingSuggestionId(std::nullopt);
  }
  // The form's start takes the answer over and clears it.
  if (model_.pendingCustomRecurs()) setCustom(true);
  isShown_ = true;
  updateCanAssist();
  if (const auto text = requests_.pendingAddText()) {
    setQuery(*text);
    requests_.setPendingAddText(std::nullopt);
    submit();
  }
  setSearching(!isCompact_);
}

void AddSheetState::updateCanAssist() {
  const bool available = assistant_.availability() == "available";
  if (available != canAssist_) {
    canAssist_ = available;
    emit canAssistChanged();
    emit textsChanged();
  }
  assistant_.prewarm();
}

void AddSheetState::disappear() {
  isShown_ = false;
  if (model_.addingFor()) model_.setAddingFor(std::nullopt);
  if (reading_) reading_->cancel();
}

// ---- Raw texts ----

QString AddSheetState::queryText() const { return qt(query_); }

void AddSheetState::setQueryText(const QString& text) { setQuery(text.toStdString()); }

QString AddSheetState::fieldPromptText() const { return qt(fieldPrompt().text()); }

QString AddSheetState::addButtonText() const { return qt(addButton().text()); }

QString AddSheetState::noMatchNoteText() const {
  const auto note = noMatchNote();
  return note ? qt(note->text()) : QString();
}

// ---- The views' values ----

bool AddSheetState::addsTyped() const { return !isReading() && !trimmedQuery().empty(); }

QVariantList AddSheetState::kindChipList() const {
  QVariantList chips;
  for (const KindChip& chip : kindChips()) {
    AddSheetKindChipRow row;
    row.id = qt(chip.id.value_or(""));
    row.title = qt(chip.title);
    row.symbol = qt(chip.symbol);
    if (chip.color) row.colorName = qt(chip.color->name);
    row.isSelected = chip.isSelected;
    chips.append(QVariant::fromValue(row));
  }
  return chips;
}

QVariantList AddSheetState::groupList() const {
  const CategoryStyles& shown = styles();
  QVariantList list;
  for (const SuggestionGroup& group : groups()) {
    AddSheetGroupRow row;
    row.category = qt(group.category);
    row.name = qt(shown.style(group.category).name);
    row.symbol = qt(shown.symbolName(group.category));
    for (const TrackerTemplate& suggestion : group.templates) {
      const SuggestionLabel label = suggestionLabel(suggestion, shown);
      AddSheetTileRow tile;
      tile.id = qt(suggestion.id);
      tile.title = qt(label.title);
      tile.symbol = qt(label.symbol);
      tile.colorName = qt(label.color.name);
      tile.image = qt(label.image.value_or(""));
      row.tiles.append(QVariant::fromValue(tile));
    }
    list.append(QVariant::fromValue(row));
  }
  return list;
}

void AddSheetState::submitTyped() {
  if (!trimmedQuery().empty()) submit();
}

void AddSheetState::toggleChip(const QString& id) {
  toggleFilter(id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
}

void AddSheetState::choose(const QString& suggestionId) {
  for (const SuggestionGroup& group : groups()) {
    for (const TrackerTemplate& suggestion : group.templates) {
      if (suggestion.id == suggestionId.toStdString()) {
        choose(suggestion);
        return;
      }
    }
  }
}

void AddSheetState::followForm() {
  const std::optional<FormStart> start = formStart();
  if (start && form_ && start->identity == formIdentity_) return;
  // Another identity (or none): the form there was goes, and a fresh one starts. The
  // form that goes outlives the views still drawn over it until the next change.
  if (ThingFormState* old = form_.data()) {
    form_ = nullptr;
    delete retired_.data();
    retired_ = old;
  }
  formIdentity_.clear();
  if (start) {
    ThingForm::NewOrigin origin;
    origin.templateValue = start->chosenTemplate;
    origin.initialTitle = start->initialTitle;
    origin.initialCategory = start->initialCategory;
    origin.preset = start->preset;
    ThingFormState::Given given;
    given.origin = std::move(origin);
    given.proposed = start->proposed;
    if (start->offer) {
      given.offer = ThingForm::Offer{start->offer->title, [this, entry = start->offer->entry] { takeEntry(entry); }};
    }
    if (start->ownInstead) given.ownInstead = [this] { startOwn(); };
    given.isCompact = isCompact_;
    auto* form = new ThingFormState(model_, clock_, std::move(given), this);
    connect(form, &ThingFormState::back, this, &AddSheetState::backToList);
    connect(form, &ThingFormState::done, this, &AddSheetState::close);
    form_ = form;
    formIdentity_ = start->identity;
  }
  emit thingFormChanged();
}

}  // namespace sorrelby
