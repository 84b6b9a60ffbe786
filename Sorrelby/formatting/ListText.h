#pragma once
// Texts joined as a list in the way of the formatting locale: "Ann, Bob and Cleo",
// "Ann, Bob et Cleo". No text gives "".

#include <string>
#include <vector>

namespace sorrelby {

// ICU's "and" list of the formatting locale, wide; the texts one after the other,
// separated by ", ", when the locale has no list pattern.
std::string andListText(const std::vector<std::string>& texts);

}  // namespace sorrelby
