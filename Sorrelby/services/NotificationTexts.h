#pragma once
// What the user reads of one planned reminder: its title (none shows an empty title)
// and its body. The model writes them, the notification service shows them.

#include <optional>
#include <string>

namespace sorrelby {

struct NotificationTexts {
  std::optional<std::string> title;
  std::string body;
};

}  // namespace sorrelby
