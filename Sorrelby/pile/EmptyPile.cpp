#include "Sorrelby/pile/EmptyPile.h"

#include <QString>
#include <QUrl>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

namespace EmptyPile {

Content content(AppModel& model) {
  Content shown;
  shown.isNewBook = model.listing().entries.empty();
  shown.returning = model.showsReturningUser();
  if (shown.isNewBook) {
    shown.illustration = "mascot-new-book";
    shown.maxWidth = 160;
    shown.titleKey = "pile.newTitle";
    shown.bodyKey = "pile.newBody";
  } else {
    shown.illustration = "mascot-empty-pile";
    shown.maxWidth = 240;
    shown.titleKey = "pile.emptyTitle";
    shown.bodyKey = "pile.emptyBody";
    shown.siblingLine = linkFennlightNameStandIn(localizedFormat("pile.fennlight", {"Fennlight"}));
  }
  return shown;
}

}  // namespace EmptyPile

std::string linkFennlightNameStandIn(std::string_view text) {
  const QString plain = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QString brand = "Fennlight";
  const QUrl url(QString::fromStdString(localizedString("brand.fennlightUrl")), QUrl::StrictMode);
  const qsizetype at = plain.indexOf(brand, 0, Qt::CaseSensitive);
  if (at < 0 || !url.isValid() || (url.scheme() != "https" && url.scheme() != "http") || url.host().isEmpty()) {
    return plain.toHtmlEscaped().toStdString();
  }
  return (plain.left(at).toHtmlEscaped() + "<a href=\"" + url.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">" +
          brand + "</a>" + plain.mid(at + brand.size()).toHtmlEscaped())
      .toStdString();
}

}  // namespace sorrelby
