// libFuzzer target: share_card. Built with clang and -DSORRELBY_FUZZ=ON; run with scripts/fuzz share_card SECONDS.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorrelby::fuzz::checkShareCard({reinterpret_cast<const char*>(data), size});
  return 0;
}
