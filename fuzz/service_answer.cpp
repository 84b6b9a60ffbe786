// libFuzzer target: service_answer. Built with clang and -DSORRELBY_FUZZ=ON; run with scripts/fuzz service_answer SECONDS.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorrelby::fuzz::checkServiceAnswer({reinterpret_cast<const char*>(data), size});
  return 0;
}
