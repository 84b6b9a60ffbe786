#include <gtest/gtest.h>

#include "core/values/CloudError.h"

namespace sorrelby {
namespace cloud_error_test {

TEST(CloudError, EqualityTellsAnAbsentDelayFromEveryNumber) {
  EXPECT_EQ(CloudError("rate_limited", 429, 30), CloudError("rate_limited", 429, 30));
  EXPECT_NE(CloudError("rate_limited", 429), CloudError("rate_limited", 429, 0));
  EXPECT_NE(CloudError("rate_limited", 429, 30), CloudError("rate_limited", 429, 60));
  EXPECT_NE(CloudError("rate_limited", 429), CloudError("rate_limited", 503));
  EXPECT_NE(CloudError("network", 0), CloudError("unexpected", 0));
  EXPECT_EQ(CloudError(std::string(CloudError::network), 0).code(), "network");
  EXPECT_EQ(CloudError::unexpected, "unexpected");
}

}  // namespace cloud_error_test
}  // namespace sorrelby
