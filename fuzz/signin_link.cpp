// libFuzzer target: signin_link. Built with clang and -DSORRELBY_FUZZ=ON; run with scripts/fuzz signin_link SECONDS.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorrelby::fuzz::checkSigninLink({reinterpret_cast<const char*>(data), size});
  return 0;
}
