// The file and version endpoints of CloudClient.

#include "core/cloud/CloudClient.h"

namespace sorrelby {

namespace {

struct FileList {
  std::vector<FileEntry> files;
};

void fromJSON(const JSONValue& json, FileList& out) {
  out = FileList{required<std::vector<FileEntry>>(json.asObject(), "files")};
}

// The version list travels under "files", not "versions".
struct VersionList {
  std::vector<VersionEntry> files;
};

void fromJSON(const JSONValue& json, VersionList& out) {
  out = VersionList{required<std::vector<VersionEntry>>(json.asObject(), "files")};
}

}  // namespace

FileListing CloudClient::listFiles(std::stop_token stop) const {
  HttpHeaders headers;
  if (region_) headers.emplace_back("Device-Region", *region_);
  const auto answer = send("GET", "files", {}, std::nullopt, std::nullopt, headers, true, {200}, stop);
  FileListing listing{CloudAnswer::decoded<FileList>(answer).files, std::nullopt};
  const auto date = answer.header("Date");
  listing.serverDate = date ? parseServerDate(*date) : std::nullopt;
  return listing;
}

StoredFile CloudClient::readFile(const std::string& name, std::stop_token stop) const {
  auto answer = send("GET", "files/" + name, {}, std::nullopt, std::nullopt, {}, true, {200}, stop);
  std::string etag = answer.header("ETag").value_or("");
  return StoredFile{std::move(answer.body), std::move(etag)};
}

FileEntry CloudClient::writeFile(const std::string& name, const std::string& content,
                                 const std::optional<std::string>& etag, std::stop_token stop) const {
  HttpHeaders headers{{"Content-Type", "application/octet-stream"}};
  if (etag) {
    headers.emplace_back("If-Match", *etag);
  } else {
    headers.emplace_back("If-None-Match", "*");
  }
  const auto answer = send("PUT", "files/" + name, {}, std::nullopt, content, headers, true, {200}, stop);
  return CloudAnswer::decoded<FileEntry>(answer);
}

void CloudClient::deleteFile(const std::string& name, const std::string& etag, std::stop_token stop) const {
  send("DELETE", "files/" + name, {}, std::nullopt, std::nullopt, {{"If-Match", etag}}, true, {204}, stop);
}

std::vector<VersionEntry> CloudClient::versions(CalendarDate day, std::stop_token stop) const {
  const auto answer =
      send("GET", "versions", {{"date", day.description()}}, std::nullopt, std::nullopt, {}, true, {200}, stop);
  return CloudAnswer::decoded<VersionList>(answer).files;
}

std::string CloudClient::readVersion(const std::string& first, const std::string& second,
                                     std::stop_token stop) const {
  return send("GET", "versions/" + first + "/" + second, {}, std::nullopt, std::nullopt, {}, true, {200}, stop).body;
}

}  // namespace sorrelby
