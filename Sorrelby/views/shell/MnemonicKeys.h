#pragma once
// Whether the menu titles underline their mnemonic letter: only while Alt is held down,
// as desktop menu bars do, so that "&Edit" reads "Edit" the rest of the time.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sorrelby {

class MnemonicKeys final : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // True from an Alt press to its release, or until a window of the program loses the
  // keyboard (the release then goes elsewhere).
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

 public:
  explicit MnemonicKeys(QObject* parent = nullptr);
  static MnemonicKeys* create(QQmlEngine* engine, QJSEngine* js);

  bool shown() const noexcept { return shown_; }

  // A title with its mnemonic marker ("&Edit", "&&" for an ampersand) as styled text:
  // the letter underlined when `underlined`, the marker dropped either way, every other
  // character escaped.
  Q_INVOKABLE static QString styledTitle(const QString& title, bool underlined);
  // The same title as plain text, for screen readers.
  Q_INVOKABLE static QString plainTitle(const QString& title);

 signals:
  void shownChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setShown(bool shown);
  bool shown_ = false;
};

}  // namespace sorrelby
