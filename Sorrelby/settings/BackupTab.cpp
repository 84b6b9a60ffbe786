#include "Sorrelby/settings/BackupTab.h"

#include <algorithm>
#include <utility>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "platform/time/Clock.h"
#include "Sorrelby/resources/BackupServiceAddress.h"
#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/sync/CloudSync.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

// The height the service address section adds to the tab while backup is off.
constexpr double serviceSectionHeight = 120;

std::string_view problemKey(BackupServiceAddress::Problem problem) {
  using Problem = BackupServiceAddress::Problem;
  switch (problem) {
    case Problem::empty:
    case Problem::malformed:
      return "backup.serviceAddress.malformed";
    case Problem::unsupportedScheme:
      return "backup.serviceAddress.unsupportedScheme";
    case Problem::badHost:
      return "backup.serviceAddress.badHost";
    case Problem::badPort:
      return "backup.serviceAddress.badPort";
    case Problem::plainHttpElsewhere:
      return "backup.serviceAddress.plainHttpElsewhere";
  }
  return "backup.serviceAddress.malformed";
}

}  // namespace

BackupTab::BackupTab(Services services, QObject* parent)
    : QObject(parent),
      cloud_(services.cloud),
      clock_(services.clock),
      defaults_(services.defaults),
      navigation_(services.navigation) {}

BackupTab::~BackupTab() { ticking_.cancel(); }

CloudSync* BackupTab::cloud() const { return model_ ? cloud_ : nullptr; }

void BackupTab::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  ticking_.cancel();
  model_ = model;
  if (model_) {
    if (clock_ != nullptr) now_ = clock_->now();
    connectDriver();
    connections_ << connect(model_, &QObject::destroyed, this, [this] { setModel(nullptr); });
  }
  driverChanged();
  emit modelChanged();
  if (shown_) armTick();
}

void BackupTab::connectDriver() {
  if (cloud_ == nullptr) return;
  CloudSync& driver = *cloud_;
  for (auto signal : {&SyncStatus::phaseChanged, &SyncStatus::stopChanged, &SyncStatus::devicesChanged,
                      &SyncStatus::hasServiceChanged}) {
    connections_ << connect(&driver, signal, this, &BackupTab::driverChanged);
  }
  for (auto signal : {&CloudSync::isSyncingChanged, &CloudSync::needsUpdateChanged, &CloudSync::lastErrorChanged,
                      &CloudSync::devicesUnreachableChanged, &CloudSync::massDeletionChanged,
                      &CloudSync::savedChanged, &CloudSync::isTokenKeptChanged, &CloudSync::passNotesChanged}) {
    connections_ << connect(&driver, signal, this, &BackupTab::driverChanged);
  }
}

void BackupTab::driverChanged() {
  const CloudSync* driver = cloud();
  devices_.setNow(now_);
  devices_.setDevices(driver && driver->saved().devices ? *driver->saved().devices : std::vector<AccountDevice>{});
  const bool on = isOn();
  if (on && !wasOn_) {
    wasOn_ = true;
    // The account row comes into view.
    loadDevicesIfShown();
  }
  wasOn_ = on;
  emit changed();
}

// ---- Settings of the tab ----

void BackupTab::setHeightLimit(double limit) {
  if (heightLimit_ == limit) return;
  heightLimit_ = limit;
  emit changed();
}

void BackupTab::setUpdaterAvailable(bool available) {
  if (updaterAvailable_ == available) return;
  updaterAvailable_ = available;
  emit changed();
}

void BackupTab::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  if (shown_) {
    if (model_ && clock_ != nullptr) now_ = clock_->now();
    devices_.setNow(now_);
    armTick();
    loadDevicesIfShown();
  } else {
    ticking_.cancel();
  }
  emit changed();
}

void BackupTab::armTick() {
  ticking_.cancel();
  if (!model_ || !shown_ || clock_ == nullptr) return;
  const QPointer<BackupTab> self(this);
  ticking_ = clock_->after(tickSeconds, [self] {
    if (self) self->tick();
  });
}

void BackupTab::tick() {
  if (!model_ || clock_ == nullptr) return;
  now_ = clock_->now();
  devices_.setNow(now_);
  emit changed();
  armTick();
}

void BackupTab::loadDevicesIfShown() {
  CloudSync* driver = cloud();
  if (!shown_ || !driver || driver->phase() != SyncStatus::Phase::on) return;
  // A failure shows through the driver's devicesUnreachable.
  driver->loadDevices([](std::optional<CloudError>) {});
}

// ---- What the tab shows ----

bool BackupTab::isOn() const {
  const CloudSync* driver = cloud();
  return driver && driver->phase() == SyncStatus::Phase::on;
}

bool BackupTab::holdsMassDeletion() const {
  const CloudSync* driver = cloud();
  return driver && driver->massDeletion().has_value();
}

double BackupTab::preferredHeight() const {
  const CloudSync* driver = cloud();
  const double height = backupTabPreferredHeight(isOn(), holdsMassDeletion(), driver && driver->stop().has_value());
  return isOn() ? height : height + serviceSectionHeight;
}

bool BackupTab::hasService() const {
  const CloudSync* driver = cloud();
  return driver && driver->hasService();
}

QString BackupTab::serviceAddress() const {
  const CloudSync* driver = cloud();
  if (!driver || !driver->hasService()) return {};
  // The address the hosts stand for, read back into its canonical form.
  const std::string address = Domains::address(driver->domains().hosts.api);
  const auto parsed = BackupServiceAddress::parse(address);
  if (const auto* read = std::get_if<BackupServiceAddress>(&parsed)) return qt(read->text());
  return qt(address);
}

bool BackupTab::canChangeServiceAddress() const {
  const CloudSync* driver = cloud();
  return driver && !isOn() && !driver->isSyncing() && !Domains::shared().hasService();
}

double BackupTab::tabHeight() const { return std::min(preferredHeight(), heightLimit_); }

QString BackupTab::stopText() const {
  const CloudSync* driver = cloud();
  if (!driver || isOn() || !driver->stop()) return {};
  return qt(stopReasonText(*driver->stop()));
}

QString BackupTab::turnOnTitle() const {
  const CloudSync* driver = cloud();
  return qt(localizedString(turnOnButtonKey(driver ? driver->stop() : std::nullopt)));
}

QString BackupTab::eraseFailedText() const {
  return eraseFailed_ ? qt(backupFailureText(eraseFailedCode, false)) : QString();
}

bool BackupTab::isPaused() const { return backupStatusLine(holdsMassDeletion()).isPaused; }
QString BackupTab::statusTitle() const { return qt(localizedString(backupStatusLine(holdsMassDeletion()).titleKey)); }
QString BackupTab::statusSymbol() const { return qt(backupStatusLine(holdsMassDeletion()).symbol); }
BackupTab::StatusColor BackupTab::statusColor() const {
  return backupStatusLine(holdsMassDeletion()).symbolColor == BackupStatusLine::Color::coralText
             ? StatusColor::CoralText
             : StatusColor::Petrol;
}

QString BackupTab::statusDetail() const {
  const CloudSync* driver = cloud();
  if (!driver) return {};
  return qt(backupStatusDetail(driver->saved().lastSuccess, driver->isSyncing(), now_));
}

QString BackupTab::updateWarning() const {
  const CloudSync* driver = cloud();
  if (!driver || !driver->needsUpdate()) return {};
  return qt(backupUpdateWarning(updaterAvailable_));
}

QString BackupTab::lastErrorText() const {
  const CloudSync* driver = cloud();
  if (!isOn() || !driver->lastError()) return {};
  return qt(backupFailureText(*driver->lastError(), false));
}

QString BackupTab::passNotes() const {
  const CloudSync* driver = cloud();
  if (!isOn()) return {};
  const CloudSync::PassNotes& notes = driver->passNotes();
  std::string text;
  const auto add = [&](const std::string& line) { text.append(text.empty() ? "" : "\n").append(line); };
  if (notes.refusedRows > 0) add(localizedCount("backup.note.refusedRows", notes.refusedRows));
  if (notes.keptLocal > 0) add(localizedCount("backup.note.keptLocal", notes.keptLocal));
  if (notes.snapshotTooLarge) add(localizedString("backup.note.snapshotTooLarge"));
  if (notes.journalFull) add(localizedString("backup.note.journalFull"));
  if (notes.passedOver > 0) add(localizedCount("backup.note.passedOver", notes.passedOver));
  return qt(text);
}

QString BackupTab::tokenWarning() const {
  const CloudSync* driver = cloud();
  if (!isOn() || driver->isTokenKept()) return {};
  return qt(localizedString(driver->isPersistent() ? "backup.token.notKept" : "backup.token.memoryOnly"));
}

QString BackupTab::scheduledDeletion() const {
  const CloudSync* driver = cloud();
  if (!driver) return {};
  return qt(scheduledDeletionText(driver->saved().deletionScheduledAt).value_or(std::string()));
}

QString BackupTab::massDeletionMessage() const {
  const CloudSync* driver = cloud();
  if (!driver || !driver->massDeletion()) return {};
  return qt(localizedFormat("backup.massDeletion.message",
                            {massDeletionSummaryText(driver->massDeletion()->summary())}));
}

QString BackupTab::email() const {
  const CloudSync* driver = cloud();
  return driver && driver->saved().email ? qt(*driver->saved().email) : QString();
}

bool BackupTab::devicesUnreachable() const {
  const CloudSync* driver = cloud();
  return driver && driver->devicesUnreachable();
}

QString BackupTab::refusalText() const { return accountRefusal_ ? qt(deviceRefusalText(*accountRefusal_)) : QString(); }

QString BackupTab::confirmationText() const {
  switch (confirmation_) {
    case Confirmation::none:
      return {};
    case Confirmation::disable:
      return "disable";
    case Confirmation::safeErase:
      return "safeErase";
    case Confirmation::erase:
      return "erase";
    case Confirmation::removeDevice:
      return "removeDevice";
  }
  return {};
}

QString BackupTab::removalTitle() const {
  return removingDevice_ ? qt(deviceRemovalTitle(removingDevice_->name)) : QString();
}

// ---- Actions ----

void BackupTab::setConfirmation(Confirmation confirmation) {
  if (confirmation_ == confirmation) return;
  confirmation_ = confirmation;
  if (confirmation_ != Confirmation::removeDevice) removingDevice_.reset();
  emit changed();
}

void BackupTab::setAnswering(bool answering) {
  if (std::exchange(isAnswering_, answering) != answering) emit changed();
}

void BackupTab::setRefusal(std::optional<CloudError> refusal) {
  accountRefusal_ = std::move(refusal);
  emit changed();
}

void BackupTab::setEraseFailed(bool failed) {
  if (std::exchange(eraseFailed_, failed) != failed) emit changed();
}

bool BackupTab::setServiceAddress(const QString& text) {
  CloudSync* driver = cloud();
  if (!driver) return false;
  const auto refuse = [&](std::string_view key) {
    serviceAddressError_ = qt(localizedString(key));
    emit changed();
    return false;
  };
  if (!canChangeServiceAddress()) return refuse("backup.serviceAddress.turnOffFirst");
  std::optional<BackupServiceAddress> address;
  auto parsed = BackupServiceAddress::parse(text.toStdString());
  if (auto* read = std::get_if<BackupServiceAddress>(&parsed)) {
    address = std::move(*read);
  } else if (const auto problem = std::get<BackupServiceAddress::Problem>(parsed);
             problem != BackupServiceAddress::Problem::empty) {
    return refuse(problemKey(problem));
  }
  const Domains domains = BackupServiceAddress::applied(Domains::shared(), address);
  try {
    // The driver first: what it refuses is not stored.
    if (!driver->setService(domains)) return refuse("backup.serviceAddress.turnOffFirst");
  } catch (const ResourceFault&) {
    return refuse("backup.serviceAddress.malformed");
  }
  const bool kept = defaults_ != nullptr && BackupServiceAddress::store(*defaults_, address);
  serviceAddressError_ = kept ? QString() : qt(localizedString("backup.serviceAddress.notKept"));
  emit changed();
  return true;
}

void BackupTab::turnOn() {
  if (model_ && navigation_ && hasService()) navigation_->setBackupWizardPresented(true);
}

void BackupTab::manageAccount() {
  const CloudSync* driver = cloud();
  if (!driver || !driver->hasService()) return;
  if (const std::optional<std::string> url = CloudAPI::pageURL(driver->domains(), "", {}); url && opener_) {
    opener_(*url);
  }
}

void BackupTab::answer(bool send) {
  CloudSync* driver = cloud();
  if (!driver || isAnswering_) return;
  setAnswering(true);
  const QPointer<BackupTab> self(this);
  driver->answerMassDeletion(send, [self] {
    if (BackupTab* tab = self.data()) tab->setAnswering(false);
  });
}

void BackupTab::askRemoval(const QString& deviceId) {
  const CloudSync* driver = cloud();
  if (!driver || !driver->saved().devices) return;
  const auto& list = *driver->saved().devices;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const AccountDevice& device) { return device.id == deviceId.toStdString(); });
  if (found == list.end() || found->current) return;
  confirmation_ = Confirmation::removeDevice;
  removingDevice_ = *found;
  emit changed();
}

void BackupTab::askDisable() { setConfirmation(Confirmation::disable); }

void BackupTab::cancel() { setConfirmation(Confirmation::none); }

void BackupTab::confirmRemoval() {
  CloudSync* driver = cloud();
  const std::optional<AccountDevice> device = removingDevice_;
  accountRefusal_.reset();
  setConfirmation(Confirmation::none);
  emit changed();
  if (!driver || !device) return;
  const QPointer<BackupTab> self(this);
  driver->removeDevice(*device, [self](std::optional<CloudError> failure) {
    if (BackupTab* tab = self.data(); tab && failure) tab->setRefusal(std::move(failure));
  });
}

void BackupTab::confirmDisable() {
  setConfirmation(Confirmation::none);
  if (CloudSync* driver = cloud()) driver->disable(false);
}

void BackupTab::checkBeforeErasing() {
  setConfirmation(Confirmation::none);
  CloudSync* driver = cloud();
  if (!driver) return;
  const QPointer<BackupTab> self(this);
  driver->syncNow([self](bool complete) {
    if (self) self->setConfirmation(complete ? Confirmation::safeErase : Confirmation::erase);
  });
}

void BackupTab::eraseAfterCheck() {
  setConfirmation(Confirmation::none);
  CloudSync* driver = cloud();
  if (!driver) return;
  const QPointer<BackupTab> self(this);
  driver->syncNow([self](bool complete) {
    if (!self) return;
    if (complete) {
      self->disableAndErase();
    } else {
      self->setConfirmation(Confirmation::erase);
    }
  });
}

void BackupTab::erase() {
  setConfirmation(Confirmation::none);
  disableAndErase();
}

void BackupTab::disableAndErase() {
  CloudSync* driver = cloud();
  if (!driver) return;
  setEraseFailed(false);
  const QPointer<BackupTab> self(this);
  const QPointer<AppModel> model(model_);
  // The session ends first; the book is erased only once the driver is off.
  driver->disable(true, [self, model] {
    AppModel* owner = model.data();
    if (!owner) return;
    const bool failed = owner->eraseLocalBook().has_value();
    if (BackupTab* tab = self.data(); tab && failed) tab->setEraseFailed(true);
  });
}

}  // namespace sorrelby
