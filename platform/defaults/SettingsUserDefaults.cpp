#include "platform/defaults/SettingsUserDefaults.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include "platform/Diagnostics.h"
#include "platform/files/SetAside.h"

namespace sorrelby {

namespace {

QString qtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

const char* statusText(QSettings::Status status) {
  return status == QSettings::FormatError ? "its format is not readable" : "it cannot be reached";
}

}  // namespace

SettingsUserDefaults::SettingsUserDefaults(std::filesystem::path file)
    : SettingsUserDefaults(std::move(file), Options()) {}

SettingsUserDefaults::SettingsUserDefaults(std::filesystem::path file, Options options)
    : UserDefaults(options.launchArguments, std::move(options.languages)), file_(std::move(file)) {
  QSettings::Status status = QSettings::NoError;
  {
    QSettings settings(qtPath(file_), QSettings::IniFormat);
    status = settings.status();
    if (status == QSettings::NoError) {
      for (const QString& key : settings.allKeys()) {
        const QVariant stored = settings.value(key);
        if (stored.typeId() != QMetaType::QString) continue;  // not a text: not ours
        if (auto value = DefaultsValue::fromStoredText(stored.toString().toStdString())) {
          values_.emplace(key.toStdString(), std::move(*value));
        }
      }
    }
  }
  if (status == QSettings::NoError) return;

  std::filesystem::path moved;
  const std::error_code error =
      SetAside::moveAside(file_, "unreadable", SetAside::fileStamp(options.now(), false), &moved);
  if (!error) {
    setAside_ = moved;
    say(std::string("UserDefaults: set aside ") + file_.string() + " as " + moved.string() + ", " +
        statusText(status) + "; starting with empty defaults");
  } else {
    writable_ = false;
    say(std::string("UserDefaults: ") + file_.string() + " is left as it is, " + statusText(status) +
        ", and cannot be set aside (" + error.message() + "); nothing is kept after this run");
  }
}

std::optional<std::filesystem::path> SettingsUserDefaults::standardFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) return std::nullopt;
  return std::filesystem::path(folder.toStdString()) / "Sorrelby" / "Sorrelby.ini";
}

std::optional<DefaultsValue> SettingsUserDefaults::persistentValue(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool SettingsUserDefaults::set(const std::string& key, DefaultsValue value) {
  std::optional<std::string> text = value.storedText();
  if (!text) {
    say("UserDefaults: " + key + " is not stored, a number that is not finite cannot be written");
    return false;
  }
  values_.insert_or_assign(key, std::move(value));
  return store(key, text);
}

bool SettingsUserDefaults::remove(const std::string& key) {
  values_.erase(key);
  return store(key, std::nullopt);
}

bool SettingsUserDefaults::store(const std::string& key, const std::optional<std::string>& text) {
  if (!writable_) return false;
  // A fresh QSettings for every write: its status tells about this write alone.
  QSettings settings(qtPath(file_), QSettings::IniFormat);
  if (text) {
    settings.setValue(QString::fromStdString(key), QString::fromStdString(*text));
  } else {
    settings.remove(QString::fromStdString(key));
  }
  settings.sync();
  if (settings.status() == QSettings::NoError) return true;
  say(std::string("UserDefaults: a write of ") + key + " did not reach " + file_.string() + ", " +
      statusText(settings.status()));
  return false;
}

}  // namespace sorrelby
