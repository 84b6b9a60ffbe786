#include "core/news/CountryContent.h"

#include <algorithm>

#include "core/text/Text.h"

namespace sorrelby::CountryContent {

std::optional<std::string> knownCountry(std::optional<std::string_view> code, const std::vector<std::string>& known) {
  if (!code) return std::nullopt;
  std::string folder = Text::lowercased(*code, "");
  if (std::find(known.begin(), known.end(), folder) == known.end()) return std::nullopt;
  return folder;
}

Notice notice(std::optional<std::string_view> code, const std::vector<std::string>& known) {
  if (!code) return Notice::chooseCountry();
  if (knownCountry(code, known)) return Notice::none();
  return Notice::noData(std::string(*code));
}

}  // namespace sorrelby::CountryContent
