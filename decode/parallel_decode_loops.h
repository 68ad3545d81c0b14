#pragma once
// The raw library's three per-unit decode loops (CR3 planes, Fujifilm
// compressed strips, Panasonic C8 strips) on oneTBB worker threads, for a
// library object to call from its overrides of those loops. Each unit runs
// once; the caller waits for all; an exception of a unit cancels the rest
// and reaches the caller. Below two threads the Fujifilm and Panasonic
// loops are the library's own serial ones.
#include "rawlib/core/corvid_class.h"

// The processor's thread count, as the loops use it by default.
int idealDecodeThreads();

// Every plane as one unit, or, where `threads` outnumber the planes of an
// image of several tiles, as runs of its tiles side by side, each plane
// ending as crxDecodePlane ends it; any failed planes count one data error
// between them.
void parallelCrxDecodeLoop(Corvid& corvid, void* image, int nPlanes, int threads = idealDecodeThreads());

// Every strip through fuji_decode_strip with its offset, size and line
// buffer (q_bases + strip x the line count rounded up to 16, or null).
void parallelFujiDecodeLoop(Corvid& corvid, fuji_compressed_params* params, int count, long long* offsets,
                            unsigned* sizes, unsigned char* q_bases, int threads = idealDecodeThreads());

// Every strip of the file (at most 5) through pana8_decode_strip; a failed
// strip fails the decode with CORVID_EXC_CORRUPT_DATA once all are done, as
// the serial loop fails it: with the reason of the first failed strip.
void parallelPana8DecodeLoop(Corvid& corvid, void* params, int threads = idealDecodeThreads());
