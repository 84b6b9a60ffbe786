#include "Sorrelby/views/items/ItemTexts.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"

namespace sorrelby {

ThingTitleText thingTitleText(const std::string& title, const std::optional<InlineOnceMark>& mark) {
  const QString plain = QString::fromStdString(title);
  if (!mark) return {plain, false, {}, plain};
  const QString once = QString::fromStdString(localizedString("rhythm.once"));
  QString text = plain.toHtmlEscaped() + ' ';
  if (!mark->source.isEmpty()) {
    text += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" align=\"middle\">")
                .arg(mark->source.toHtmlEscaped())
                .arg(mark->size.width())
                .arg(mark->size.height());
  } else {
    text += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                .arg(mark->fallbackColor.toHtmlEscaped(),
                     QString::fromStdString(localizedString("rhythm.onceShort")).toHtmlEscaped());
  }
  return {text, true, once, plain.isEmpty() ? once : plain + ", " + once};
}

std::optional<std::string> entryChipText(const std::optional<std::string>& recipientName, bool namesUser) {
  if (recipientName) return recipientName;
  if (namesUser) return localizedString("add.forMe");
  return std::nullopt;
}

std::string lateChipText(CalendarDate since) {
  StatusLine line;
  line.key = StatusLine::Key::overdue;
  line.date = since;
  return statusLineText(line);
}

}  // namespace sorrelby
