#pragma once
// The elsewhere strip's words and its attention sequence: when the chosen thing is not
// in the pile's current view, the strip names it, lights up twice and hops once. The
// sequence is a list of keyframes (each moves the lighting or the hop to a value from
// a moment on, over a time and along a curve) sampled by one animation of the view.

#include <string>
#include <string_view>
#include <vector>

namespace sorrelby::ElsewhereStrip {

// "pile.elsewhere" with the thing's title.
std::string text(std::string_view title);

enum class Property { lit, hop };
enum class Curve { easeOut, easeIn, spring };

struct Keyframe {
  // Seconds from the start of the run.
  double time = 0;
  Property property = Property::lit;
  // lit: 1 lit, 0 unlit; hop: points, negative upwards.
  double target = 0;
  // Seconds of the move; a spring's is the time it takes to settle.
  double duration = 0;
  Curve curve = Curve::easeOut;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// The hop's spring: response 0.35 s, damping fraction 0.4 (it overshoots).
inline constexpr double hopResponse = 0.35;
inline constexpr double hopDamping = 0.4;

// The run: lit at once (0.12 s) and, unless motion is reduced, a hop of 12 points up
// (0.14 s) that springs back; dimmed at 0.45 s (0.2 s), lit again at 0.75 s, and at
// 1.2 s a slow fade (1.2 s). With reduced motion the same lighting without the hop.
std::vector<Keyframe> flash(bool reducesMotion);

// The run cut at `time`: what was to come after it is dropped, and the strip fades
// unlit (1.2 s) and springs back into place from there.
std::vector<Keyframe> cancelled(std::vector<Keyframe> keyframes, double time);

// The moment the last move of the run ends.
double length(const std::vector<Keyframe>& keyframes);

struct Frame {
  double lit = 1;
  double hop = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The strip at `time`, from `start` (where the strip stood when the run began).
Frame at(const std::vector<Keyframe>& keyframes, double time, Frame start = {});

// The part of the way from start to target a curve has gone after `progress` seconds
// out of `duration` (a spring may go past 1).
double curveValue(Curve curve, double elapsed, double duration);

}  // namespace sorrelby::ElsewhereStrip
