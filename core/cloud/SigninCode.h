#pragma once
// Sign-in codes: the short code by which another device joins the user's backup
// account, typed into the backup wizard or carried by a "sorrelby://signin?code="
// link. The program never makes codes; it reads, checks and shows them. Nothing
// here throws: malformed input ends as no code, `invalid` or `notALink`.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sorrelby::SigninCode {

// The 31 characters of a code: upper-case Latin letters without I, L and O, digits 2 to 9.
inline constexpr std::string_view alphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
// Characters in a code.
inline constexpr std::size_t length = 8;
// Dashes ignored in typed or pasted codes: hyphen-minus, hyphen, non-breaking
// hyphen, figure dash, en dash, em dash.
inline constexpr std::array<std::string_view, 6> separators = {
    "-", "\u2010", "\u2011", "\u2012", "\u2013", "\u2014"};

// The text that starts a sign-in link: scheme, host and the question mark.
inline constexpr std::string_view linkPrefix = "sorrelby://signin?";

// The canonical code (upper case, no separator) of a typed or pasted text, or nothing
// unless the text holds exactly one well-formed code once white space and the
// separators are dropped. Look-alikes (0, 1, I, L, O) are rejected, not corrected.
std::optional<std::string> normalized(std::string_view text);

// What a pasted text, or the text of an address handed to the program, holds.
class Reading {
 public:
  enum class Case { valid, invalid, notALink };

  // A sign-in link with a well-formed code: its canonical form.
  static Reading valid(std::string code) { return Reading(Case::valid, std::move(code)); }
  // A sign-in link without a usable code.
  static Reading invalid() { return Reading(Case::invalid, {}); }
  // Not a sign-in link at all.
  static Reading notALink() { return Reading(Case::notALink, {}); }

  Case readingCase() const noexcept { return case_; }
  // The canonical code of a valid reading; empty otherwise.
  const std::string& code() const noexcept { return code_; }

  friend bool operator==(const Reading&, const Reading&) = default;

 private:
  Reading(Case c, std::string code) : case_(c), code_(std::move(code)) {}
  Case case_;
  std::string code_;
};

// Reads a sign-in link: scheme and host match in any letter case; the code is the
// first query item named exactly "code", percent-decoded, then normalized. A query
// that is not well-formed percent-encoded text reads as invalid.
Reading read(std::string_view text);

// The display form: the first four characters, "-", the rest ("ABCD-EFGH").
std::string grouped(std::string_view code);

// "sorrelby://signin?code=" followed by the code, unchanged.
std::string link(std::string_view code);

}  // namespace sorrelby::SigninCode
