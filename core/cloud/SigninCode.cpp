#include "core/cloud/SigninCode.h"

#include <algorithm>
#include <vector>

#include "core/text/Text.h"

namespace sorrelby::SigninCode {
namespace {

bool isSeparator(std::string_view character) {
  return std::find(separators.begin(), separators.end(), character) != separators.end();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Characters a URL query may hold as they are (RFC 3986: unreserved, sub-delims,
// ":", "@", "/", "?"); "%" only starts an escape.
bool isQueryCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

// The percent-decoded text of one piece of a query, or nothing when an escape is
// broken or the decoded bytes are not UTF-8. "+" stays "+".
std::optional<std::string> percentDecoded(std::string_view piece) {
  std::string out;
  out.reserve(piece.size());
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] != '%') {
      out += piece[i];
      continue;
    }
    if (i + 2 >= piece.size()) return std::nullopt;
    const int high = hexValue(piece[i + 1]);
    const int low = hexValue(piece[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (!Text::isValidUTF8(out)) return std::nullopt;
  return out;
}

struct QueryItem {
  std::string name;
  std::optional<std::string> value;  // absent when the item has no "="
};

// The items of a percent-encoded query, or nothing when the query is not
// well-formed percent-encoded text. An empty query has no items.
std::optional<std::vector<QueryItem>> queryItems(std::string_view query) {
  if (!std::all_of(query.begin(), query.end(), [](char c) { return c == '%' || isQueryCharacter(c); })) {
    return std::nullopt;
  }
  std::vector<QueryItem> items;
  if (query.empty()) return items;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    const std::size_t equals = piece.find('=');
    auto name = percentDecoded(piece.substr(0, equals));
    if (!name) return std::nullopt;
    QueryItem item{std::move(*name), std::nullopt};
    if (equals != std::string_view::npos) {
      item.value = percentDecoded(piece.substr(equals + 1));
      if (!item.value) return std::nullopt;
    }
    items.push_back(std::move(item));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return items;
}

}  // namespace

std::optional<std::string> normalized(std::string_view text) {
  std::string kept;
  for (std::string_view character : Text::characters(text)) {
    if (Text::isWhiteSpace(character) || isSeparator(character)) continue;
    kept += character;
  }
  std::string code = Text::uppercased(kept, "");
  // Eight bytes of the alphabet are exactly eight characters of it.
  if (code.size() != length) return std::nullopt;
  for (char c : code) {
    if (alphabet.find(c) == std::string_view::npos) return std::nullopt;
  }
  return code;
}

Reading read(std::string_view text) {
  const std::string trimmed = Text::trimmed(text);
  const std::vector<std::string_view> characters = Text::characters(trimmed);
  // The prefix is ASCII: as many characters as bytes.
  if (characters.size() < linkPrefix.size()) return Reading::notALink();
  const std::string_view last = characters[linkPrefix.size() - 1];
  const auto headLength = static_cast<std::size_t>(last.data() + last.size() - trimmed.data());
  const std::string_view whole(trimmed);
  if (Text::lowercased(whole.substr(0, headLength), "") != linkPrefix) return Reading::notALink();

  const auto items = queryItems(whole.substr(headLength));
  if (!items || items->empty()) return Reading::invalid();
  const auto code = std::find_if(items->begin(), items->end(), [](const QueryItem& item) { return item.name == "code"; });
  if (code == items->end() || !code->value) return Reading::invalid();
  if (auto canonical = normalized(*code->value)) return Reading::valid(std::move(*canonical));
  return Reading::invalid();
}

std::string grouped(std::string_view code) {
  const std::vector<std::string_view> characters = Text::characters(code);
  if (characters.size() <= 4) return std::string(code) + "-";
  const auto head = static_cast<std::size_t>(characters[4].data() - code.data());
  return std::string(code.substr(0, head)) + "-" + std::string(code.substr(head));
}

std::string link(std::string_view code) { return std::string(linkPrefix) + "code=" + std::string(code); }

}  // namespace sorrelby::SigninCode
