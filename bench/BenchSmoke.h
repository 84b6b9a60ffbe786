#pragma once
#include <cstdlib>
// Set by the ctest smoke run of each benchmark: run the smallest size only, once.
inline bool benchSmoke() { return std::getenv("SORRELBY_BENCH_SMOKE") != nullptr; }
