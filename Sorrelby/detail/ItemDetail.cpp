#include "Sorrelby/detail/ItemDetail.h"

#include "Sorrelby/formatting/Localized.h"

namespace sorrelby::ItemDetail {

Layout content(std::optional<AppModel::ThingQuestion> question, bool isCompact) {
  if (!question) return Layout{Content::editor, 600, isCompact ? 0.0 : 24.0};
  Content form = Content::book;
  switch (*question) {
    case AppModel::ThingQuestion::book: form = Content::book; break;
    case AppModel::ThingQuestion::chooseDay: form = Content::chooseDay; break;
    case AppModel::ThingQuestion::alreadyDone: form = Content::alreadyDone; break;
    case AppModel::ThingQuestion::presumedDone: form = Content::presumedDone; break;
    case AppModel::ThingQuestion::share: form = Content::share; break;
  }
  return Layout{form, 460, 24};
}

std::optional<Layout> content(AppModel& model, const DetailSheet& sheet, const std::string& trackerId,
                              bool isCompact) {
  if (!model.entry(trackerId)) return std::nullopt;
  return content(sheet.question(), isCompact);
}

std::optional<std::string> forWhomLine(const AppModel& model, const Tracker& tracker) {
  const auto name = model.recipientName(tracker);
  if (!name) return std::nullopt;
  return localizedFormat("detail.forWhom", {*name});
}

void close(AppModel& model, const std::function<void()>& dismiss) {
  if (model.errorMessage()) model.setErrorMessage(std::nullopt);
  if (dismiss) dismiss();
}

}  // namespace sorrelby::ItemDetail
