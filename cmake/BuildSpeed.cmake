# What keeps a clean build short on a small machine (CI may have two cores): the app
# library's widest headers precompiled once, the libraries and the test programs in
# unity batches, a fast linker, and on CI no debug information; as an option, a
# precompiled header per kind of test program.
#
# SORRELBY_PCH=OFF, SORRELBY_UNITY=OFF and SORRELBY_UNITY_TESTS=OFF give the plain
# build, e.g. to find an include a source forgot, which a precompiled header or a
# unity batch would hide.

option(SORRELBY_PCH "Precompile the widest headers of the app library" ON)
# With debug information a test's own compile gains less from the header (gtest, the
# model, Qt Core: 350 MB) than loading it costs, 0.9 to 1.1 times the plain compile's CPU
# time as measured on a loaded machine: off by default. Without it (CI), the header is
# under 300 MB and the test programs compile in 0.9 of their plain CPU time: on there.
option(SORRELBY_PCH_TESTS "Precompile one header per kind of test program" ${SORRELBY_ON_CI})
# A batch of test files compiles in about half the files' own CPU time: the gtest, Qt
# and project headers are read once a batch instead of once a file. Each test file
# keeps its helpers in a namespace of its own (`namespace merge_test`, never an anonymous
# one), so that files batched together cannot clash.
option(SORRELBY_UNITY_TESTS "Compile each test program in unity batches" ON)
set(SORRELBY_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

# The core, platform, app and views libraries and the test support compile in unity
# batches too: eight app sources took a fifth of their separate CPU time as a batch, the
# views' thirty-six sources about a fifth as well. A helper of the same name in two
# sources' anonymous namespaces clashes once they share a batch: such a helper belongs
# in a shared header. GLib's headers name fields "signals": where a source includes them,
# Qt's keywords are off (QT_NO_KEYWORDS) or the macro is set aside around the include.
option(SORRELBY_UNITY "Compile the libraries in unity batches" ON)

# The test programs' own code compiles at -Og on CI: -O2's optimisation is over half of
# a test batch's CPU time (27 s against 11 s for the journal tests' batch), while the
# tests spend their time in the libraries, which keep the build type's flags; the
# programs measured run as fast as at -O2 (-O0 made some three times slower). Elsewhere
# the build type's flags hold.
if(SORRELBY_ON_CI)
  set(_test_optimization_default -Og)
else()
  set(_test_optimization_default "")
endif()
set(SORRELBY_TEST_OPTIMIZATION "${_test_optimization_default}" CACHE STRING
    "Optimisation flag of the test programs' own sources (empty: the build type's)")

# On CI the benchmarks run once each, as smoke tests, and nobody reads their times: their
# own sources compile as the tests' do (-Og: 17 s against 38 s for the merge benchmark),
# over the same libraries. Elsewhere they keep the build type's flags, which their
# figures need.
set(SORRELBY_BENCH_OPTIMIZATION "${_test_optimization_default}" CACHE STRING
    "Optimisation flag of the benchmark programs' own sources (empty: the build type's)")

# CI throws its build away once the tests ran: there, no debug information. It costs
# a fifth to a half of a compile's CPU time (measured on four sources, core and tests)
# and over nine tenths of an object's size, which the links of some seventy programs
# read again. A failing test still names its file and line.
if(SORRELBY_ON_CI)
  set(_debug_info_default OFF)
else()
  set(_debug_info_default ON)
endif()
option(SORRELBY_DEBUG_INFO "Compile with debug information (off on CI)" ${_debug_info_default})
if(NOT SORRELBY_DEBUG_INFO)
  add_compile_options(-g0)
endif()

# lld links the programs (seventy-odd a build, each over large static libraries)
# in about a third of the default linker's CPU time; gold, close behind, where there
# is no lld.
option(SORRELBY_FAST_LINKER "Link with lld, or gold, where the compiler can" ON)
if(SORRELBY_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(_linker lld gold)
    check_linker_flag(CXX "-fuse-ld=${_linker}" SORRELBY_LINKS_WITH_${_linker})
    if(SORRELBY_LINKS_WITH_${_linker})
      add_link_options(-fuse-ld=${_linker})
      break()
    endif()
  endforeach()
endif()

# The standard headers nearly every source includes.
set(SORRELBY_PCH_STD <algorithm> <chrono> <cstdint> <functional> <map> <memory> <optional> <set>
    <string> <string_view> <utility> <vector>)

# Precompiles `headers` for the sources of `target`.
function(sorrelby_precompile target)
  if(SORRELBY_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# The test programs' precompiled headers: `target` makes its own from `headers`, or,
# given REUSE_FROM `from` (the same flags and definitions), uses that one's.
function(sorrelby_precompile_test target)
  if(SORRELBY_PCH_TESTS)
    target_precompile_headers(${target} ${ARGN})
  endif()
endfunction()

# Compiles the sources of `target` in unity batches.
function(_sorrelby_in_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                        UNITY_BUILD_BATCH_SIZE ${SORRELBY_UNITY_BATCH_SIZE})
endfunction()

# The library `target` in unity batches, unless SORRELBY_UNITY is off.
function(sorrelby_unity target)
  if(SORRELBY_UNITY)
    _sorrelby_in_batches(${target})
  endif()
endfunction()

# The test program `target` in unity batches, unless SORRELBY_UNITY_TESTS is off.
function(sorrelby_unity_test target)
  if(SORRELBY_UNITY_TESTS)
    _sorrelby_in_batches(${target})
  endif()
endfunction()

# The test program `target`'s own sources at SORRELBY_TEST_OPTIMIZATION (a benchmark's at
# SORRELBY_BENCH_OPTIMIZATION, given BENCH).
function(sorrelby_test_optimization target)
  set(_flag ${SORRELBY_TEST_OPTIMIZATION})
  if(ARGV1 STREQUAL "BENCH")
    set(_flag ${SORRELBY_BENCH_OPTIMIZATION})
  endif()
  if(_flag)
    target_compile_options(${target} PRIVATE ${_flag})
    # GCC 12 at -Og reads std::stop_source's constructor, which hands itself to its
    # state, as a use of uninitialized memory: a false warning that -Werror makes fatal.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
  endif()
endfunction()
