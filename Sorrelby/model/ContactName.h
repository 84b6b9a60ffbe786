#pragma once
// How the program names a contact: the first name as given name and the last name
// (when there is one) as family name, in the given-then-family order of the
// languages the program speaks.

#include <string>

#include "core/state/Contact.h"

namespace sorrelby {

// Contact.displayName: "Marie Curie", "Marie" without a last name, "Curie" without a
// first name; white space around each part is dropped.
std::string displayName(const Contact& contact);

}  // namespace sorrelby
