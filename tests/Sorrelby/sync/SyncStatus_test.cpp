// The raw texts of the sync driver's phase and stop reasons, as its saved state keeps them.

#include <gtest/gtest.h>

#include "Sorrelby/sync/SyncStatus.h"

namespace sorrelby {
namespace sync_status_test {

TEST(SyncStatus, RawTextsBothWaysAndAWrongCaseRefused) {
  for (const auto& [phase, text] : {std::pair{SyncStatus::Phase::off, "off"}, std::pair{SyncStatus::Phase::on, "on"}}) {
    EXPECT_EQ(rawText(phase), text);
    EXPECT_EQ(phaseFromRawText(text), phase);
  }
  const std::pair<SyncStatus::Stop, const char*> stops[] = {{SyncStatus::Stop::signedOut, "unauthenticated"},
                                                           {SyncStatus::Stop::deviceRemoved, "device_removed"},
                                                           {SyncStatus::Stop::newDevice, "newDevice"},
                                                           {SyncStatus::Stop::accountDeleted, "accountDeleted"}};
  for (const auto& [stop, text] : stops) {
    EXPECT_EQ(rawText(stop), text);
    EXPECT_EQ(stopFromRawText(text), stop);
  }
  for (const char* wrong : {"On", "signedOut", "deviceRemoved", "newdevice", ""}) {
    EXPECT_EQ(phaseFromRawText(wrong), std::nullopt) << wrong;
    EXPECT_EQ(stopFromRawText(wrong), std::nullopt) << wrong;
  }
}

}  // namespace sync_status_test
}  // namespace sorrelby
