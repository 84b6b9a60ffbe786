#include "Sorrelby/resources/CloudAPI.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace {

QUrl addressOf(std::string_view host) {
  return QUrl(QString::fromStdString(Domains::address(host)), QUrl::StrictMode);
}

// Percent-encoded but for the unreserved characters, so that no "&", "=", "+" or "#"
// of a name or value changes what the query says.
QByteArray queryPart(const std::string& text) {
  return QUrl::toPercentEncoding(QString::fromStdString(text));
}

}  // namespace

void fromJSON(const JSONValue& json, CloudAPI::Info::Limits& out) {
  const JSONObject& object = json.asObject();
  out = CloudAPI::Info::Limits{required<std::int64_t>(object, "clockSkewToleranceSeconds"),
                               required<std::int64_t>(object, "codeTtlMinutes"),
                               required<std::int64_t>(object, "passwordMinLength"),
                               required<std::int64_t>(object, "passwordMaxLength"),
                               required<std::int64_t>(object, "accountDeletionDelayDays"),
                               required<std::int64_t>(object, "inactivityDeletionMonths"),
                               required<std::int64_t>(object, "maxBatchBytes"),
                               required<std::int64_t>(object, "maxSnapshotBytes")};
}

void fromJSON(const JSONValue& json, CloudAPI::Info& out) {
  out = CloudAPI::Info{required<CloudAPI::Info::Limits>(json.asObject(), "x-limits")};
}

void fromJSON(const JSONValue& json, CloudAPI::Server& out) {
  out = CloudAPI::Server{required<std::string>(json.asObject(), "url")};
}

void fromJSON(const JSONValue& json, CloudAPI& out) {
  const JSONObject& object = json.asObject();
  out = CloudAPI{required<CloudAPI::Info>(object, "info"), required<std::vector<CloudAPI::Server>>(object, "servers")};
}

CloudAPI CloudAPI::load(const ResourceBundle& bundle) {
  const JSONValue json = requiredJSON(bundle, "cloud.openapi");
  return decodingResource(resourceFile("cloud.openapi"), [&] { return decodeAs<CloudAPI>(json); });
}

const CloudAPI& CloudAPI::shared() {
  static const CloudAPI value = loadingOrStopping("CloudAPI", [] { return load(*ResourceBundle::main()); });
  return value;
}

std::string CloudAPI::hostKey(const Domains& domains) {
  const QUrl address = addressOf(domains.hosts.api);
  if (!address.isValid()) {
    throw ResourceFault(resourceFile("domains"), "the api host \"" + domains.hosts.api + "\" makes no valid address");
  }
  std::string key = address.host(QUrl::FullyEncoded).toStdString();
  if (address.port() >= 0) key += ":" + std::to_string(address.port());
  return key;
}

const std::string& CloudAPI::hostKey() {
  static const std::string key = loadingOrStopping("CloudAPI", [] { return hostKey(Domains::shared()); });
  return key;
}

std::optional<std::string> CloudAPI::pageURL(const Domains& domains, std::string_view path,
                                              const std::map<std::string, std::string>& query) {
  QUrl address = addressOf(domains.hosts.account + "/");
  if (!address.isValid()) return std::nullopt;
  while (path.starts_with('/')) path.remove_prefix(1);
  address.setPath(address.path() + QString::fromUtf8(path.data(), qsizetype(path.size())), QUrl::DecodedMode);
  if (!query.empty()) {
    // The map holds its names in the order of their bytes, which for UTF-8 is the
    // order of their character codes: "B" before "a".
    QByteArray items;
    for (const auto& [name, value] : query) {
      if (!items.isEmpty()) items += '&';
      items += queryPart(name) + '=' + queryPart(value);
    }
    address.setQuery(QString::fromLatin1(items), QUrl::StrictMode);
  }
  if (!address.isValid()) return std::nullopt;
  return address.toString(QUrl::FullyEncoded).toStdString();
}

std::optional<std::string> CloudAPI::pageURL(std::string_view path, const std::map<std::string, std::string>& query) {
  return pageURL(Domains::shared(), path, query);
}

}  // namespace sorrelby
