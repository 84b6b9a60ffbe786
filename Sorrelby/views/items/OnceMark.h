#pragma once
// The once mark: the small capsule in a category's colour holding "rhythm.onceShort"
// that follows the title of a thing that happens once. In a title it is a picture
// inside the text ("image://oncemark/<key>"), painted once per look for the whole
// process at onceMarkScale pixels per point; OnceLabel.qml is the same label as a live item.
// Main thread only, as the views.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickImageProvider>
#include <QSizeF>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "Sorrelby/theme/TextStyles.h"

namespace sorrelby {

// The look of one painted mark.
struct OnceMarkKey {
  QString category;
  QColor color;
  // On a surface already filled with the category colour: drawn inverted.
  bool onBand = false;
  bool dark = false;
  TextSize textSize = TextStyles::defaultSize;

  // The key as the image provider's id: "<category, percent-encoded>/<rrggbb>/<band or
  // plain>/<light or dark>/<text size name>".
  QString id() const;
  // The key of an id; none for any text id() does not make.
  static std::optional<OnceMarkKey> fromId(const QString& id);

  friend bool operator==(const OnceMarkKey&, const OnceMarkKey&) = default;
};

// Pixels per point of the painted mark. A Text item draws an inline <img> at the
// image's own pixel size, whatever size its tag reserves in the line, so the mark is
// painted at one pixel per point: any more and it spills over the title around it.
inline constexpr int onceMarkScale = 1;

// The label's font: caption2, bold, at the text size.
QFont onceLabelFont(TextSize size);
// The label's size in points: the text padded 1 at top and bottom, 6 at each side.
QSizeF onceLabelSize(TextSize size);
// The label painted at onceMarkScale pixels per point: the text in onColor on a
// capsule of the category colour, swapped on a band. Null when it cannot be painted.
QImage paintOnceLabel(const OnceMarkKey& key);
// The width the week agenda gives a label: the bold caption2 width of
// "rhythm.onceShort" at the default size, plus 12.
double onceShortWidth();

// The painted marks of the process, by key: each painted the first time it is asked
// for and kept; a failed paint is not kept, so the next ask paints again.
class OnceMarkCache {
 public:
  using Painter = std::function<QImage(const OnceMarkKey&)>;

  explicit OnceMarkCache(Painter painter = paintOnceLabel);
  // The program's cache.
  static OnceMarkCache& shared();

  // The mark of `key`: from the cache, else painted; null when painting fails.
  QImage mark(const OnceMarkKey& key);

 private:
  Painter painter_;
  std::map<QString, QImage> marks_;
};

// "image://oncemark/<id>": the shared cache's mark of the key; an empty image for an
// unknown id or a failed paint.
class OnceMarkProvider final : public QQuickImageProvider {
 public:
  OnceMarkProvider();
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// The colour of a category's mark: its style's palette colour in the appearance;
// paletteSlate for a key that is no palette key. An id without a style of its own
// takes the style of "other".
QColor onceMarkColor(std::string_view category, bool dark);

}  // namespace sorrelby
