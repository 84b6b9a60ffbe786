#include "Sorrelby/views/editor/AddSheets.h"

#include <QJSEngine>

#include <memory>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/editor/AddSheetRequestsTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "platform/assistant/UnavailableLanguageModel.h"

namespace sorrelby {

namespace {

ThingAssistant*& providedAssistant() {
  static ThingAssistant* assistant = nullptr;
  return assistant;
}

// The program's assistant over the model it was made for, on that model's services.
ThingAssistant& ownAssistant(AppModel& model, AppServices& services) {
  static UnavailableLanguageModel languageModel;
  static AppModel* madeFor = nullptr;
  static std::unique_ptr<ThingAssistant> assistant;
  if (!assistant || madeFor != &model) {
    assistant = std::make_unique<ThingAssistant>(languageModel, services.clock(), services.main(),
                                                 CategoryStyles::shared(), ThingAssistant::promptFile());
    madeFor = &model;
  }
  return *assistant;
}

}  // namespace

AddSheetState* AddSheets::sheet(AppModel& model, AddSheetRequests& requests, ThingAssistant& assistant, Clock& clock,
                                bool compact) {
  auto* sheet = new AddSheetState(model, requests, assistant, clock, [&model] { return model.content().catalog; },
                                  compact);
  // Searching reads the entries' titles in every language of the program.
  if (const auto bundle = ResourceBundle::main()) {
    sheet->setTitlesInEveryLanguage(CatalogSearch::titlesInEveryLanguage(
        *bundle, model.state().readerProfile().country, listAppLanguages(*bundle)));
  }
  return sheet;
}

AddSheetState* AddSheets::make(bool compact) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  AppServices* services = sharedServices();
  AddSheetRequests* requests = sharedAddSheetRequests();
  if (!model || !services || !requests) return nullptr;
  ThingAssistant* assistant = providedAssistant();
  AddSheetState* made = sheet(*model, *requests, assistant ? *assistant : ownAssistant(*model, *services),
                              services->clock(), compact);
  QJSEngine::setObjectOwnership(made, QJSEngine::JavaScriptOwnership);
  return made;
}

void AddSheets::provide(ThingAssistant* assistant) { providedAssistant() = assistant; }

}  // namespace sorrelby
