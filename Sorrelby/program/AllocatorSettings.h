#pragma once

// The C library's allocator, set for a program that reads a large book on every core
// at once. The read allocates a few hundred mebibytes in little pieces: grown a few
// pages at a time, in pages of 4 KiB, the heaps cost the read as much time in page
// faults, and in the threads' waits on one another for the address space, as the
// reading itself. Grown by 64 MiB at a time, in pages of 2 MiB where the system
// gives them on request, the read of a 10,000-thing book takes about half the time,
// for about a fifth more memory at its peak.
//
// glibc reads these settings from the environment only as a process starts
// (GLIBC_TUNABLES). The `sorrelby` command (launch.cpp) sets them and runs the window
// program in its own process; the window program takes them out of its environment
// as it starts, so that the programs it starts do not inherit them.

#include <cstdlib>  // __GLIBC__, where glibc is the C library
#include <cstring>

namespace sorrelby::AllocatorSettings {

// The settings, in the variable's form.
inline constexpr const char* tunables = "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864";

// Whether glibc's allocator serves this build: the sanitizers bring allocators of
// their own, and another C library has none of these settings.
constexpr bool glibcAllocates() {
#if !defined(__GLIBC__)
  return false;
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

// Before a run of the window program (by the command, or by the window program itself
// when it relaunches): the settings, unless somebody set GLIBC_TUNABLES of their own
// (left as they are).
inline void setForTheWindow() {
  if (glibcAllocates() && std::getenv("GLIBC_TUNABLES") == nullptr) ::setenv("GLIBC_TUNABLES", tunables, 1);
}

// For the window program, first in main: the settings, in force since its process
// started, leave the environment its own programs inherit.
inline void leaveTheEnvironment() {
  const char* set = std::getenv("GLIBC_TUNABLES");
  if (set != nullptr && std::strcmp(set, tunables) == 0) ::unsetenv("GLIBC_TUNABLES");
}

}  // namespace sorrelby::AllocatorSettings
