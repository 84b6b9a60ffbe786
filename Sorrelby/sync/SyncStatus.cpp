#include "Sorrelby/sync/SyncStatus.h"

#include "core/engine/RawText.h"

#include <utility>

namespace sorrelby {

SyncStatus::SyncStatus(QObject* parent) : QObject(parent) {}

void SyncStatus::setHasService(bool value) {
  if (std::exchange(hasService_, value) != value) emit hasServiceChanged();
}

std::string_view rawText(SyncStatus::Phase phase) noexcept {
  switch (phase) {
    case SyncStatus::Phase::off:
      return "off";
    case SyncStatus::Phase::on:
      return "on";
  }
  return "off";
}

std::optional<SyncStatus::Phase> phaseFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {SyncStatus::Phase::off, SyncStatus::Phase::on});
}

std::string_view rawText(SyncStatus::Stop stop) noexcept {
  switch (stop) {
    case SyncStatus::Stop::signedOut:
      return "unauthenticated";
    case SyncStatus::Stop::deviceRemoved:
      return "device_removed";
    case SyncStatus::Stop::newDevice:
      return "newDevice";
    case SyncStatus::Stop::accountDeleted:
      return "accountDeleted";
  }
  return "unauthenticated";
}

std::optional<SyncStatus::Stop> stopFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {SyncStatus::Stop::signedOut, SyncStatus::Stop::deviceRemoved,
                                        SyncStatus::Stop::newDevice, SyncStatus::Stop::accountDeleted});
}

}  // namespace sorrelby
