#pragma once
// What the next add sheet opens with, left by other screens: a catalogue suggestion to
// open (the model's request, AppModel::addSuggestionRequested, which this follows) and
// a sentence to submit. The sheet takes each when it comes on screen
// (AddSheetState::appear) and clears it. Made with the model by the program (and by
// tests); nothing here is stored. Every setter follows the model's rule
// (Publication.h): an equal value is stored without a signal. Main thread.

#include <optional>
#include <string>

#include <QObject>
#include <QString>

namespace sorrelby {

class AppModel;

class AddSheetRequests : public QObject {
  Q_OBJECT
  // The catalogue suggestion the next add sheet opens on; empty for none.
  Q_PROPERTY(QString pendingSuggestionId READ pendingSuggestionIdText WRITE setPendingSuggestionIdText NOTIFY
                 pendingSuggestionIdChanged)
  // The sentence the next add sheet submits; empty for none.
  Q_PROPERTY(QString pendingAddText READ pendingAddTextText WRITE setPendingAddTextText NOTIFY
                 pendingAddTextChanged)

 public:
  // Follows the model's requests for as long as both live.
  explicit AddSheetRequests(AppModel& model, QObject* parent = nullptr);

  const std::optional<std::string>& pendingSuggestionId() const noexcept { return pendingSuggestionId_; }
  void setPendingSuggestionId(std::optional<std::string> id);
  const std::optional<std::string>& pendingAddText() const noexcept { return pendingAddText_; }
  void setPendingAddText(std::optional<std::string> text);

  // Empty stands for none.
  QString pendingSuggestionIdText() const;
  void setPendingSuggestionIdText(const QString& id);
  QString pendingAddTextText() const;
  void setPendingAddTextText(const QString& text);

 signals:
  void pendingSuggestionIdChanged();
  void pendingAddTextChanged();

 private:
  std::optional<std::string> pendingSuggestionId_;
  std::optional<std::string> pendingAddText_;
};

}  // namespace sorrelby
