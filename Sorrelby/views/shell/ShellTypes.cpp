#include "Sorrelby/views/shell/ShellTypes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/shell/SidebarWidths.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

SidebarState* SidebarStateSingleton::create(QQmlEngine* engine, QJSEngine* js) {
  AppModel* model = AppModelSingleton::create(engine, js);
  if (model == nullptr) return nullptr;
  // The engine owns it and goes before the model it counts over.
  return new SidebarState(*model, [model] { return model->articles(); });
}

AppIconProvider::AppIconProvider(std::shared_ptr<const ResourceBundle> bundle)
    : QQuickImageProvider(QQuickImageProvider::Image), bundle_(std::move(bundle)) {}

QImage AppIconProvider::requestImage(const QString&, QSize* size, const QSize& requestedSize) {
  const int width = requestedSize.width() > 0 ? requestedSize.width() : requestedSize.height();
  const int height = requestedSize.height() > 0 ? requestedSize.height() : requestedSize.width();
  const QSize drawn = width > 0 ? QSize(width, height) : QSize(defaultSize, defaultSize);
  if (size) *size = drawn;

  QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (bundle_) {
    if (const auto bytes = bundle_->contents("sorrelby", "svg", "icons")) {
      QSvgRenderer renderer(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
      if (renderer.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
        return image;
      }
    }
  }
  const QIcon fallback = QGuiApplication::windowIcon();
  if (!fallback.isNull()) {
    const QImage picture = fallback.pixmap(drawn).toImage();
    if (!picture.isNull()) {
      QPainter painter(&image);
      const QSize fitted = picture.size().scaled(drawn, Qt::KeepAspectRatio);
      painter.drawImage(QRect(QPoint((drawn.width() - fitted.width()) / 2, (drawn.height() - fitted.height()) / 2), fitted),
                        picture);
    }
  }
  return image;
}

ShellLayout* ShellLayout::create(QQmlEngine*, QJSEngine*) { return new ShellLayout; }

SidebarWidthsRow ShellLayout::sidebarWidths(double scale) const {
  const SidebarWidths widths = sorrelby::sidebarWidths(scale);
  return {widths.minimum, widths.ideal, widths.maximum};
}

}  // namespace sorrelby
