#pragma once
// Clean-up guards of the loaders: each undoes one change to the object on
// every exit, the exceptional ones included, and the owner of tracked
// blocks.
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

// Releases one tracked block made elsewhere (a Huffman table, say).
struct corvid_tracked_guard_t {
  Corvid* corvid;
  void* block;
  ~corvid_tracked_guard_t() { corvid->free(block); }
};

// Owns `count` values of T in the object's tracked memory: zeroed unless
// made `uninitialised`, with the tracked allocator's slack past the end
// that bit readers may read into, released on every exit unless handed
// over to a field of the object (which the object then frees).
template <class T>
class corvid_tracked_block {
 public:
  enum fill_t { zeroed, uninitialised };
  corvid_tracked_block(Corvid& c, size_t count, fill_t fill = zeroed) : corvid_(&c) {
    if (fill == uninitialised && count <= SIZE_MAX / sizeof(T))
      block_ = static_cast<T*>(c.malloc(count * sizeof(T)));
    else
      block_ = static_cast<T*>(c.calloc(count, sizeof(T)));  // an impossible size fails here
  }
  ~corvid_tracked_block() {
    if (block_) corvid_->free(block_);
  }
  corvid_tracked_block(const corvid_tracked_block&) = delete;
  corvid_tracked_block& operator=(const corvid_tracked_block&) = delete;

  T* get() const { return block_; }
  T& operator[](size_t i) const { return block_[i]; }
  // Hands the block over; the caller's owner frees it.
  T* release() {
    T* b = block_;
    block_ = nullptr;
    return b;
  }

 private:
  Corvid* corvid_;
  T* block_ = nullptr;
};

// Frees memory that a C library or posix_memalign handed out, for owners of
// such blocks (std::unique_ptr<void, corvid_c_free>).
struct corvid_c_free {
  void operator()(void* block) const { ::free(block); }
};

// Frees a tracked block that a field of the object owns and clears the
// field.
template <class T>
void corvid_release_field(Corvid& c, T*& field) {
  if (field) c.free(field);
  field = nullptr;
}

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
