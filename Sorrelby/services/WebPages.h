#pragma once
// Opens pages of the web in the user's default browser. The views install the
// desktop's opener when they are made; before that, and in tests that install none,
// nothing opens. Main thread.

#include <functional>
#include <string>

namespace sorrelby {

// Opens the address; false when it could not be handed to a browser.
using WebPageOpener = std::function<bool(const std::string& url)>;

// Replaces the opener (none: nothing opens); gives the one it replaced.
WebPageOpener setWebPageOpener(WebPageOpener opener);
// Hands the address to the opener; false when there is none or it failed.
bool openWebPage(const std::string& url);

}  // namespace sorrelby
