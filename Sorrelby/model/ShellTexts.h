#pragma once
// The texts of the window's shell that depend on the model: the toast's shown text and
// the description of a search that found nothing.

#include <string>
#include <string_view>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

// The toast's text as shown: its masked text while names are masked (by the saved
// setting or for a capture) and it has one, else its message.
std::string toastShownText(const AppModelTypes::Toast& toast, bool maskAgendaTitles, bool maskedForCapture);

// "search.noResult" with the search text trimmed of white space and line ends; a query
// ending in "." is never followed by a second one.
std::string noResultText(std::string_view search);

}  // namespace sorrelby
