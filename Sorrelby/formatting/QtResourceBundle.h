#pragma once
// A bundle read through Qt's file access: the program's own resources, compiled into
// the executable under ":/resources", or any folder of the file system. Locations
// are Qt file paths. A name or folder that would lead out of the root finds nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "Sorrelby/formatting/ResourceBundle.h"

namespace sorrelby {

class QtResourceBundle final : public ResourceBundle {
 public:
  // Where the executable keeps the "resources/" folder of the source tree.
  static constexpr const char* compiledRoot = ":/resources";

  explicit QtResourceBundle(QString root = compiledRoot);

  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder = {}) const override;
  std::optional<std::string> contentsOf(const std::string& url) const override;
  std::vector<std::string> localizations() const override;

  const QString& root() const noexcept { return root_; }

 private:
  QString root_;
};

}  // namespace sorrelby
