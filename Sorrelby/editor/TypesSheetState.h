#pragma once
// The categories sheet's working copy: one draft per category (built in first, then
// the user's own), the ids removed and added while the sheet is shown, and the draft
// whose name field has the focus. Done writes the whole list back as one undoable
// step; Cancel writes nothing. Either closes the sheet (TypesSheetRequests asks for
// none). Main thread.

#include <QAbstractListModel>
#include <QObject>
#include <QString>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Sorrelby/editor/TypesSheetMode.h"
#include "core/state/Categories.h"
#include "platform/Cancellable.h"

namespace sorrelby {

class AppModel;
class Clock;
class TypesSheetRequests;

// The ten palette keys, in the order the sheet offers them.
inline constexpr const char* paletteKeys[] = {"paletteTeal",   "paletteOchre", "paletteBlue",   "paletteViolet",
                                              "paletteRose",   "paletteSlate", "paletteGreen",  "paletteIndigo",
                                              "palettePlum",   "paletteOlive"};

struct TypesSheetDraft {
  // Fixed: the category id.
  std::string id;
  // The name as typed.
  std::string label;
  // A palette key.
  std::string color;
  // Fixed: a built-in category.
  bool isOriginal = false;
  // Fixed: what the empty name field shows.
  std::string placeholder;
  // Fixed: the category's place in the list.
  std::int64_t sortOrder = 0;

  friend bool operator==(const TypesSheetDraft&, const TypesSheetDraft&) = default;
};

// The drafts in order; identity the id. Roles: draftId, label, colorKey, isOriginal,
// placeholder, sortOrder.
class TypesSheetDrafts final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { idRole = Qt::UserRole + 1, labelRole, colorKeyRole, isOriginalRole, placeholderRole, sortOrderRole };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const std::vector<TypesSheetDraft>& drafts() const noexcept { return drafts_; }
  void reset(std::vector<TypesSheetDraft> drafts);
  void append(TypesSheetDraft draft);
  // Every draft of the id goes.
  void remove(const std::string& id);
  // The draft of the id changed in place; false when none has it.
  template <class Edit>
  bool edit(const std::string& id, Edit&& change, int role);

 private:
  std::vector<TypesSheetDraft> drafts_;
};

class TypesSheetState final : public QObject {
  Q_OBJECT

  Q_PROPERTY(QAbstractListModel* drafts READ draftList CONSTANT)
  // The draft whose name field has the focus; "" for none.
  Q_PROPERTY(QString focused READ focusedText WRITE setFocusedText NOTIFY focusedChanged)

 public:
  // The delay before the new category's field takes the focus, in seconds.
  static constexpr double focusDelay = 0.15;

  // Closes through the requests, which outlive it.
  TypesSheetState(AppModel& model, TypesSheetRequests& requests, TypesSheetMode mode, Clock& clock,
                  QObject* parent = nullptr);
  ~TypesSheetState() override;

  TypesSheetMode mode() const noexcept { return mode_; }
  const std::vector<TypesSheetDraft>& drafts() const noexcept { return drafts_.drafts(); }
  TypesSheetDrafts* draftList() noexcept { return &drafts_; }
  const std::set<std::string>& removed() const noexcept { return removed_; }
  const std::vector<std::string>& added() const noexcept { return added_; }
  const std::optional<std::string>& focused() const noexcept { return focused_; }
  QString focusedText() const;
  void setFocusedText(const QString& id);

  // When the sheet is shown: one draft per category style, in order; in new mode one
  // more draft, whose field takes the focus 0.15 s later.
  Q_INVOKABLE void load();
  // A user category with the first palette colour no draft uses ("paletteTeal" when
  // all are), placed after the others, focused. Gives its id.
  Q_INVOKABLE QString addDraft();
  // The trash button: a user category's drafts go, its id among the removed ones.
  Q_INVOKABLE void removeDraft(const QString& id);
  Q_INVOKABLE void setLabel(const QString& id, const QString& label);
  Q_INVOKABLE void setColor(const QString& id, const QString& colorKey);
  // Done: every draft written back in one undoable step, then the sheet closes. Gives
  // the last category added and not removed; "" for none.
  Q_INVOKABLE QString save();
  // Cancel: nothing is written; the sheet closes.
  Q_INVOKABLE void cancel();

  // The categories the drafts stand for (labels trimmed; an empty one, or a built-in
  // category's own name, gives none).
  std::vector<Category> categories() const;
  // The last id of `added` that was not removed.
  std::optional<std::string> lastKept() const;

 signals:
  void focusedChanged();
  // After a save, with the id its host takes (see TypesSheetHost::applySaved).
  void saved(const QString& id);

 private:
  void setFocused(std::optional<std::string> id);
  void close();

  AppModel& model_;
  TypesSheetRequests& requests_;
  TypesSheetMode mode_;
  Clock& clock_;
  TypesSheetDrafts drafts_;
  std::set<std::string> removed_;
  std::vector<std::string> added_;
  std::optional<std::string> focused_;
  Cancellable focusTimer_;
};

namespace TypesSheetHost {

// What the edited category id becomes after a save: the saved id, else the current
// value; kept when a category has it, else the catch-all "other".
std::string applySaved(const std::optional<std::string>& saved, const std::string& current,
                       const std::vector<std::string>& categoryIds);
// The same over the shared category styles.
std::string applySaved(const std::optional<std::string>& saved, const std::string& current);

}  // namespace TypesSheetHost
}  // namespace sorrelby
