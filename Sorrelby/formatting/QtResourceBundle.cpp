#include "Sorrelby/formatting/QtResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sorrelby {

QtResourceBundle::QtResourceBundle(QString root) : root_(std::move(root)) {}

std::optional<std::string> QtResourceBundle::url(std::string_view name, std::string_view extension,
                                                 std::string_view folder) const {
  const auto relative = bundleRelativePath(name, extension, folder);
  if (!relative) return std::nullopt;
  const QString path = root_ + "/" + QString::fromStdString(relative->generic_string());
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtResourceBundle::contentsOf(const std::string& url) const {
  QFile file(QString::fromStdString(url));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  if (file.size() > static_cast<qint64>(maxResourceSize)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes.toStdString();
}

std::vector<std::string> QtResourceBundle::localizations() const {
  const QDir strings(root_ + "/" + QString::fromUtf8(stringsFolder.data(), stringsFolder.size()));
  std::vector<std::string> files;
  for (const QString& file : strings.entryList(QDir::Files)) files.push_back(file.toStdString());
  return stringTableLanguages(files);
}

}  // namespace sorrelby
