#include "Sorrelby/views/theme/IconProvider.h"

#include <QColor>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrlQuery>

#include "Sorrelby/formatting/ResourceBundle.h"

namespace sorrelby {

IconProvider::IconProvider(std::shared_ptr<const ResourceBundle> bundle)
    : QQuickImageProvider(QQuickImageProvider::Image), bundle_(std::move(bundle)) {}

QByteArray IconProvider::svg(const QString& name) const {
  // A symbol name is letters, digits and dots; anything else would name another file.
  if (name.isEmpty() || name.startsWith('.') || name.contains("..")) return {};
  for (const QChar c : name) {
    if (!(c.isLetterOrNumber() || c == '.') || c.unicode() > 0x7f) return {};
  }
  const auto bytes = bundle_->contents(name.toStdString(), "svg", "icons");
  if (!bytes) return {};
  return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  const qsizetype mark = id.indexOf('?');
  const QString name = id.left(mark);
  QColor color(Qt::black);
  if (mark >= 0) {
    const QString asked = QUrlQuery(id.mid(mark + 1)).queryItemValue("color", QUrl::FullyDecoded);
    if (!asked.isEmpty()) color = QColor::fromString(asked);
    if (!color.isValid()) {
      qWarning("IconProvider: \"%s\" is no colour (icon \"%s\")", qPrintable(asked), qPrintable(name));
      color = Qt::black;
    }
  }
  const int width = requestedSize.width() > 0 ? requestedSize.width() : requestedSize.height();
  const int height = requestedSize.height() > 0 ? requestedSize.height() : requestedSize.width();
  const QSize drawn = width > 0 ? QSize(width, height) : QSize(defaultSize, defaultSize);
  if (size) *size = drawn;

  const QString key = QString("%1|%2|%3x%4").arg(name, color.name(QColor::HexArgb)).arg(drawn.width()).arg(drawn.height());
  {
    QMutexLocker lock(&mutex_);
    if (const QImage* kept = cache_.object(key)) return *kept;
  }

  QByteArray bytes = svg(name);
  if (bytes.isEmpty()) {
    qWarning("IconProvider: no icon named \"%s\"", qPrintable(name));
    return {};
  }
  bytes.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
  QSvgRenderer renderer(bytes);
  if (!renderer.isValid()) {
    qWarning("IconProvider: the icon \"%s\" cannot be drawn", qPrintable(name));
    return {};
  }
  QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
  }
  QMutexLocker lock(&mutex_);
  cache_.insert(key, new QImage(image));
  return image;
}

}  // namespace sorrelby
