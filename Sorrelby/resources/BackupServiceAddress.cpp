#include "Sorrelby/resources/BackupServiceAddress.h"

#include <utility>

#include "Sorrelby/resources/Domains.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::variant<BackupServiceAddress, BackupServiceAddress::Problem> BackupServiceAddress::parse(std::string_view typed) {
  const std::string_view text = trimmed(typed);
  if (text.empty()) return Problem::empty;
  const bool hasScheme = text.find("://") != std::string_view::npos;
  auto parsed = ServerAddress::parse(hasScheme ? std::string(text) : "https://" + std::string(text));
  if (auto* problem = std::get_if<Problem>(&parsed)) return *problem;
  ServerAddress read = std::get<ServerAddress>(std::move(parsed));
  // The reader takes a final "/v1" for the language servers' own prefix and leaves it
  // out; of this service's address it is a part of the path like any other.
  const std::size_t authority = hasScheme ? text.find("://") + 3 : 0;
  std::string_view path = text.substr(authority);
  path = path.find('/') == std::string_view::npos ? std::string_view() : path.substr(path.find('/'));
  while (path.ends_with('/')) path.remove_suffix(1);
  if (path.ends_with("/v1")) read.basePath += "/v1";
  return BackupServiceAddress{std::move(read)};
}

std::string BackupServiceAddress::text() const { return address.text(); }

std::string BackupServiceAddress::hostEntry() const {
  std::string written = address.text();
  return address.isSecure ? written.substr(std::string_view("https://").size()) : written;
}

std::optional<BackupServiceAddress> BackupServiceAddress::stored(const UserDefaults& defaults) {
  const std::optional<std::string> text = defaults.string(defaultsKey);
  if (!text) return std::nullopt;
  auto parsed = parse(*text);
  if (auto* read = std::get_if<BackupServiceAddress>(&parsed)) return std::move(*read);
  return std::nullopt;
}

bool BackupServiceAddress::store(UserDefaults& defaults, const std::optional<BackupServiceAddress>& service) {
  if (!service) return defaults.remove(defaultsKey);
  return defaults.set(defaultsKey, DefaultsValue(service->text()));
}

Domains BackupServiceAddress::applied(Domains domains, const std::optional<BackupServiceAddress>& service) {
  if (service) {
    domains.hosts.api = service->hostEntry();
    domains.hosts.account = service->hostEntry();
  }
  return domains;
}

}  // namespace sorrelby
