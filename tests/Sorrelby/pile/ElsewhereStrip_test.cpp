// The elsewhere strip's attention sequence: its keyframes with and without reduced
// motion, sampled along the run, and a run cut short ending unlit and in place.

#include <gtest/gtest.h>

#include <cmath>

#include "Sorrelby/pile/ElsewhereStrip.h"

namespace sorrelby {
namespace elsewhere_strip_test {

using namespace ElsewhereStrip;

TEST(ElsewhereStripFlash, LightsTwiceAndHopsOnce) {
  struct Sample {
    double time;
    double lit;
    double hop;  // std::nan(""): not checked
  };
  const std::vector<Sample> moving{
      {0.0, 1, 0},      // lit from the start (it starts lit)
      {0.14, 1, -12},   // at the top of the hop
      {0.45, 1, std::nan("")},   // dimming starts
      {0.65, 0, std::nan("")},   // dimmed
      {0.75, 0, std::nan("")},   // lit again from here
      {0.87, 1, std::nan("")},
      {1.2, 1, 0},      // the slow fade starts; back in place
      {2.4, 0, 0},      // faded
  };
  const auto run = flash(false);
  EXPECT_DOUBLE_EQ(length(run), 2.4);
  for (const Sample& sample : moving) {
    SCOPED_TRACE(sample.time);
    const Frame frame = at(run, sample.time);
    EXPECT_NEAR(frame.lit, sample.lit, 1e-9);
    if (!std::isnan(sample.hop)) {
      EXPECT_NEAR(frame.hop, sample.hop, 0.05);
    }
  }
  // The spring goes past its place on the way back: it keeps its overshoot.
  double highest = -12;
  for (double t = 0.14; t < 1.2; t += 0.01) highest = std::max(highest, at(run, t).hop);
  EXPECT_GT(highest, 1.0);

  // With reduced motion: the same lighting, never a move.
  const auto still = flash(true);
  for (const Sample& sample : moving) {
    const Frame frame = at(still, sample.time);
    EXPECT_NEAR(frame.lit, sample.lit, 1e-9) << sample.time;
    EXPECT_EQ(frame.hop, 0) << sample.time;
  }
  for (const Keyframe& keyframe : still) EXPECT_EQ(keyframe.property, Property::lit);
}

TEST(ElsewhereStripFlash, ACutRunEndsUnlitInPlace) {
  // Cut in mid-hop, and cut while dimmed: nothing of the run goes on after its cut.
  for (const double cut : {0.1, 0.6}) {
    SCOPED_TRACE(cut);
    const auto run = cancelled(flash(false), cut);
    const Frame end = at(run, length(run));
    EXPECT_NEAR(end.lit, 0, 1e-9);
    EXPECT_NEAR(end.hop, 0, 0.01);
    EXPECT_LE(length(run), cut + 1.2 + 1e-9);
  }
  // A run that starts where the last one was cut takes over from there.
  const auto run = flash(false);
  const Frame cut = at(run, 0.6);
  EXPECT_NEAR(at(run, 0.0, cut).lit, cut.lit, 1e-9);
  EXPECT_NEAR(at(run, 0.12, cut).lit, 1, 1e-9);
}

}  // namespace elsewhere_strip_test
}  // namespace sorrelby
