#pragma once
// What the backup offer card and the returning-user block do: the card's decline
// text (it says so when this decline ends the offer for good), its two answers, and
// the block's button, which opens the backup tab with the wizard and stores no
// answer. The screens that place them decide when they show. Main thread.

#include <QObject>
#include <QPointer>
#include <QString>

namespace sorrelby {

class AppModel;
class BackupOfferAnswers;
class SettingsNavigation;

class BackupInvitation : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // "backup.offer.declineForGood" or "backup.offer.decline", as text.
  Q_PROPERTY(QString declineText READ declineText NOTIFY changed)

 public:
  explicit BackupInvitation(QObject* parent = nullptr);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);
  // The settings window, which the block's button brings up; none: the button does nothing.
  void setNavigation(SettingsNavigation* navigation);
  // The answers the decline text reads; none: the text of a decline that is not the last.
  void setAnswers(BackupOfferAnswers* answers);
  QString declineText() const;

  // The card's buttons: the model stores the answer (an acceptance opens the wizard).
  Q_INVOKABLE void accept();
  Q_INVOKABLE void decline();
  // The returning-user block's button: the backup tab, then the wizard.
  Q_INVOKABLE void openWizard();

 signals:
  void modelChanged();
  void changed();

 private:
  AppModel* model_ = nullptr;
  QPointer<SettingsNavigation> navigation_;
  QPointer<BackupOfferAnswers> answers_;
  QList<QMetaObject::Connection> answersConnections_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace sorrelby
