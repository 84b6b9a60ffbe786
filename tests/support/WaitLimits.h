#pragma once

namespace sorrelby {

// The ceiling of a wait on the window or on a file it writes: what a broken run takes to
// fail, not what a wait should take. Under AddressSanitizer, which unwinds the whole stack
// of every allocation, the program runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kWindowWaitLimit = 120'000;
// The ceiling of a wait on a process: its start, its driver's answer, its end.
inline constexpr int kProcessWaitLimit = 240'000;
#else
inline constexpr int kWindowWaitLimit = 30'000;
inline constexpr int kProcessWaitLimit = 60'000;
#endif

}  // namespace sorrelby
