#include "platform/notifications/PendingRequestsFile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "core/values/JSONCoding.h"
#include "platform/files/SetAside.h"

namespace sorrelby::PendingRequestsFile {

namespace {

constexpr qint64 readStep = 64 * 1024;

QString qPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Throws DecodingError with a message that names keys, never the file's own text.
std::vector<NotificationCenter::Request> decode(const std::string& bytes) {
  JSONValue json;
  try {
    json = JSONValue::parse(bytes);
  } catch (const DecodingError&) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "not JSON");  // the parser's words quote the file
  }
  const auto stored = required<std::vector<NotificationCenter::Request>>(json.asObject(), "pending");
  std::vector<NotificationCenter::Request> requests;
  std::set<std::string> seen;
  for (const auto& request : stored) {
    if (!request.trigger.localDateTime()) {
      throw DecodingError(DecodingError::Kind::dataCorrupted, "pending: a trigger names no real moment");
    }
    if (seen.insert(request.identifier).second) requests.push_back(request);
  }
  return requests;
}

}  // namespace

Loaded load(const std::filesystem::path& folder, Instant now) {
  const std::filesystem::path file = folder / fileName;
  Loaded loaded;
  QFile in(qPath(file));
  if (!in.exists()) return loaded;
  if (in.size() > static_cast<qint64>(sizeLimit)) {
    loaded.problem = "larger than " + std::to_string(sizeLimit) + " bytes";
  } else if (!in.open(QIODevice::ReadOnly)) {
    loaded.problem = in.errorString().toStdString();
  } else {
    // Read in steps up to one byte past the limit: a single read of the limit would
    // take the limit's whole size in memory for a file of a few hundred bytes.
    QByteArray bytes;
    while (bytes.size() <= static_cast<qsizetype>(sizeLimit)) {
      const QByteArray step = in.read(std::min<qint64>(readStep, static_cast<qint64>(sizeLimit) + 1 - bytes.size()));
      if (step.isEmpty()) break;
      bytes += step;
    }
    in.close();
    try {
      if (bytes.size() > static_cast<qsizetype>(sizeLimit)) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "too large");
      }
      loaded.requests = decode(bytes.toStdString());
      return loaded;
    } catch (const std::exception& error) {
      loaded.problem = error.what();
    }
  }
  const auto stamp = SetAside::fileStamp(
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(now.secondsSince1970))),
      false);
  std::filesystem::path moved;
  if (const std::error_code error = SetAside::moveAside(file, "unreadable", stamp, &moved)) {
    loaded.problem += "; could not be set aside: " + error.message();
  } else {
    loaded.setAside = moved;
  }
  return loaded;
}

std::error_code save(const std::filesystem::path& folder, const std::vector<NotificationCenter::Request>& requests) {
  JSONObject object;
  put(object, "pending", requests);
  const std::string text = JSONValue(std::move(object)).canonical();
  QSaveFile out(qPath(folder / fileName));
  // For the user alone: the new file takes the place of the old one with this mode.
  if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !out.commit()) {
    return std::make_error_code(std::errc::io_error);
  }
  return {};
}

}  // namespace sorrelby::PendingRequestsFile
