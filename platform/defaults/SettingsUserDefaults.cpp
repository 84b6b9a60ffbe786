#include "platform/defaults/SettingsUserDefaults.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <tuple>

#include "platform/Diagnostics.h"
#include "platform/files/PrivateFiles.h"
#include "platform/files/SetAside.h"

namespace sorrelby {

namespace {

QString qtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

const char* statusText(QSettings::Status status) {
  return status == QSettings::FormatError ? "its format is not readable" : "it cannot be reached";
}

// Why the file is not even given to QSettings; none when it may be read (or is missing).
std::optional<std::string> unfitFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return std::nullopt;
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > SettingsUserDefaults::maxFileBytes) {
    return "it is larger than " + std::to_string(SettingsUserDefaults::maxFileBytes) + " bytes";
  }
  return std::nullopt;
}

}  // namespace

SettingsUserDefaults::SettingsUserDefaults(std::filesystem::path file)
    : SettingsUserDefaults(std::move(file), Options()) {}

SettingsUserDefaults::SettingsUserDefaults(std::filesystem::path file, Options options)
    : UserDefaults(options.launchArguments, std::move(options.languages)), file_(std::move(file)) {
  // For the user alone, the folder and what is in it (set-aside files too).
  std::ignore = PrivateFiles::ensureFolder(file_.parent_path());
  std::ignore = PrivateFiles::tightenFiles(file_.parent_path(), "");
  std::optional<std::string> problem = unfitFile(file_);
  if (!problem) {
    QSettings settings(qtPath(file_), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) problem = statusText(settings.status());
    if (!problem) {
      for (const QString& key : settings.allKeys()) {
        const QVariant stored = settings.value(key);
        if (stored.typeId() != QMetaType::QString) continue;  // not a text: not ours
        if (auto value = DefaultsValue::fromStoredText(stored.toString().toStdString())) {
          values_.emplace(key.toStdString(), std::move(*value));
        }
      }
    }
  }
  if (!problem) return;

  std::filesystem::path moved;
  const std::error_code error =
      SetAside::moveAside(file_, "unreadable", SetAside::fileStamp(options.now(), false), &moved);
  if (!error) {
    setAside_ = moved;
    say(std::string("UserDefaults: set aside ") + file_.string() + " as " + moved.string() + ", " + *problem +
        "; starting with empty defaults");
  } else {
    writable_ = false;
    say(std::string("UserDefaults: ") + file_.string() + " is left as it is, " + *problem +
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
  DefaultsValue::Unstorable why{};
  std::optional<std::string> text = value.storedText(&why);
  if (!text) {
    say("UserDefaults: " + key + " is not stored, " +
        (why == DefaultsValue::Unstorable::notFinite ? "a number that is not finite" : "a text that is not UTF-8") +
        " cannot be written");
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
  // A file this write created has the umask's mode: narrowed at once.
  std::ignore = PrivateFiles::tightenFile(file_);
  if (settings.status() == QSettings::NoError) return true;
  say(std::string("UserDefaults: a write of ") + key + " did not reach " + file_.string() + ", " +
      statusText(settings.status()));
  return false;
}

}  // namespace sorrelby
