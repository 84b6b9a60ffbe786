#pragma once
// How the program names a contact and a group that has no name of its own.

#include <string>
#include <string_view>

#include "core/state/Contact.h"

namespace sorrelby {

// Contact.displayName: the first name as given name and the last name (when there is
// one) as family name, in the order of the formatting locale: "Marie Curie", family
// name first in Chinese, Japanese, Korean and Hungarian ("Curie Marie"); "Marie"
// without a last name, "Curie" without a first name. White space around each part
// is dropped.
std::string displayName(const Contact& contact);
// The same in the order of the language `language` ("hu", "ja_JP", ...).
std::string displayName(const Contact& contact, std::string_view language);

// ContactGroup.builtInName: the localized name of "group.work" for the id "work",
// of "group.family" for every other id.
std::string builtInName(std::string_view groupId);

}  // namespace sorrelby
