#pragma once
// The cloud outline of a block that is planned but not done: a rectangle with rounded
// corners whose chosen sides are rows of circular bumps, given as path segments.
//
// Lengths are in points. Coordinates count from the block's top-left corner, x to the
// right and y downward, so angles from +x towards +y turn clockwise on screen.

#include <cstdint>
#include <variant>
#include <vector>

namespace sorrelby {

class JSONValue;

struct CloudSpec {
  // How many bump heights each side carries; a side whose height is not above 0 is straight.
  struct Sides {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    friend bool operator==(const Sides&, const Sides&) = default;
  };

  // The bump height: a share of the block height, within min and max.
  struct Bump {
    double share = 0;
    double min = 0;
    double max = 0;

    friend bool operator==(const Bump&, const Bump&) = default;
  };

  Sides sides;
  Bump bump;
  // The wanted width of one bump, as a multiple of its side's bump height.
  double spacing = 0;
  // Before the cap of a third of the inner height.
  double cornerRadius = 0;
  // The stroke width; the outline runs half of it inside the block.
  double line = 0;

  friend bool operator==(const CloudSpec&, const CloudSpec&) = default;
};

// Each side's bump height for one block height.
struct CloudInsets {
  double top = 0;
  double right = 0;
  double bottom = 0;
  double left = 0;

  friend bool operator==(const CloudInsets&, const CloudInsets&) = default;
};

// Starts a figure at the point.
struct PathMove {
  double x = 0;
  double y = 0;
  friend bool operator==(const PathMove&, const PathMove&) = default;
};

// A straight line from the current point.
struct PathLine {
  double x = 0;
  double y = 0;
  friend bool operator==(const PathLine&, const PathLine&) = default;
};

// A cubic Bézier curve from the current point to (x, y), with control points (x1, y1) and (x2, y2).
struct PathCurve {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  double x = 0;
  double y = 0;
  friend bool operator==(const PathCurve&, const PathCurve&) = default;
};

// Closes the figure.
struct PathClose {
  friend bool operator==(const PathClose&, const PathClose&) = default;
};

using PathSegment = std::variant<PathMove, PathLine, PathCurve, PathClose>;

// Every key is required; numbers are JSON numbers.
JSONValue toJSON(const CloudSpec::Sides& sides);
void fromJSON(const JSONValue& json, CloudSpec::Sides& out);
JSONValue toJSON(const CloudSpec::Bump& bump);
void fromJSON(const JSONValue& json, CloudSpec::Bump& out);
JSONValue toJSON(const CloudSpec& spec);
void fromJSON(const JSONValue& json, CloudSpec& out);
// The same keys as CloudSpec::Sides.
JSONValue toJSON(const CloudInsets& insets);
void fromJSON(const JSONValue& json, CloudInsets& out);

namespace Cloud {

// The most bumps a side is drawn with, far beyond any real block: a side that would take more
// (a spacing near 0) is drawn straight, so that no redraw runs away.
inline constexpr std::int64_t maxBumpsPerSide = 10'000;

// The bump height for a block of this height: height × share, raised to min, then lowered
// to max (so max wins when min is above it).
double bump(const CloudSpec& spec, double height);

// Each side's factor times the bump height.
CloudInsets insets(const CloudSpec& spec, double height);

// The closed outline of a block of this size, clockwise from the top-left corner: one move,
// lines and curves, one close. A side whose bumps cannot be counted (not finite, a side of
// length 0, more than maxBumpsPerSide) is one straight line.
std::vector<PathSegment> outline(const CloudSpec& spec, double width, double height);

}  // namespace Cloud
}  // namespace sorrelby
