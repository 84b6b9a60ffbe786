#pragma once
// The desktop's clipboard as the share form uses it: one plain text put on it in place
// of what it held. The program's is QClipboard's (in the views); tests record.

#include <string>

namespace sorrelby {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const std::string& text) = 0;
};

}  // namespace sorrelby
