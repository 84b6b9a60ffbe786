// libFuzzer target: journal_batch. Built with clang and -DSORRELBY_FUZZ=ON; run with scripts/fuzz journal_batch SECONDS.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorrelby::fuzz::checkJournalBatch({reinterpret_cast<const char*>(data), size});
  return 0;
}
