#pragma once
// Where the program's resource files come from (the JSON resources, the string
// tables) and the main bundle that every loader and every localized text reads.
//
// A string table is "strings/<language>.json": one flat JSON object from key to text.
// The languages a bundle is localized in are the string tables it holds.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

// Key -> text of one language.
using StringTable = std::map<std::string, std::string, std::less<>>;

// The folder of the string tables, and the extension of their files.
inline constexpr std::string_view stringsFolder = "strings";
inline constexpr std::string_view stringsExtension = "json";
// Our own files, none near this size: a larger one is not read.
inline constexpr std::uintmax_t maxResourceSize = std::uintmax_t{64} << 20;

// The path of folder/name.extension inside a bundle, relative to its root; none when
// it could lead out of the root (an absolute path, a ".." step, a NUL).
std::optional<std::filesystem::path> bundleRelativePath(std::string_view name, std::string_view extension,
                                                        std::string_view folder);
// The languages of the files of a strings folder: the names of the ".json" files
// without it, sorted, each once.
std::vector<std::string> stringTableLanguages(const std::vector<std::string>& fileNames);

// Reads a string table. Throws DecodingError when the text is not JSON, not an
// object, or holds a value that is not a text.
StringTable parseStringTable(std::string_view json);

class ResourceBundle {
 public:
  virtual ~ResourceBundle() = default;

  // The location of the resource `name`.`extension` in `folder` ("content/fr", or empty
  // for the top level), to be read with contentsOf; nothing when the bundle lacks it.
  virtual std::optional<std::string> url(std::string_view name, std::string_view extension,
                                         std::string_view folder = {}) const = 0;
  // The bytes at a location that url() gave; nothing when they cannot be read.
  virtual std::optional<std::string> contentsOf(const std::string& url) const = 0;
  // The languages of the string tables present, sorted, each once.
  virtual std::vector<std::string> localizations() const = 0;

  // The bytes of a resource; nothing when the bundle lacks it or it cannot be read.
  std::optional<std::string> contents(std::string_view name, std::string_view extension,
                                      std::string_view folder = {}) const;
  // The string table of a language; nothing when the bundle has none. Throws
  // DecodingError when the table is there but broken.
  std::optional<StringTable> stringTable(std::string_view language) const;

  // The main bundle: an empty one until setMain is called.
  static std::shared_ptr<const ResourceBundle> main();
  // Makes `bundle` the main bundle and settles the language it runs in for the rest of
  // the run (or the next setMain): the first of its preferred localizations for the
  // stored language override and the user's languages in the environment
  // (resolveAppLanguage, AppLanguage.h). Its string table for that language is read
  // here; a broken table counts as empty, so every key shows as itself.
  static void setMain(std::shared_ptr<const ResourceBundle> bundle,
                      std::optional<std::string> languageOverride = std::nullopt);
  // The language the main bundle runs in.
  static std::string mainLanguage();
  // The main bundle's string table for that language.
  static std::shared_ptr<const StringTable> mainStringTable();
};

// A bundle over a folder of the file system: the source tree's "resources/" for
// tests and for runs from the build folder. Locations are file paths. A name or
// folder that would lead out of the root (an absolute path, a ".." step) finds nothing.
class FolderBundle final : public ResourceBundle {
 public:
  explicit FolderBundle(std::filesystem::path root);

  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder = {}) const override;
  std::optional<std::string> contentsOf(const std::string& url) const override;
  std::vector<std::string> localizations() const override;

  const std::filesystem::path& root() const noexcept { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace sorrelby
