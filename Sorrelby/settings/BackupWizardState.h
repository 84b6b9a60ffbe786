#pragma once
// The backup wizard's state, flow and checks: the typed fields (the password is held
// here only, and only until a request succeeds or the wizard goes), the step, worked
// out on every read from the sync driver's phase and sign-up step and the wizard's
// own two flags, the header, the runner through which every step calls the driver
// (busy while one request runs, its failure into the model's backupFailure), the
// sign-in and sign-up actions with their checks, and the other-account question.
// One per wizard sheet; `open` starts it afresh each time the sheet opens. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Sorrelby/services/WebPages.h"
#include "core/values/CloudError.h"

namespace sorrelby {

class AppModel;
class CloudSync;
class SettingsNavigation;

class BackupWizardState : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // The fields.
  Q_PROPERTY(bool isSigningUp READ isSigningUp NOTIFY changed)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  // Set through the digit filter: the first six ASCII digits (told even when equal).
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  Q_PROPERTY(bool newsConsent READ newsConsent WRITE setNewsConsent NOTIFY changed)
  Q_PROPERTY(bool isUsingSigninCode READ isUsingSigninCode NOTIFY changed)
  Q_PROPERTY(QString typedSignin READ typedSignin WRITE setTypedSignin NOTIFY changed)
  Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
  // What shows.
  Q_PROPERTY(Step step READ step NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // "Step 1 of 2" on the sign-up steps; empty elsewhere.
  Q_PROPERTY(QString counter READ counter NOTIFY changed)
  // The failure line; empty for none.
  Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
  // The warning that a sign-in would last this run only.
  Q_PROPERTY(QString memoryOnlyWarning READ memoryOnlyWarning NOTIFY changed)
  Q_PROPERTY(QString codeSentText READ codeSentText NOTIFY changed)
  Q_PROPERTY(QString chooseIntroText READ chooseIntroText NOTIFY changed)
  Q_PROPERTY(QString existingIntroText READ existingIntroText NOTIFY changed)
  // The main buttons' conditions.
  Q_PROPERTY(bool canLogIn READ canLogIn NOTIFY changed)
  Q_PROPERTY(bool canVerifySignin READ canVerifySignin NOTIFY changed)
  Q_PROPERTY(bool canSendCode READ canSendCode NOTIFY changed)
  Q_PROPERTY(bool canVerifyCode READ canVerifyCode NOTIFY codeChanged)
  Q_PROPERTY(bool canCreateAccount READ canCreateAccount NOTIFY changed)
  Q_PROPERTY(bool canSignInExisting READ canSignInExisting NOTIFY changed)
  // The other-account question.
  Q_PROPERTY(bool asksOtherAccount READ asksOtherAccount NOTIFY changed)
  Q_PROPERTY(QString otherAccountMessage READ otherAccountMessage NOTIFY changed)

 public:
  enum class Step { Login, SigninCode, SignupEmail, SignupCode, NewPassword, ExistingPassword, SignedIn };
  Q_ENUM(Step)
  // The sign-up code's length.
  static constexpr std::size_t codeLength = 6;

  // Over the sync driver, which outlives the state (none: the wizard does nothing).
  explicit BackupWizardState(CloudSync* cloud, QObject* parent = nullptr);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);
  // The settings window, which holds the sign-in code of an opened link for the wizard;
  // none: no code comes.
  void setNavigation(SettingsNavigation* navigation);
  // Where "forgot password" opens its page; the program's browser by default.
  void setOpener(WebPageOpener opener) { opener_ = std::move(opener); }

  // ---- Fields ----
  bool isSigningUp() const noexcept { return isSigningUp_; }
  QString email() const { return QString::fromStdString(email_); }
  void setEmail(const QString& email);
  QString password() const { return QString::fromStdString(password_); }
  void setPassword(const QString& password);
  QString code() const { return QString::fromStdString(code_); }
  void setCode(const QString& text);
  bool newsConsent() const noexcept { return newsConsent_; }
  void setNewsConsent(bool consent);
  bool isUsingSigninCode() const noexcept { return isUsingSigninCode_; }
  QString typedSignin() const { return QString::fromStdString(typedSignin_); }
  void setTypedSignin(const QString& text);
  bool isBusy() const noexcept { return isBusy_; }
  const std::string& emailText() const noexcept { return email_; }
  const std::string& passwordText() const noexcept { return password_; }

  // ---- What shows ----
  Step step() const;
  QString title() const;
  QString counter() const;
  QString failureText() const;
  QString memoryOnlyWarning() const;
  QString codeSentText() const;
  QString chooseIntroText() const;
  QString existingIntroText() const;
  bool canLogIn() const;
  bool canVerifySignin() const;
  bool canSendCode() const;
  bool canVerifyCode() const;
  bool canCreateAccount() const;
  bool canSignInExisting() const;
  bool asksOtherAccount() const;
  QString otherAccountMessage() const;

  // ---- Checks ----
  // Trimmed of spaces and tabs (not line breaks), then split at "@" with empty pieces
  // dropped: exactly two pieces, the second holding a ".".
  static bool isEmailValid(std::string_view email);
  // The first `limit` ASCII digits of the text.
  static std::string digitsOnly(std::string_view text, std::size_t limit);
  // A length in user-perceived characters, spaces counted, within the limits.
  static bool isPasswordLengthValid(std::string_view password, std::int64_t minLength, std::int64_t maxLength);

  // ---- Life ----
  // The sheet opens: every field at its start value, then `show`.
  Q_INVOKABLE void open(bool isSigningUp);
  // The e-mail of the sign-up under way, else the saved one; the failure cleared; a
  // waiting sign-in code taken; signed in already: dismissRequested.
  Q_INVOKABLE void show();
  // The sheet went: the password emptied, an unfinished sign-up reset, a held session given up.
  Q_INVOKABLE void hide();
  // "backup.cancel" and Escape.
  Q_INVOKABLE void cancel();

  // ---- Sign-in ----
  Q_INVOKABLE void logIn();
  Q_INVOKABLE void verifySigninCode();
  Q_INVOKABLE void useSigninCode(bool on);
  Q_INVOKABLE void openSignup();
  Q_INVOKABLE void forgotPassword();

  // ---- Sign-up ----
  Q_INVOKABLE void sendCode();
  Q_INVOKABLE void useOtherAddress();
  Q_INVOKABLE void verifyCode();
  Q_INVOKABLE void createAccount();
  Q_INVOKABLE void signInExisting();

  // ---- The other-account question ----
  Q_INVOKABLE void declineOtherAccount();
  Q_INVOKABLE void joinOtherAccountEmpty();
  Q_INVOKABLE void joinOtherAccountKeepingBook();

  // Runs one of the driver's operations with the wizard's busy state and failure
  // handling; nothing while another runs.
  void run(const std::function<void(std::function<void(std::optional<CloudError>)>)>& operation);

 signals:
  void modelChanged();
  void changed();
  void codeChanged();
  // The sheet should close: signed in, or cancelled.
  void dismissRequested();

 private:
  CloudSync* cloud() const;
  void takeSigninCode();
  void phaseChanged();
  void finish(std::optional<CloudError> failure);
  // The address the sign-up texts name: the sign-up's own, else the typed one.
  std::string shownAddress() const;

  AppModel* model_ = nullptr;
  CloudSync* cloud_ = nullptr;
  QPointer<SettingsNavigation> navigation_;
  QList<QMetaObject::Connection> connections_;
  QMetaObject::Connection navigationConnection_;
  WebPageOpener opener_ = openWebPage;

  bool isSigningUp_ = false;
  std::string email_;
  std::string password_;
  std::string code_;
  bool newsConsent_ = false;
  bool isUsingSigninCode_ = false;
  std::string typedSignin_;
  bool isBusy_ = false;
  bool isShown_ = false;
};

}  // namespace sorrelby
