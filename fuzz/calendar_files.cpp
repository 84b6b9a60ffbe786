// libFuzzer target: calendar_files. Built with clang and -DSORRELBY_FUZZ=ON; run with scripts/fuzz calendar_files SECONDS.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorrelby::fuzz::checkCalendarFile({reinterpret_cast<const char*>(data), size});
  return 0;
}
