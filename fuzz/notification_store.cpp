// libFuzzer target: notification_store. Built with clang and -DSORRELBY_FUZZ=ON; run with scripts/fuzz notification_store SECONDS.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorrelby::fuzz::checkNotificationStore({reinterpret_cast<const char*>(data), size});
  return 0;
}
