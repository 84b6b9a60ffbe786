#include "Sorrelby/editor/TypesSheetState.h"

#include <QUuid>

#include <algorithm>

#include "Sorrelby/editor/TypesSheetRequests.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/text/Text.h"
#include "platform/time/Clock.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

// ---- Drafts ----

int TypesSheetDrafts::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(drafts_.size());
}

QVariant TypesSheetDrafts::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= drafts_.size()) return {};
  const TypesSheetDraft& draft = drafts_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case idRole: return qt(draft.id);
    case labelRole: return qt(draft.label);
    case colorKeyRole: return qt(draft.color);
    case isOriginalRole: return draft.isOriginal;
    case placeholderRole: return qt(draft.placeholder);
    case sortOrderRole: return static_cast<qint64>(draft.sortOrder);
    default: return {};
  }
}

QHash<int, QByteArray> TypesSheetDrafts::roleNames() const {
  return {{idRole, "draftId"},          {labelRole, "label"},         {colorKeyRole, "colorKey"},
          {isOriginalRole, "isOriginal"}, {placeholderRole, "placeholder"}, {sortOrderRole, "sortOrder"}};
}

void TypesSheetDrafts::reset(std::vector<TypesSheetDraft> drafts) {
  beginResetModel();
  drafts_ = std::move(drafts);
  endResetModel();
}

void TypesSheetDrafts::append(TypesSheetDraft draft) {
  const int row = static_cast<int>(drafts_.size());
  beginInsertRows({}, row, row);
  drafts_.push_back(std::move(draft));
  endInsertRows();
}

void TypesSheetDrafts::remove(const std::string& id) {
  for (std::size_t i = drafts_.size(); i-- > 0;) {
    if (drafts_[i].id != id) continue;
    beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
    drafts_.erase(drafts_.begin() + static_cast<std::ptrdiff_t>(i));
    endRemoveRows();
  }
}

template <class Edit>
bool TypesSheetDrafts::edit(const std::string& id, Edit&& change, int role) {
  bool found = false;
  for (std::size_t i = 0; i < drafts_.size(); ++i) {
    if (drafts_[i].id != id) continue;
    found = true;
    if (!change(drafts_[i])) continue;
    const QModelIndex at = index(static_cast<int>(i));
    emit dataChanged(at, at, {role});
  }
  return found;
}

// ---- The sheet's state ----

TypesSheetState::TypesSheetState(AppModel& model, TypesSheetRequests& requests, TypesSheetMode mode, Clock& clock,
                                 QObject* parent)
    : QObject(parent), model_(model), requests_(requests), mode_(mode), clock_(clock), drafts_(this) {}

TypesSheetState::~TypesSheetState() = default;

QString TypesSheetState::focusedText() const { return qt(focused_.value_or("")); }

void TypesSheetState::setFocusedText(const QString& id) {
  setFocused(id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
}

void TypesSheetState::setFocused(std::optional<std::string> id) {
  if (focused_ == id) return;
  focused_ = std::move(id);
  emit focusedChanged();
}

void TypesSheetState::load() {
  std::vector<TypesSheetDraft> drafts;
  const auto& styles = CategoryStyles::shared().all();
  drafts.reserve(styles.size());
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const CategoryStyles::Style& style = styles[i];
    drafts.push_back(TypesSheetDraft{
        style.id, style.name, style.colorKey, style.isOriginal,
        style.isOriginal ? CategoryStyles::builtInName(style.id) : localizedString("types.add"),
        static_cast<std::int64_t>(i)});
  }
  drafts_.reset(std::move(drafts));
  if (mode_ != TypesSheetMode::newCategory) return;
  addDraft();
  // The field takes the focus once the sheet is up.
  setFocused(std::nullopt);
  focusTimer_ = clock_.after(focusDelay, [this] {
    if (!added_.empty()) setFocused(added_.back());
  });
}

QString TypesSheetState::addDraft() {
  const auto& drafts = drafts_.drafts();
  std::string color = paletteKeys[0];
  for (const char* key : paletteKeys) {
    if (std::none_of(drafts.begin(), drafts.end(), [key](const TypesSheetDraft& d) { return d.color == key; })) {
      color = key;
      break;
    }
  }
  std::int64_t sortOrder = 1;
  if (!drafts.empty()) {
    sortOrder = std::max_element(drafts.begin(), drafts.end(), [](const auto& a, const auto& b) {
                  return a.sortOrder < b.sortOrder;
                })->sortOrder + 1;
  }
  const std::string id = "category-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
  drafts_.append(TypesSheetDraft{id, "", color, false, localizedString("types.add"), sortOrder});
  added_.push_back(id);
  setFocused(id);
  return qt(id);
}

void TypesSheetState::removeDraft(const QString& id) {
  const std::string key = id.toStdString();
  const auto& drafts = drafts_.drafts();
  const bool isUsers = std::any_of(drafts.begin(), drafts.end(),
                                   [&key](const TypesSheetDraft& d) { return d.id == key && !d.isOriginal; });
  if (!isUsers) return;
  removed_.insert(key);
  drafts_.remove(key);
  if (focused_ == key) setFocused(std::nullopt);
}

void TypesSheetState::setLabel(const QString& id, const QString& label) {
  const std::string text = label.toStdString();
  drafts_.edit(
      id.toStdString(),
      [&text](TypesSheetDraft& draft) {
        if (draft.label == text) return false;
        draft.label = text;
        return true;
      },
      TypesSheetDrafts::labelRole);
}

void TypesSheetState::setColor(const QString& id, const QString& colorKey) {
  const std::string key = colorKey.toStdString();
  drafts_.edit(
      id.toStdString(),
      [&key](TypesSheetDraft& draft) {
        if (draft.color == key) return false;
        draft.color = key;
        return true;
      },
      TypesSheetDrafts::colorKeyRole);
}

std::vector<Category> TypesSheetState::categories() const {
  std::vector<Category> categories;
  categories.reserve(drafts().size());
  for (const TypesSheetDraft& draft : drafts()) {
    std::optional<std::string> label = Text::trimmed(draft.label);
    if (label->empty() || (draft.isOriginal && *label == draft.placeholder)) label.reset();
    categories.push_back(Category{draft.id, std::move(label), draft.color, draft.sortOrder});
  }
  return categories;
}

std::optional<std::string> TypesSheetState::lastKept() const {
  for (auto it = added_.rbegin(); it != added_.rend(); ++it) {
    if (!removed_.contains(*it)) return *it;
  }
  return std::nullopt;
}

QString TypesSheetState::save() {
  const CategorySaving saving =
      Categories::saving(categories(), removed_, CategoryStyles::shared().originals());
  model_.saveCategoriesWithUndo(saving);
  const QString kept = qt(lastKept().value_or(""));
  emit saved(kept);
  close();
  return kept;
}

void TypesSheetState::cancel() { close(); }

void TypesSheetState::close() {
  focusTimer_.cancel();
  requests_.setMode(std::nullopt);
}

namespace TypesSheetHost {

std::string applySaved(const std::optional<std::string>& saved, const std::string& current,
                       const std::vector<std::string>& categoryIds) {
  const std::string& candidate = saved ? *saved : current;
  if (std::find(categoryIds.begin(), categoryIds.end(), candidate) != categoryIds.end()) return candidate;
  return std::string(Categories::fallbackId);
}

std::string applySaved(const std::optional<std::string>& saved, const std::string& current) {
  return applySaved(saved, current, CategoryStyles::shared().allIds());
}

}  // namespace TypesSheetHost
}  // namespace sorrelby
