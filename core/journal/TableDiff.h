#pragma once
// The side-by-side walk of two versions of a table now lives with the table itself.

#include "core/values/TableDiff.h"
