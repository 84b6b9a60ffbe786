#include "Sorrelby/settings/BackupWizardState.h"

#include <utility>

#include <QPointer>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/settings/BackupTexts.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/cloud/SigninCode.h"
#include "core/text/Text.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

const CloudAPI::Info::Limits& limits() { return CloudAPI::shared().info.limits; }

}  // namespace

BackupWizardState::BackupWizardState(CloudSync* cloud, QObject* parent) : QObject(parent), cloud_(cloud) {}

CloudSync* BackupWizardState::cloud() const { return model_ ? cloud_ : nullptr; }

void BackupWizardState::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model_) {
    connections_ << connect(model_, &QObject::destroyed, this, [this] { setModel(nullptr); });
    if (cloud_ != nullptr) {
      connections_ << connect(cloud_, &SyncStatus::phaseChanged, this, &BackupWizardState::phaseChanged);
      for (auto signal : {&CloudSync::signupChanged, &CloudSync::otherAccountChanged,
                          &CloudSync::pendingSessionChanged, &CloudSync::savedChanged}) {
        connections_ << connect(cloud_, signal, this, &BackupWizardState::changed);
      }
    }
    connections_ << connect(model_, &AppModel::backupFailureChanged, this, &BackupWizardState::changed);
  }
  emit modelChanged();
  emit changed();
}

void BackupWizardState::setNavigation(SettingsNavigation* navigation) {
  disconnect(navigationConnection_);
  navigation_ = navigation;
  if (navigation_) {
    navigationConnection_ = connect(navigation_, &SettingsNavigation::signinCodeChanged, this, [this] {
      if (isShown_) takeSigninCode();
    });
  }
}

// ---- Fields ----

void BackupWizardState::setEmail(const QString& email) {
  std::string text = email.toStdString();
  if (text == email_) return;
  email_ = std::move(text);
  emit changed();
}

void BackupWizardState::setPassword(const QString& password) {
  std::string text = password.toStdString();
  if (text == password_) return;
  password_ = std::move(text);
  emit changed();
}

void BackupWizardState::setCode(const QString& text) {
  code_ = digitsOnly(text.toStdString(), codeLength);
  // Told even when equal, so that the field shows the filtered text again.
  emit codeChanged();
}

void BackupWizardState::setNewsConsent(bool consent) {
  if (std::exchange(newsConsent_, consent) != consent) emit changed();
}

void BackupWizardState::setTypedSignin(const QString& text) {
  std::string typed = text.toStdString();
  if (typed == typedSignin_) return;
  typedSignin_ = std::move(typed);
  emit changed();
}

// ---- What shows ----

BackupWizardState::Step BackupWizardState::step() const {
  const CloudSync* driver = cloud();
  if (driver && driver->phase() == SyncStatus::Phase::on) return Step::SignedIn;
  if (!isSigningUp_) return isUsingSigninCode_ ? Step::SigninCode : Step::Login;
  if (!driver || !driver->signup()) return Step::SignupEmail;
  return std::visit(
      [](const auto& step) {
        using S = std::decay_t<decltype(step)>;
        if constexpr (std::is_same_v<S, CloudSync::Signup::CodeSent>) return Step::SignupCode;
        if constexpr (std::is_same_v<S, CloudSync::Signup::NewAccount>) return Step::NewPassword;
        return Step::ExistingPassword;
      },
      driver->signup()->step);
}

QString BackupWizardState::title() const {
  return qt(localizedString(isSigningUp_ ? "backup.signup.title" : "backup.wizard.title"));
}

QString BackupWizardState::counter() const {
  if (!isSigningUp_) return {};
  switch (step()) {
    case Step::SignupEmail:
    case Step::SignupCode:
      return qt(localizedFormat("backup.wizard.step", {"1", "2"}));
    case Step::NewPassword:
    case Step::ExistingPassword:
      return qt(localizedFormat("backup.wizard.step", {"2", "2"}));
    default:
      return {};
  }
}

QString BackupWizardState::failureText() const {
  if (!model_ || !model_->backupFailure()) return {};
  return qt(backupFailureText(model_->backupFailure()->code(), step() == Step::SigninCode));
}

QString BackupWizardState::memoryOnlyWarning() const {
  const CloudSync* driver = cloud();
  if (!driver || driver->isPersistent()) return {};
  return qt(localizedString("backup.token.memoryOnly"));
}

std::string BackupWizardState::shownAddress() const {
  const CloudSync* driver = cloud();
  if (driver && driver->signup()) {
    return std::visit([](const auto& step) { return step.email; }, driver->signup()->step);
  }
  return email_;
}

QString BackupWizardState::codeSentText() const {
  return qt(localizedFormat("backup.code.sent", {shownAddress(), std::to_string(limits().codeTtlMinutes)}));
}

QString BackupWizardState::chooseIntroText() const {
  return qt(localizedFormat("backup.password.chooseIntro", {shownAddress(), std::to_string(limits().passwordMinLength)}));
}

QString BackupWizardState::existingIntroText() const {
  return qt(localizedFormat("backup.password.existingIntro", {shownAddress()}));
}

bool BackupWizardState::canLogIn() const { return isEmailValid(email_) && !password_.empty(); }
bool BackupWizardState::canVerifySignin() const { return SigninCode::normalized(typedSignin_).has_value(); }
bool BackupWizardState::canSendCode() const { return isEmailValid(email_); }
bool BackupWizardState::canVerifyCode() const { return code_.size() == codeLength; }

bool BackupWizardState::canCreateAccount() const {
  return isPasswordLengthValid(password_, limits().passwordMinLength, limits().passwordMaxLength);
}

bool BackupWizardState::canSignInExisting() const {
  const CloudSync* driver = cloud();
  return driver && driver->signup() && !password_.empty();
}

bool BackupWizardState::asksOtherAccount() const {
  const CloudSync* driver = cloud();
  return driver && driver->otherAccount().has_value();
}

QString BackupWizardState::otherAccountMessage() const {
  const CloudSync* driver = cloud();
  if (!driver || !driver->otherAccount()) return {};
  const CloudSync::OtherAccount& other = *driver->otherAccount();
  return qt(localizedFormat("backup.otherAccount.message", {other.former, other.email}));
}

// ---- Checks ----

bool BackupWizardState::isEmailValid(std::string_view email) {
  const std::string trimmed = Text::trimmedOfSpaces(email);
  const std::vector<std::string_view> pieces = Text::nonEmptyPieces(trimmed, '@');
  return pieces.size() == 2 && pieces[1].find('.') != std::string_view::npos;
}

std::string BackupWizardState::digitsOnly(std::string_view text, std::size_t limit) {
  std::string digits;
  for (const char c : text) {
    if (digits.size() == limit) break;
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

bool BackupWizardState::isPasswordLengthValid(std::string_view password, std::int64_t minLength,
                                              std::int64_t maxLength) {
  const auto length = static_cast<std::int64_t>(Text::characterCount(password));
  return length >= minLength && length <= maxLength;
}

// ---- Life ----

void BackupWizardState::open(bool isSigningUp) {
  isSigningUp_ = isSigningUp;
  email_.clear();
  password_.clear();
  code_.clear();
  newsConsent_ = false;
  isUsingSigninCode_ = false;
  typedSignin_.clear();
  isBusy_ = false;
  emit codeChanged();
  show();
}

void BackupWizardState::show() {
  isShown_ = true;
  if (CloudSync* driver = cloud()) {
    if (driver->signup()) {
      email_ = shownAddress();
    } else {
      email_ = driver->saved().email.value_or(std::string());
    }
    model_->setBackupFailure(std::nullopt);
  }
  emit changed();
  takeSigninCode();
  phaseChanged();
}

void BackupWizardState::takeSigninCode() {
  SettingsNavigation* navigation = navigation_.data();
  if (!model_ || navigation == nullptr || !navigation->signinCode()) return;
  typedSignin_ = SigninCode::grouped(*navigation->signinCode());
  isUsingSigninCode_ = true;
  navigation->setSigninCode(std::nullopt);
  emit changed();
}

void BackupWizardState::phaseChanged() {
  emit changed();
  const CloudSync* driver = cloud();
  if (isShown_ && driver && driver->phase() == SyncStatus::Phase::on) emit dismissRequested();
}

void BackupWizardState::hide() {
  isShown_ = false;
  password_.clear();
  if (CloudSync* driver = cloud()) {
    if (isSigningUp_ && driver->phase() == SyncStatus::Phase::off) driver->setSignup(std::nullopt);
    driver->dropPendingSession();
  }
  emit changed();
}

void BackupWizardState::cancel() { emit dismissRequested(); }

// ---- The runner ----

void BackupWizardState::run(const std::function<void(std::function<void(std::optional<CloudError>)>)>& operation) {
  if (isBusy_ || !model_) return;
  model_->setBackupFailure(std::nullopt);
  isBusy_ = true;
  emit changed();
  const QPointer<BackupWizardState> self(this);
  operation([self](std::optional<CloudError> failure) {
    if (BackupWizardState* wizard = self.data()) wizard->finish(std::move(failure));
  });
}

void BackupWizardState::finish(std::optional<CloudError> failure) {
  if (failure) {
    if (model_) model_->setBackupFailure(std::move(failure));
  } else {
    password_.clear();
  }
  isBusy_ = false;
  emit changed();
}

// ---- Sign-in ----

void BackupWizardState::logIn() {
  CloudSync* driver = cloud();
  if (!driver || !canLogIn()) return;
  const std::string address = Text::trimmedOfSpaces(email_);
  // The password goes into the driver's call and nowhere else.
  run([driver, address, secret = password_](auto done) { driver->login(address, secret, std::move(done)); });
}

void BackupWizardState::verifySigninCode() {
  CloudSync* driver = cloud();
  const std::optional<std::string> normal = SigninCode::normalized(typedSignin_);
  if (!driver || !normal) return;
  run([driver, code = *normal](auto done) { driver->link(code, std::move(done)); });
}

void BackupWizardState::useSigninCode(bool on) {
  if (model_) model_->setBackupFailure(std::nullopt);
  if (std::exchange(isUsingSigninCode_, on) != on) emit changed();
}

void BackupWizardState::openSignup() {
  if (model_) model_->setBackupFailure(std::nullopt);
  if (!std::exchange(isSigningUp_, true)) emit changed();
}

void BackupWizardState::forgotPassword() {
  // The account pages of the service the driver speaks to; none without one.
  const CloudSync* driver = cloud();
  if (!driver || !driver->hasService()) return;
  if (const auto url = CloudAPI::pageURL(driver->domains(), "forgot", {{"from", "app"}}); url && opener_) opener_(*url);
}

// ---- Sign-up ----

void BackupWizardState::sendCode() {
  CloudSync* driver = cloud();
  if (!driver || !canSendCode()) return;
  run([driver, address = Text::trimmedOfSpaces(email_)](auto done) { driver->sendSignupCode(address, std::move(done)); });
}

void BackupWizardState::useOtherAddress() {
  if (model_) model_->setBackupFailure(std::nullopt);
  code_.clear();
  emit codeChanged();
  if (CloudSync* driver = cloud()) driver->setSignup(std::nullopt);
}

void BackupWizardState::verifyCode() {
  CloudSync* driver = cloud();
  if (!driver || !canVerifyCode()) return;
  run([driver, code = code_](auto done) { driver->verifySignupCode(code, std::move(done)); });
}

void BackupWizardState::createAccount() {
  CloudSync* driver = cloud();
  if (!driver || !canCreateAccount()) return;
  run([driver, secret = password_, consent = newsConsent_](auto done) {
    driver->createAccount(secret, consent, std::move(done));
  });
}

void BackupWizardState::signInExisting() {
  CloudSync* driver = cloud();
  if (!driver || !driver->signup() || password_.empty()) return;
  const std::string address = shownAddress();
  run([driver, address, secret = password_](auto done) { driver->login(address, secret, std::move(done)); });
}

// ---- The other-account question ----

void BackupWizardState::declineOtherAccount() {
  if (CloudSync* driver = cloud()) driver->dropPendingSession();
}

void BackupWizardState::joinOtherAccountEmpty() {
  CloudSync* driver = cloud();
  if (!driver) return;
  // The held session first: without one, nothing is erased for nothing.
  if (!driver->pendingSession()) {
    driver->setOtherAccount(std::nullopt);
    return;
  }
  if (model_->eraseLocalBook()) {
    // The book could not be wiped: the other account's data does not come in over it.
    driver->dropPendingSession();
    model_->setBackupFailure(CloudError(std::string(eraseFailedCode), 0));
    return;
  }
  joinOtherAccountKeepingBook();
}

void BackupWizardState::joinOtherAccountKeepingBook() {
  CloudSync* driver = cloud();
  if (!driver) return;
  if (const std::optional<Session> held = driver->pendingSession()) {
    driver->setPendingSession(std::nullopt);
    driver->setOtherAccount(std::nullopt);
    driver->adoptSession(*held);
    return;
  }
  driver->setOtherAccount(std::nullopt);
}

}  // namespace sorrelby
