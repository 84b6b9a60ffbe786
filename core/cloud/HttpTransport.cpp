#include "core/cloud/HttpTransport.h"

#include <algorithm>

namespace sorrelby::HttpHeader {

namespace {
char lowered(char c) noexcept { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

bool sameName(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowered(x) == lowered(y);
         });
}

std::optional<std::string> value(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [n, v] : headers) {
    if (sameName(n, name)) return v;
  }
  return std::nullopt;
}

void set(HttpHeaders& headers, std::string name, std::string value) {
  auto first = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
  if (first == headers.end()) {
    headers.emplace_back(std::move(name), std::move(value));
    return;
  }
  *first = {std::move(name), std::move(value)};
  headers.erase(std::remove_if(std::next(first), headers.end(),
                               [&](const auto& h) { return sameName(h.first, first->first); }),
                headers.end());
}

void remove(HttpHeaders& headers, std::string_view name) {
  std::erase_if(headers, [&](const auto& h) { return sameName(h.first, name); });
}

}  // namespace sorrelby::HttpHeader
