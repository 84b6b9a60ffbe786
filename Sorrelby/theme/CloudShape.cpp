#include "Sorrelby/theme/CloudShape.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

BlockDrawing loadBlockDrawing(const ResourceBundle& bundle) {
  const JSONValue json = requiredJSON(bundle, "blocks");
  return decodingResource(resourceFile("blocks"), [&] { return decodeAs<BlockDrawing>(json); });
}

const BlockDrawing& blockDrawing() {
  static const BlockDrawing value =
      loadingOrStopping("BlockDrawing", [] { return loadBlockDrawing(*ResourceBundle::main()); });
  return value;
}

std::vector<PathSegment> CloudShape::path(const QRectF& rect) const {
  const QRectF box = rect.normalized();
  const double dx = box.x();
  const double dy = box.y();
  std::vector<PathSegment> segments = Cloud::outline(spec, box.width(), box.height());
  for (PathSegment& segment : segments) {
    std::visit(
        [dx, dy](auto& element) {
          using Element = std::decay_t<decltype(element)>;
          if constexpr (std::is_same_v<Element, PathCurve>) {
            element.x1 += dx;
            element.y1 += dy;
            element.x2 += dx;
            element.y2 += dy;
          }
          if constexpr (!std::is_same_v<Element, PathClose>) {
            element.x += dx;
            element.y += dy;
          }
        },
        segment);
  }
  return segments;
}

EdgeInsets CloudShape::insets(const CloudSpec& spec, double size, double minLeading, double minTrailing) {
  const CloudInsets bumps = Cloud::insets(spec, size);
  return EdgeInsets{bumps.top + 2, std::max(minLeading, bumps.left + 3), bumps.bottom + 2,
                    std::max(minTrailing, bumps.right + 3)};
}

EdgeInsets CloudShape::insets(double size, double minLeading, double minTrailing) {
  return insets(blockDrawing().planned.cloud, size, minLeading, minTrailing);
}

}  // namespace sorrelby
