#pragma once
// Independent units of one decode (DNG tiles, bands of a conversion) on a
// few threads of the library's own. A unit writes only its own output and
// its own slot of any result array; the caller reads them after the run.
#include <functional>

// Runs job(i) for every i of [0, n): on the calling thread alone, in order,
// when threads < 2 or n < 2; else on min(threads, n) threads, the caller's
// among them, each taking the next unit not yet taken. The first exception
// a unit throws stops the units not yet started and is thrown again to the
// caller once every thread has ended, with the reason its thread noted.
void corvid_for_each_unit(int n, int threads, const std::function<void(int)>& job);

// The number of threads the DNG tile loops use for `requested` (the
// object's option): 0 and 1 mean one, and no more than the processor has.
int corvid_tile_threads(unsigned requested);
