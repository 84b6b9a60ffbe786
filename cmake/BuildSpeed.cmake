# What keeps a clean build short on a small machine (CI may have two cores): the app
# library's widest headers precompiled once; as options, a precompiled header per kind
# of test program and each test program compiled as a few unity sources.
#
# SORRELBY_PCH=OFF or SORRELBY_UNITY_TESTS=OFF give the plain build, e.g. to find an
# include a source forgot, which a precompiled header or a unity batch would hide.

option(SORRELBY_PCH "Precompile the widest headers of the app library" ON)
# Off by default: a test's own compile gains less from the header (gtest, the model, Qt
# Core: 350 MB with debug information) than loading it costs, 0.9 to 1.1 times the
# plain compile's CPU time as measured on a loaded machine.
option(SORRELBY_PCH_TESTS "Precompile one header per kind of test program" OFF)
# Off by default: many test files still define helpers of the same name in their
# anonymous namespaces (day(), PrintTo, Row...), which a unity batch makes clash.
option(SORRELBY_UNITY_TESTS "Compile each test program in unity batches" OFF)
set(SORRELBY_UNITY_BATCH_SIZE 8 CACHE STRING "Test sources per unity batch")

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

# Compiles the sources of the test program `target` in unity batches.
function(sorrelby_unity_test target)
  if(SORRELBY_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                          UNITY_BUILD_BATCH_SIZE ${SORRELBY_UNITY_BATCH_SIZE})
  endif()
endfunction()
