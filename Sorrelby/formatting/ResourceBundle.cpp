#include "Sorrelby/formatting/ResourceBundle.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/store/DataFolder.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace {

class EmptyBundle final : public ResourceBundle {
 public:
  std::optional<std::string> url(std::string_view, std::string_view, std::string_view) const override {
    return std::nullopt;
  }
  std::optional<std::string> contentsOf(const std::string&) const override { return std::nullopt; }
  std::vector<std::string> localizations() const override { return {}; }
};

struct Main {
  std::mutex mutex;
  std::shared_ptr<const ResourceBundle> bundle;
  std::string language;
  std::shared_ptr<const StringTable> strings;
};

std::shared_ptr<const StringTable> readStringTable(const ResourceBundle& bundle, std::string_view language) {
  try {
    if (auto table = bundle.stringTable(language)) return std::make_shared<const StringTable>(std::move(*table));
  } catch (const std::exception&) {
    // A broken table: every key shows as itself, which the tests of the tables catch.
  }
  return std::make_shared<const StringTable>();
}

void settle(Main& main, std::shared_ptr<const ResourceBundle> bundle, const std::optional<std::string>& override) {
  std::string language = resolveAppLanguage(listAppLanguages(*bundle), override, environmentLanguages());
  auto strings = readStringTable(*bundle, language);
  std::lock_guard lock(main.mutex);
  main.bundle = std::move(bundle);
  main.language = std::move(language);
  main.strings = std::move(strings);
}

Main& mainState() {
  static Main* const instance = [] {
    auto* created = new Main;
    settle(*created, std::make_shared<EmptyBundle>(), std::nullopt);
    return created;
  }();
  return *instance;
}

}  // namespace

std::optional<std::filesystem::path> bundleRelativePath(std::string_view name, std::string_view extension,
                                                        std::string_view folder) {
  if (name.empty()) return std::nullopt;
  std::string file(name);
  if (!extension.empty()) file.append(".").append(extension);
  std::filesystem::path path = std::filesystem::path(std::string(folder)) / file;
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return std::nullopt;
  for (const auto& part : path) {
    if (part == "..") return std::nullopt;
  }
  if (path.native().find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::vector<std::string> stringTableLanguages(const std::vector<std::string>& fileNames) {
  std::vector<std::string> languages;
  const std::string suffix = "." + std::string(stringsExtension);
  for (const auto& file : fileNames) {
    if (file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
    languages.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(languages.begin(), languages.end());
  languages.erase(std::unique(languages.begin(), languages.end()), languages.end());
  return languages;
}

StringTable parseStringTable(std::string_view json) {
  const JSONValue value = JSONValue::parse(json);
  StringTable table;
  for (const auto& [key, text] : value.asObject()) {
    if (!text.isString()) {
      throw DecodingError(DecodingError::Kind::typeMismatch, "the text of \"" + key + "\" is not a text");
    }
    table.emplace(key, text.asString());
  }
  return table;
}

std::optional<std::string> ResourceBundle::contents(std::string_view name, std::string_view extension,
                                                    std::string_view folder) const {
  const auto location = url(name, extension, folder);
  if (!location) return std::nullopt;
  return contentsOf(*location);
}

std::optional<StringTable> ResourceBundle::stringTable(std::string_view language) const {
  const auto json = contents(language, stringsExtension, stringsFolder);
  if (!json) return std::nullopt;
  return parseStringTable(*json);
}

std::shared_ptr<const ResourceBundle> ResourceBundle::main() {
  auto& state = mainState();
  std::lock_guard lock(state.mutex);
  return state.bundle;
}

void ResourceBundle::setMain(std::shared_ptr<const ResourceBundle> bundle, std::optional<std::string> languageOverride) {
  if (!bundle) bundle = std::make_shared<EmptyBundle>();
  settle(mainState(), std::move(bundle), languageOverride);
}

std::string ResourceBundle::mainLanguage() {
  auto& state = mainState();
  std::lock_guard lock(state.mutex);
  return state.language;
}

std::shared_ptr<const StringTable> ResourceBundle::mainStringTable() {
  auto& state = mainState();
  std::lock_guard lock(state.mutex);
  return state.strings;
}

FolderBundle::FolderBundle(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> FolderBundle::url(std::string_view name, std::string_view extension,
                                             std::string_view folder) const {
  const auto relative = bundleRelativePath(name, extension, folder);
  if (!relative) return std::nullopt;
  const std::filesystem::path path = root_ / *relative;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path.string();
}

std::optional<std::string> FolderBundle::contentsOf(const std::string& url) const {
  bool tooLarge = false;
  return DataFolder::readWholeFile(url, maxResourceSize, tooLarge);
}

std::vector<std::string> FolderBundle::localizations() const {
  std::vector<std::string> files;
  std::error_code error;
  std::filesystem::directory_iterator entries(root_ / stringsFolder, error);
  if (error) return {};
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::error_code kindError;
    if (entries->is_regular_file(kindError)) files.push_back(entries->path().filename().string());
  }
  return stringTableLanguages(files);
}

}  // namespace sorrelby
