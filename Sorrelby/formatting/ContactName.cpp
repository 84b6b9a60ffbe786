#include "Sorrelby/formatting/ContactName.h"

#include <algorithm>
#include <array>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/Localized.h"
#include "core/text/Text.h"

namespace sorrelby {

namespace {

// Languages that write the family name before the given name.
bool familyNameFirst(std::string_view language) {
  static constexpr std::array<std::string_view, 4> languages = {"zh", "ja", "ko", "hu"};
  const std::string_view code = language.substr(0, language.find_first_of("_-@"));
  return std::ranges::find(languages, code) != languages.end();
}

}  // namespace

std::string displayName(const Contact& contact) { return displayName(contact, formattingLocale().getLanguage()); }

std::string displayName(const Contact& contact, std::string_view language) {
  const std::string first = Text::trimmed(contact.firstName);
  const std::string last = contact.lastName ? Text::trimmed(*contact.lastName) : std::string();
  if (first.empty()) return last;
  if (last.empty()) return first;
  return familyNameFirst(language) ? last + " " + first : first + " " + last;
}

std::string builtInName(std::string_view groupId) {
  return localizedString(groupId == ContactGroup::workId ? "group.work" : "group.family");
}

}  // namespace sorrelby
