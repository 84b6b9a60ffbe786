#pragma once
// Texts that name the sister product, Fennlight, with the name made a link to its page.
// The results are Qt rich text: the rest of the text is escaped, so it shows as typed.
// Only the first exact "Fennlight" (same case) is linked, and only when the page's
// address (the localized "brand.fennlightUrl") is a valid absolute http or https
// address; otherwise the text shows without a link.

#include <QString>
#include <QUrl>

#include <optional>

namespace sorrelby {

// The brand's page from the text of its address; none unless it is absolute http(s).
std::optional<QUrl> fennlightUrl(const QString& address);

// The text as rich text, its first "Fennlight" linked to `address` when valid.
QString linkFennlightName(const QString& text, const QString& address);
// The same with the localized "brand.fennlightUrl".
QString linkFennlightName(const QString& text);

// The about dialog's credits: "about.credits" filled with the brand name, linked.
QString aboutCredits();

}  // namespace sorrelby
