#pragma once
// Clean-up guards of the loaders: each undoes one change to the object on
// every exit, the exceptional ones included. Tracked memory has its owner
// in rawlib/core/tracked_block.h.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/lossless_jpeg.h"

// Ends a lossless-JPEG stream: releases its tables and row buffer.
struct corvid_jhead_guard_t {
  Corvid* corvid;
  jhead* jh;
  ~corvid_jhead_guard_t() { corvid->ljpeg_end(jh); }
};

// Frees memory that a C library or posix_memalign handed out, for owners of
// such blocks (std::unique_ptr<void, corvid_c_free>).
struct corvid_c_free {
  void operator()(void* block) const { ::free(block); }
};

// Replaces the shot choice by the sample index that the DNG frame table
// gives for it, and puts the caller's choice back.
struct corvid_dng_frame_guard_t {
  unsigned& shot;
  unsigned saved;
  explicit corvid_dng_frame_guard_t(Corvid& c)
      : shot(c.imgdata.options.shot_select), saved(c.imgdata.options.shot_select) {
    const unsigned index = saved > 19 ? 19 : saved;
    shot = c.unpacker_data.dng_frame_table[index] & 0xFF;
  }
  ~corvid_dng_frame_guard_t() { shot = saved; }
};
