#pragma once
// A sign-in link handed to the program ("sorrelby://signin?code=..."), from its own
// command line or from a later launch: only a link that carries a valid code does
// anything. It opens the settings window at the backup tab; while backup is off it
// also opens the backup wizard with the code filled in. Any other text is ignored.
// Main thread only.
//
// The model's own openSigninLink takes this over once it exists.

#include <string_view>

namespace sorrelby {

class AppModel;

void openSigninLink(AppModel& model, std::string_view text);

}  // namespace sorrelby
