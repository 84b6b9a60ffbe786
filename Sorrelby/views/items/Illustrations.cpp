#include "Sorrelby/views/items/Illustrations.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include "Sorrelby/formatting/ResourceBundle.h"

namespace sorrelby {

namespace {

QSize fitted(QSize own, QSize requested) {
  if (!requested.isValid() || requested.isEmpty()) return own;
  return own.scaled(requested, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

std::optional<IllustrationSource> illustrationSource(const ResourceBundle& bundle, std::string_view name) {
  using K = IllustrationSource::Kind;
  if (auto url = bundle.url(name, "webp", "illustrations")) return IllustrationSource{K::webp, std::move(*url)};
  if (auto url = bundle.url(name, "png", "illustrations")) return IllustrationSource{K::png, std::move(*url)};
  if (auto url = bundle.url(name, "svg", "images")) return IllustrationSource{K::svg, std::move(*url)};
  return std::nullopt;
}

QImage loadIllustration(const ResourceBundle& bundle, std::string_view name, QSize requested) {
  const auto source = illustrationSource(bundle, name);
  if (!source) return {};
  const auto contents = bundle.contentsOf(source->url);
  if (!contents) return {};
  const QByteArray bytes = QByteArray::fromStdString(*contents);
  if (source->kind == IllustrationSource::Kind::svg) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid()) return {};
    const QSize size = fitted(renderer.defaultSize(), requested);
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    return image;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, source->kind == IllustrationSource::Kind::webp ? "webp" : "png");
  const QSize own = reader.size();
  if (own.isValid()) reader.setScaledSize(fitted(own, requested));
  return reader.read();
}

IllustrationProvider::IllustrationProvider(std::shared_ptr<const ResourceBundle> bundle)
    : QQuickImageProvider(QQuickImageProvider::Image), bundle_(std::move(bundle)) {}

QImage IllustrationProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  QImage image = loadIllustration(*bundle_, id.toStdString(), requestedSize);
  if (size) *size = image.size();
  return image;
}

}  // namespace sorrelby
