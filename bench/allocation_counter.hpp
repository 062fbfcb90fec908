#pragma once

// Counts every heap allocation the program makes (it replaces the global operator new), so a
// benchmark can tell how many a stretch of frames made. Link allocation_counter.cpp once.
namespace bench {

long AllocationCount();
// While on, each allocation also prints where it came from (a backtrace on standard error).
void TraceAllocations(bool on);

}  // namespace bench
