#include "Sorrelby/pile/ElsewhereStrip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Sorrelby/formatting/Localized.h"

namespace sorrelby::ElsewhereStrip {
namespace {

// Long enough for the spring to come within a hundredth of a point of 12 points.
constexpr double springSettle = 1.2;

}  // namespace

std::string text(std::string_view title) { return localizedFormat("pile.elsewhere", {title}); }

std::vector<Keyframe> flash(bool reducesMotion) {
  std::vector<Keyframe> run{{0, Property::lit, 1, 0.12, Curve::easeOut}};
  if (!reducesMotion) {
    run.push_back({0, Property::hop, -12, 0.14, Curve::easeOut});
    run.push_back({0.14, Property::hop, 0, springSettle, Curve::spring});
  }
  // The first wait ends at 0.45 s either way: with the hop, 0.14 s and then 0.31 s.
  run.push_back({0.45, Property::lit, 0, 0.2, Curve::easeIn});
  run.push_back({0.75, Property::lit, 1, 0.12, Curve::easeOut});
  run.push_back({1.2, Property::lit, 0, 1.2, Curve::easeOut});
  return run;
}

std::vector<Keyframe> cancelled(std::vector<Keyframe> keyframes, double time) {
  std::erase_if(keyframes, [&](const Keyframe& frame) { return frame.time > time; });
  keyframes.push_back({time, Property::lit, 0, 1.2, Curve::easeOut});
  keyframes.push_back({time, Property::hop, 0, springSettle, Curve::spring});
  return keyframes;
}

double length(const std::vector<Keyframe>& keyframes) {
  double end = 0;
  for (const Keyframe& frame : keyframes) end = std::max(end, frame.time + frame.duration);
  return end;
}

double curveValue(Curve curve, double elapsed, double duration) {
  if (elapsed <= 0) return 0;
  switch (curve) {
    case Curve::easeOut: {
      if (duration <= 0 || elapsed >= duration) return 1;
      const double p = elapsed / duration;
      return 1 - (1 - p) * (1 - p);
    }
    case Curve::easeIn: {
      if (duration <= 0 || elapsed >= duration) return 1;
      const double p = elapsed / duration;
      return p * p;
    }
    case Curve::spring: {
      // An underdamped spring from rest: what is left of the way decays and swings.
      const double omega = 2 * std::numbers::pi / hopResponse;
      const double decay = hopDamping * omega;
      const double swing = omega * std::sqrt(1 - hopDamping * hopDamping);
      const double left = std::exp(-decay * elapsed) * (std::cos(swing * elapsed) + decay / swing * std::sin(swing * elapsed));
      return 1 - left;
    }
  }
  return 1;
}

Frame at(const std::vector<Keyframe>& keyframes, double time, Frame start) {
  Frame frame = start;
  for (const Property property : {Property::lit, Property::hop}) {
    double value = property == Property::lit ? start.lit : start.hop;
    // Each move starts where the one before it stood when it began.
    std::vector<const Keyframe*> moves;
    for (const Keyframe& keyframe : keyframes) {
      if (keyframe.property == property && keyframe.time <= time) moves.push_back(&keyframe);
    }
    std::ranges::stable_sort(moves, {}, [](const Keyframe* keyframe) { return keyframe->time; });
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const Keyframe& move = *moves[i];
      const double until = i + 1 < moves.size() ? moves[i + 1]->time : time;
      value += (move.target - value) * curveValue(move.curve, until - move.time, move.duration);
    }
    (property == Property::lit ? frame.lit : frame.hop) = value;
  }
  return frame;
}

}  // namespace sorrelby::ElsewhereStrip
