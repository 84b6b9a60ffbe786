#pragma once
// UTF-8 text as Qt's strings, as the models hand it to QML.

#include <QString>

#include <string_view>

namespace sorrelby {

inline QString qt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace sorrelby
