#include "Sorrelby/shell/BrandLink.h"

#include "Sorrelby/formatting/Localized.h"

namespace sorrelby {
namespace {

const QString brandWord = QStringLiteral("Fennlight");

// Escaped for rich text, its line ends kept.
QString escaped(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
}

}  // namespace

std::optional<QUrl> fennlightUrl(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
  return url;
}

QString linkFennlightName(const QString& text, const QString& address) {
  const qsizetype at = text.indexOf(brandWord, 0, Qt::CaseSensitive);
  const auto url = fennlightUrl(address);
  if (at < 0 || !url) return escaped(text);
  return escaped(text.left(at)) + QStringLiteral("<a href=\"") +
         url->toString(QUrl::FullyEncoded).toHtmlEscaped() + QStringLiteral("\">") + brandWord +
         QStringLiteral("</a>") + escaped(text.mid(at + brandWord.size()));
}

QString linkFennlightName(const QString& text) {
  return linkFennlightName(text, QString::fromStdString(localizedString("brand.fennlightUrl")));
}

QString aboutCredits() {
  const std::string brand = brandWord.toStdString();
  return linkFennlightName(QString::fromStdString(localizedFormat("about.credits", {brand})));
}

}  // namespace sorrelby
