#pragma once
// Rows of floating-point DNG data: the conversions of 16-, 24- and 32-bit
// floats to 32-bit ones, the byte-plane predictor rows of Deflate tiles,
// plain rows, and the inflate of a Deflate tile.
#include <cstddef>

#include "rawlib/core/float_bits.h"

// One row of a Deflate floating-point tile with the byte-plane predictor of
// factor f (1, 2 or 4): undoes the byte differences in place and writes the
// width x samples floats of the row's value_bytes-wide (2, 3, 4) values.
// Returns the largest of them, from 0 (NaN never wins).
float corvid_float_predictor_row(unsigned char* bytes, size_t width, int samples, int factor, int value_bytes,
                                 float* out);

// Converts `n` stored values of `bytes` (2, 3, 4) in the file's byte order
// into floats: the first `keep` go to out, all of them count towards the
// returned largest value (from `maximum`; NaN never wins).
float corvid_plain_float_row(const unsigned char* p, int bytes, bool little, size_t n, size_t keep,
                             float* out, float maximum);

// Inflates the zlib stream of `in_size` bytes at `in` into `out`, which has
// room for `room` bytes; *written gets the bytes it wrote. Returns what
// zlib's uncompress returns for the stream (Z_OK for a whole valid stream
// that fits), with the same bytes written.
int corvid_inflate(const unsigned char* in, size_t in_size, unsigned char* out, size_t room, size_t* written);
