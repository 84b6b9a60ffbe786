#include "Sorrelby/editor/AddSheetRequests.h"

#include "Sorrelby/common/QtText.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/Publication.h"

namespace sorrelby {

namespace {

QString optionalText(const std::optional<std::string>& text) { return text ? qt(*text) : QString(); }

std::optional<std::string> optionalFrom(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text.toStdString();
}

}  // namespace

AddSheetRequests::AddSheetRequests(AppModel& model, QObject* parent) : QObject(parent) {
  connect(&model, &AppModel::addSuggestionRequested, this,
          [this](const std::string& suggestionId) { setPendingSuggestionId(suggestionId); });
}

void AddSheetRequests::setPendingSuggestionId(std::optional<std::string> id) {
  if (Publication::store(pendingSuggestionId_, std::move(id))) emit pendingSuggestionIdChanged();
}

void AddSheetRequests::setPendingAddText(std::optional<std::string> text) {
  if (Publication::store(pendingAddText_, std::move(text))) emit pendingAddTextChanged();
}

QString AddSheetRequests::pendingSuggestionIdText() const { return optionalText(pendingSuggestionId_); }

void AddSheetRequests::setPendingSuggestionIdText(const QString& id) { setPendingSuggestionId(optionalFrom(id)); }

QString AddSheetRequests::pendingAddTextText() const { return optionalText(pendingAddText_); }

void AddSheetRequests::setPendingAddTextText(const QString& text) { setPendingAddText(optionalFrom(text)); }

}  // namespace sorrelby
