#include "core/layout/Cloud.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const CloudSpec::Sides& sides) {
  JSONObject o;
  put(o, "top", sides.top);
  put(o, "right", sides.right);
  put(o, "bottom", sides.bottom);
  put(o, "left", sides.left);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, CloudSpec::Sides& out) {
  const JSONObject& o = json.asObject();
  out = CloudSpec::Sides{required<double>(o, "top"), required<double>(o, "right"), required<double>(o, "bottom"),
                         required<double>(o, "left")};
}

JSONValue toJSON(const CloudSpec::Bump& bump) {
  JSONObject o;
  put(o, "share", bump.share);
  put(o, "min", bump.min);
  put(o, "max", bump.max);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, CloudSpec::Bump& out) {
  const JSONObject& o = json.asObject();
  out = CloudSpec::Bump{required<double>(o, "share"), required<double>(o, "min"), required<double>(o, "max")};
}

JSONValue toJSON(const CloudSpec& spec) {
  JSONObject o;
  put(o, "sides", spec.sides);
  put(o, "bump", spec.bump);
  put(o, "spacing", spec.spacing);
  put(o, "cornerRadius", spec.cornerRadius);
  put(o, "line", spec.line);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, CloudSpec& out) {
  const JSONObject& o = json.asObject();
  out = CloudSpec{required<CloudSpec::Sides>(o, "sides"), required<CloudSpec::Bump>(o, "bump"),
                  required<double>(o, "spacing"), required<double>(o, "cornerRadius"), required<double>(o, "line")};
}

JSONValue toJSON(const CloudInsets& insets) {
  return toJSON(CloudSpec::Sides{insets.top, insets.right, insets.bottom, insets.left});
}

void fromJSON(const JSONValue& json, CloudInsets& out) {
  const auto sides = decodeAs<CloudSpec::Sides>(json);
  out = CloudInsets{sides.top, sides.right, sides.bottom, sides.left};
}

namespace Cloud {
namespace {

struct Point {
  double x;
  double y;
};

constexpr double quarterTurn = std::numbers::pi / 2;
// 4/3 × (√2 − 1): the control length of a quarter circle of radius 1.
constexpr double kappa = 0.5522847498307935;

// A count of bumps or of curve pieces as a whole number of at least 1, or none where it is
// not finite or above maxBumpsPerSide. A count below 1, even a negative one, is 1.
std::optional<std::int64_t> wholeCount(double count) {
  if (!std::isfinite(count) || count > static_cast<double>(maxBumpsPerSide)) return std::nullopt;
  return count < 1 ? 1 : static_cast<std::int64_t>(count);
}

class Outline {
 public:
  explicit Outline(double spacing) : spacing_(spacing) {}

  void move(Point p) { segments_.push_back(PathMove{p.x, p.y}); }
  void close() { segments_.push_back(PathClose{}); }

  // The side from p to q with bumps of height h, or one straight line where h is not above 0
  // or its bumps cannot be counted.
  void side(Point p, Point q, double h) {
    const std::size_t start = segments_.size();
    if (!(h > 0) || !bumps(p, q, h)) {
      segments_.resize(start);
      segments_.push_back(PathLine{q.x, q.y});
    }
  }

  // A quarter circle around c of radius rho from angle a0, where the radius is above 0.
  void corner(Point c, double rho, double a0) {
    if (!(rho > 0)) return;
    const double a1 = a0 + quarterTurn;
    const Point s{c.x + rho * std::cos(a0), c.y + rho * std::sin(a0)};
    const Point e{c.x + rho * std::cos(a1), c.y + rho * std::sin(a1)};
    const double k = kappa * rho;
    segments_.push_back(PathCurve{s.x + k * -std::sin(a0), s.y + k * std::cos(a0), e.x + k * std::sin(a1),
                                  e.y + k * -std::cos(a1), e.x, e.y});
  }

  std::vector<PathSegment> take() { return std::move(segments_); }

 private:
  // Appends the bumps of the side; false where a count has no sound value.
  bool bumps(Point p, Point q, double h) {
    const Point d{q.x - p.x, q.y - p.y};
    const double length = std::hypot(d.x, d.y);
    const auto n = wholeCount(std::floor(length / (h * spacing_) + 0.5));
    if (!n) return false;
    const double count = static_cast<double>(*n);
    // Each bump rises h above its chord: a half circle where the chord allows, else a flatter arc.
    const double chord = length / count;
    const double sagitta = chord / 2 < h ? chord / 2 : h;
    const double radius = (chord * chord * 0.25 + sagitta * sagitta) / (sagitta + sagitta);
    const double offset = radius - sagitta;
    // The inward normal of a clockwise side, so that the bumps bulge outward.
    const Point u{-d.y / length, d.x / length};
    for (std::int64_t i = 0; i < *n; ++i) {
      const double f0 = static_cast<double>(i) / count;
      const double f1 = static_cast<double>(i + 1) / count;
      const Point a{p.x + d.x * f0, p.y + d.y * f0};
      const Point e{p.x + d.x * f1, p.y + d.y * f1};
      const Point c{(a.x + e.x) / 2 + offset * u.x, (a.y + e.y) / 2 + offset * u.y};
      if (!arc(c, radius, a, e)) return false;
    }
    return true;
  }

  // The arc around c of this radius from a to e, turning clockwise, in pieces of at most a
  // quarter turn; false where its sweep or piece count is not a finite number.
  bool arc(Point c, double radius, Point a, Point e) {
    const double a0 = std::atan2(a.y - c.y, a.x - c.x);
    double sweep = std::atan2(e.y - c.y, e.x - c.x) - a0;
    if (!std::isfinite(sweep)) return false;
    while (sweep <= 0) sweep += 2 * std::numbers::pi;
    // The small allowance keeps a half circle at 2 pieces where rounding puts it a hair above.
    const auto m = wholeCount(std::ceil(sweep / quarterTurn - 1e-9));
    if (!m) return false;
    const double step = sweep / static_cast<double>(*m);
    const double k = radius * (std::tan(step * 0.25) * 4 / 3);
    for (std::int64_t j = 0; j < *m; ++j) {
      const double t0 = a0 + step * static_cast<double>(j);
      const double t1 = t0 + step;
      const double x = c.x + radius * std::cos(t1);
      const double y = c.y + radius * std::sin(t1);
      segments_.push_back(PathCurve{c.x + radius * std::cos(t0) - k * std::sin(t0),
                                    c.y + radius * std::sin(t0) + k * std::cos(t0), x + k * std::sin(t1),
                                    y - k * std::cos(t1), x, y});
    }
    return true;
  }

  double spacing_;
  std::vector<PathSegment> segments_;
};

}  // namespace

double bump(const CloudSpec& spec, double height) {
  const double v = height * spec.bump.share;
  const double raised = spec.bump.min <= v ? v : spec.bump.min;
  return raised < spec.bump.max ? raised : spec.bump.max;
}

CloudInsets insets(const CloudSpec& spec, double height) {
  const double b = bump(spec, height);
  return CloudInsets{spec.sides.top * b, spec.sides.right * b, spec.sides.bottom * b, spec.sides.left * b};
}

std::vector<PathSegment> outline(const CloudSpec& spec, double width, double height) {
  const CloudInsets h = insets(spec, height);
  const double half = spec.line * 0.5;
  const double xL = h.left + half;
  const double yT = h.top + half;
  const double xR = width - half - h.right;
  const double yB = height - half - h.bottom;
  // The radius never exceeds a third of the inner height.
  const double capped = (yB - yT) / 3;
  const double r = capped < spec.cornerRadius ? capped : spec.cornerRadius;
  // A corner between two bumped sides is sharp.
  const auto cornerRadius = [r](double a, double b) { return a > 0 && b > 0 ? 0.0 : r; };
  const double rTL = cornerRadius(h.top, h.left);
  const double rTR = cornerRadius(h.top, h.right);
  const double rBR = cornerRadius(h.bottom, h.right);
  const double rBL = cornerRadius(h.bottom, h.left);

  Outline out(spec.spacing);
  out.move({xL + rTL, yT});
  out.side({xL + rTL, yT}, {xR - rTR, yT}, h.top);
  out.corner({xR - rTR, yT + rTR}, rTR, -quarterTurn);
  out.side({xR, yT + rTR}, {xR, yB - rBR}, h.right);
  out.corner({xR - rBR, yB - rBR}, rBR, 0);
  out.side({xR - rBR, yB}, {xL + rBL, yB}, h.bottom);
  out.corner({xL + rBL, yB - rBL}, rBL, quarterTurn);
  out.side({xL, yB - rBL}, {xL, yT + rTL}, h.left);
  out.corner({xL + rTL, yT + rTL}, rTL, std::numbers::pi);
  out.close();
  return out.take();
}

}  // namespace Cloud
}  // namespace sorrelby
