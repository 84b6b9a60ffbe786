#pragma once
// The program's icons for QML: "image://icon/<name>?color=<colour>" draws the SVG
// "icons/<name>.svg" of a bundle (a symbol name kept whole with its dots,
// "clock.fill") in one colour ("#rrggbb", or "#aarrggbb" for a translucent one;
// black when none is given), at the size asked (the Image's source size, which Qt
// Quick has already multiplied by the screen's pixel ratio). The word "currentColor"
// of the file's bytes becomes the colour. Images are kept by name, colour and size.
//
// A name without a file, or a file the SVG renderer refuses, draws nothing and is
// reported with qWarning: the view tests fail on it.

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include <memory>

namespace sorrelby {

class ResourceBundle;

class IconProvider final : public QQuickImageProvider {
 public:
  // The size drawn when the Image asks for none.
  static constexpr int defaultSize = 16;

  explicit IconProvider(std::shared_ptr<const ResourceBundle> bundle);

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

  // The icon file's bytes for a symbol name; empty when the bundle has none.
  QByteArray svg(const QString& name) const;

 private:
  std::shared_ptr<const ResourceBundle> bundle_;
  QMutex mutex_;
  QCache<QString, QImage> cache_{256};
};

}  // namespace sorrelby
