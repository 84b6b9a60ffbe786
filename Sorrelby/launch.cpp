// The `sorrelby` command: runs the window program (`sorrelby-window`, beside it in a
// build, in the library folder once installed) in this same process, with the same
// arguments, the allocator set for it (Sorrelby/program/AllocatorSettings.h). It uses
// the C library alone, so that its own start costs next to nothing.

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Sorrelby/program/AllocatorSettings.h"

int main(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return 127;
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::fprintf(stderr, "sorrelby: cannot find where this program lies: %s\n", std::strerror(errno));
    return 127;
  }
  self[length] = '\0';
  char* slash = std::strrchr(self, '/');
  if (slash == nullptr) return 127;
  *slash = '\0';  // self is now the command's folder

  sorrelby::AllocatorSettings::setForTheWindow();
  int failure = ENOENT;
  char window[PATH_MAX];
  for (const char* place : {"sorrelby-window", "../libexec/sorrelby/sorrelby-window"}) {
    const int written = std::snprintf(window, sizeof window, "%s/%s", self, place);
    if (written <= 0 || static_cast<std::size_t>(written) >= sizeof window) continue;
    ::execv(window, argv);
    // The first place tried may hold nothing: what went wrong at a file that is there says more.
    if (errno != ENOENT) failure = errno;
  }
  std::fprintf(stderr, "sorrelby: cannot run sorrelby-window (in %s, or in ../libexec/sorrelby from it): %s\n", self,
               std::strerror(failure));
  return 127;
}
