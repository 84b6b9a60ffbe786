// libFuzzer target: settings_text. Built with clang and -DSORRELBY_FUZZ=ON; run with scripts/fuzz settings_text SECONDS.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorrelby::fuzz::checkSettingsText({reinterpret_cast<const char*>(data), size});
  return 0;
}
