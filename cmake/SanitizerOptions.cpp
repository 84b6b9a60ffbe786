// The sanitizers' default options, linked into every program of a sanitized build
// (-DSORRELBY_SANITIZE=ON). Compiled in rather than set in the environment, so that
// they hold for each test however ctest starts it and for every program a test starts
// in turn (the program itself, the server); options in the environment still win.
//
// - Allocation stacks are unwound in full: Qt and the system libraries are built without
//   frame pointers, the fast unwinder stops at their first frame, and the leak
//   suppressions name functions found further down.
// - The leak suppressions are cmake/lsan.supp of the source tree that was built.
// - Undefined behaviour stops the program with its stack (it is also compiled not to
//   recover).
// - String functions are checked as the C library defines them, not strictly:
//   libxkbcommon hands strndup a counted buffer without a terminator, which is allowed.

#ifndef SORRELBY_LSAN_SUPPRESSIONS
#error "SORRELBY_LSAN_SUPPRESSIONS names the leak suppression file"
#endif

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:"
         "fast_unwind_on_malloc=0";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "suppressions=" SORRELBY_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

}  // extern "C"
