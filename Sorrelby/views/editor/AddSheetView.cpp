#include "Sorrelby/views/editor/AddSheetView.h"

#include <QJSEngine>

#include <utility>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "core/text/Text.h"
#include "platform/assistant/UnavailableLanguageModel.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

AddSheetView::AddSheetView(AppModel& model, ThingAssistant& assistant, bool isCompact, QObject* parent)
    : QObject(parent),
      model_(model),
      isCompact_(isCompact),
      state_(model, assistant, [&model] { return model.content().catalog; }, isCompact) {
  for (auto signal : {&AddSheetState::queryChanged, &AddSheetState::filtersChanged, &AddSheetState::canAssistChanged,
                      &AddSheetState::readingChanged, &AddSheetState::isSearchingChanged,
                      &AddSheetState::textsChanged}) {
    connect(&state_, signal, this, &AddSheetView::changed);
  }
  connect(&state_, &AddSheetState::formChanged, this, &AddSheetView::followForm);
  connect(&state_, &AddSheetState::proposedChanged, this, &AddSheetView::followForm);
  connect(&state_, &AddSheetState::close, this, &AddSheetView::close);
  // The catalogue (the country) and the styles (the categories) live in the state.
  connect(&model_, &AppModel::stateChanged, this, &AddSheetView::changed);
  // Searching reads the entries' titles in every language of the program.
  if (const auto bundle = ResourceBundle::main()) {
    state_.setTitlesInEveryLanguage(CatalogSearch::titlesInEveryLanguage(
        *bundle, model.state().readerProfile().country, listAppLanguages(*bundle)));
  }
}

AddSheetView::~AddSheetView() {
  delete form_.data();
  delete retired_.data();
}

QString AddSheetView::query() const { return state_.queryText(); }
void AddSheetView::setQuery(const QString& text) { state_.setQueryText(text); }

bool AddSheetView::addsTyped() const { return !state_.isReading() && !state_.trimmedQuery().empty(); }

QVariantList AddSheetView::kindChips() const {
  QVariantList chips;
  for (const AddSheetState::KindChip& chip : state_.kindChips()) {
    chips.append(QVariantMap{{"id", qt(chip.id.value_or(""))},
                             {"title", qt(chip.title)},
                             {"symbol", qt(chip.symbol)},
                             {"colorName", chip.color ? qt(chip.color->name) : QString()},
                             {"isSelected", chip.isSelected}});
  }
  return chips;
}

QVariantList AddSheetView::groups() const {
  const CategoryStyles& styles = state_.styles();
  QVariantList groups;
  for (const AddSheetState::SuggestionGroup& group : state_.groups()) {
    QVariantList tiles;
    for (const TrackerTemplate& suggestion : group.templates) {
      const AddSheetState::SuggestionLabel label = AddSheetState::suggestionLabel(suggestion, styles);
      tiles.append(QVariantMap{{"id", qt(suggestion.id)},
                               {"title", qt(label.title)},
                               {"symbol", qt(label.symbol)},
                               {"colorName", qt(label.color.name)},
                               {"image", qt(label.image.value_or(""))}});
    }
    groups.append(QVariantMap{{"category", qt(group.category)},
                              {"name", qt(styles.style(group.category).name)},
                              {"symbol", qt(styles.symbolName(group.category))},
                              {"tiles", tiles}});
  }
  return groups;
}

void AddSheetView::submitTyped() {
  if (!state_.trimmedQuery().empty()) state_.submit();
}

void AddSheetView::toggleFilter(const QString& id) {
  state_.toggleFilter(id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
}

void AddSheetView::choose(const QString& suggestionId) {
  for (const AddSheetState::SuggestionGroup& group : state_.groups()) {
    for (const TrackerTemplate& suggestion : group.templates) {
      if (suggestion.id == suggestionId.toStdString()) {
        state_.choose(suggestion);
        return;
      }
    }
  }
}

void AddSheetView::followForm() {
  const std::optional<AddSheetState::FormStart> start = state_.formStart();
  if (start && form_ && start->identity == formIdentity_) return;
  // Another identity (or none): the form there was goes, and a fresh one starts. The
  // form that goes outlives the views still drawn over it until the next change.
  if (ThingFormView* old = form_.data()) {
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
    ThingFormView::Hooks hooks;
    if (start->offer) {
      given.offer = ThingForm::Offer{start->offer->title, {}};
      hooks.takeOffer = [this, entry = start->offer->entry] { state_.takeEntry(entry); };
    }
    if (start->ownInstead) hooks.ownInstead = [this] { state_.startOwn(); };
    given.isCompact = isCompact_;
    auto* form = new ThingFormView(model_, std::move(given), std::move(hooks), this);
    QJSEngine::setObjectOwnership(form, QJSEngine::CppOwnership);
    connect(form, &ThingFormView::back, this, [this] { state_.backToList(); });
    connect(form, &ThingFormView::done, this, &AddSheetView::close);
    form_ = form;
    formIdentity_ = start->identity;
  }
  emit formChanged();
}

// ---- AddSheets ----

namespace {

ThingAssistant*& providedAssistant() {
  static ThingAssistant* assistant = nullptr;
  return assistant;
}

// The program's assistant over the model it was made for.
ThingAssistant& ownAssistant(AppModel& model) {
  static UnavailableLanguageModel languageModel;
  static AppModel* madeFor = nullptr;
  static std::unique_ptr<ThingAssistant> assistant;
  if (!assistant || madeFor != &model) {
    assistant = std::make_unique<ThingAssistant>(languageModel, model.clock(), model.mainExecutor(),
                                                 CategoryStyles::shared(), ThingAssistant::promptFile());
    madeFor = &model;
  }
  return *assistant;
}

}  // namespace

AddSheetView* AddSheets::make(bool compact) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return nullptr;
  ThingAssistant* assistant = providedAssistant();
  auto* sheet = new AddSheetView(*model, assistant ? *assistant : ownAssistant(*model), compact);
  QJSEngine::setObjectOwnership(sheet, QJSEngine::JavaScriptOwnership);
  return sheet;
}

void AddSheets::provide(ThingAssistant* assistant) { providedAssistant() = assistant; }

}  // namespace sorrelby
