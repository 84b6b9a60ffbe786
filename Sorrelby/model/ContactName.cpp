#include "Sorrelby/model/ContactName.h"

#include "core/text/Text.h"

namespace sorrelby {

std::string displayName(const Contact& contact) {
  std::string name = Text::trimmed(contact.firstName);
  const std::string last = contact.lastName ? Text::trimmed(*contact.lastName) : std::string();
  if (!name.empty() && !last.empty()) name.push_back(' ');
  return name + last;
}

}  // namespace sorrelby
