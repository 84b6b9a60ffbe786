#pragma once
// The program's diagnostics: plain lines on standard output, each starting with the
// name of the component that writes it ("BookDatabase: write failed, ..."). Never a
// secret, never the user's data.

#include <string_view>

namespace sorrelby {

// Writes the line and a line feed in one call, so that lines of two threads never mix.
void say(std::string_view line);

}  // namespace sorrelby
