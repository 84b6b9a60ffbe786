#include "Sorrelby/views/shell/MnemonicKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace sorrelby {

namespace {

// Calls `each(character, isMnemonic)` for every character the title shows.
template <typename Each>
void walkTitle(const QString& title, Each each) {
  for (qsizetype i = 0; i < title.size(); ++i) {
    if (title.at(i) == u'&' && i + 1 < title.size()) {
      ++i;
      each(title.at(i), title.at(i) != u'&');
    } else {
      each(title.at(i), false);
    }
  }
}

}  // namespace

MnemonicKeys::MnemonicKeys(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

MnemonicKeys* MnemonicKeys::create(QQmlEngine*, QJSEngine*) { return new MnemonicKeys(); }

QString MnemonicKeys::styledTitle(const QString& title, bool underlined) {
  QString styled;
  walkTitle(title, [&](QChar character, bool mnemonic) {
    const QString escaped = QString(character).toHtmlEscaped();
    styled += mnemonic && underlined ? QStringLiteral("<u>") + escaped + QStringLiteral("</u>") : escaped;
  });
  return styled;
}

QString MnemonicKeys::plainTitle(const QString& title) {
  QString plain;
  walkTitle(title, [&](QChar character, bool) { plain += character; });
  return plain;
}

bool MnemonicKeys::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt) setShown(true);
      break;
    }
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt || !key->modifiers().testFlag(Qt::AltModifier)) setShown(false);
      break;
    }
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
      setShown(false);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void MnemonicKeys::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  emit shownChanged();
}

}  // namespace sorrelby
