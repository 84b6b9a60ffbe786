#include "Sorrelby/views/editor/AddSheets.h"

#include <QJSEngine>

#include <memory>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "platform/assistant/UnavailableLanguageModel.h"

namespace sorrelby {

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

AddSheetState* AddSheets::sheet(AppModel& model, ThingAssistant& assistant, bool compact) {
  auto* sheet = new AddSheetState(model, assistant, [&model] { return model.content().catalog; }, compact);
  // Searching reads the entries' titles in every language of the program.
  if (const auto bundle = ResourceBundle::main()) {
    sheet->setTitlesInEveryLanguage(CatalogSearch::titlesInEveryLanguage(
        *bundle, model.state().readerProfile().country, listAppLanguages(*bundle)));
  }
  return sheet;
}

AddSheetState* AddSheets::make(bool compact) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return nullptr;
  ThingAssistant* assistant = providedAssistant();
  AddSheetState* made = sheet(*model, assistant ? *assistant : ownAssistant(*model), compact);
  QJSEngine::setObjectOwnership(made, QJSEngine::JavaScriptOwnership);
  return made;
}

void AddSheets::provide(ThingAssistant* assistant) { providedAssistant() = assistant; }

}  // namespace sorrelby
