#include "platform/activity/AppActivity.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorrelby {
namespace app_activity_test {

TEST(ApplicationStateActivity, TellsEachChangeToActiveOnce) {
  using S = Qt::ApplicationState;
  struct Case {
    const char* name;
    std::vector<S> states;
    int activations;
    bool activeAtEnd;
  };
  const Case cases[] = {
      {"nothing reported yet", {}, 0, false},
      {"first report active", {S::ApplicationActive}, 1, true},
      {"active told twice", {S::ApplicationActive, S::ApplicationActive}, 1, true},
      {"back from inactive", {S::ApplicationActive, S::ApplicationInactive, S::ApplicationActive}, 2, true},
      {"back from hidden", {S::ApplicationActive, S::ApplicationHidden, S::ApplicationActive}, 2, true},
      {"suspended", {S::ApplicationActive, S::ApplicationSuspended}, 1, false},
      {"never active", {S::ApplicationInactive, S::ApplicationHidden, S::ApplicationSuspended}, 0, false},
  };
  for (const Case& c : cases) {
    ApplicationStateActivity activity;
    int activations = 0;
    QObject::connect(&activity, &AppActivity::activated, [&] { ++activations; });
    for (S state : c.states) activity.setState(state);
    EXPECT_EQ(activations, c.activations) << c.name;
    EXPECT_EQ(activity.isActive(), c.activeAtEnd) << c.name;
  }
}

}  // namespace app_activity_test
}  // namespace sorrelby
