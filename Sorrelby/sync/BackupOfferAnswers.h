#pragma once
// The user's answers to the backup offer, kept in this computer's user defaults and
// never synced. Read once at construction; each setter tells its change only when the
// value changed, then writes its key at every write, changed or not. Made with the
// services (AppServices), whose model decides from them whether the offer shows and
// stores each answer. Main thread.
//
// | key                      | stored as | missing or another kind |
// |--------------------------|-----------|-------------------------|
// | "backup.offerAnswered"   | Boolean   | false                   |
// | "backup.offerDeclines"   | integer   | 0                       |
// | "backup.offerDeclinedOn" | day text  | none                    |

#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>

#include "core/sync/BackupOffer.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class UserDefaults;

class BackupOfferAnswers : public QObject {
  Q_OBJECT
  // Settled for good: accepted, or declined at the last wait.
  Q_PROPERTY(bool isAnswered READ isAnswered NOTIFY isAnsweredChanged)
  // The declines counted so far.
  Q_PROPERTY(qint64 declines READ declines NOTIFY declinesChanged)
  // The day of the last counted decline, as a day text; empty for none.
  Q_PROPERTY(QString declinedOn READ declinedOnText NOTIFY declinedOnChanged)

 public:
  static constexpr const char* answeredKey = "backup.offerAnswered";
  static constexpr const char* declinesKey = "backup.offerDeclines";
  static constexpr const char* declinedOnKey = "backup.offerDeclinedOn";

  // `defaults` outlives the answers.
  explicit BackupOfferAnswers(UserDefaults& defaults, QObject* parent = nullptr);

  bool isAnswered() const noexcept { return memory_.answered; }
  // Writes "backup.offerAnswered".
  void setAnswered(bool answered);
  std::int64_t declines() const noexcept { return memory_.declines; }
  // Writes "backup.offerDeclines".
  void setDeclines(std::int64_t declines);
  const std::optional<CalendarDate>& declinedOn() const noexcept { return memory_.declinedOn; }
  // Writes "backup.offerDeclinedOn" (a day text; removed for none).
  void setDeclinedOn(std::optional<CalendarDate> day);
  QString declinedOnText() const;

  // The three answers as one value, and an answer's outcome stored through the three setters.
  const BackupOffer::Memory& memory() const noexcept { return memory_; }
  void setMemory(const BackupOffer::Memory& memory);

 signals:
  void isAnsweredChanged();
  void declinesChanged();
  void declinedOnChanged();

 private:
  UserDefaults& defaults_;
  BackupOffer::Memory memory_;
};

}  // namespace sorrelby
