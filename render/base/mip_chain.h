#pragma once
// The smaller levels of a square RGBA8 texture, built on the processor
// instead of by the GL driver: each texel of a level is the rounded-up
// average of two rounded-up averages, those of its left and right texels
// in each of its two rows of the level above, which is bit for bit what the
// software GL driver's mipmap generation gives. Built on the processor, the
// levels of many tiles are made in parallel and uploaded with the tile,
// where the driver would draw every level of every tile one after another.
#include <cstddef>
#include <cstdint>
#include <memory>

// True for an edge the chain is built for: a power of two, at least 2.
bool kmo_mipChainBuildable(int edge);

// The bytes of all levels below level 0 of an RGBA8 square of `edge`,
// down to 1 x 1.
size_t kmo_mipChainBytes(int edge);

// Writes level 1, level 2, ... down to 1 x 1, one after another without
// gaps, into `chain` (kmo_mipChainBytes(edge) bytes), from the
// `edge` x `edge` RGBA8 texels of `level0`, rows without padding.
void kmo_buildMipChain(const uint8_t* level0, int edge, uint8_t* chain);

// Memory for the chains of one upload, kept for the next upload by its
// owner: a new block's pages are cleared by the system at their first
// touch, which for the chains of a 24-megapixel picture (about 34 MB) costs
// as much as building them. A block above kKeptBytes is given back at
// release(), so what stays between uploads is bounded.
class mip_chain_memory_t {
 public:
  static constexpr size_t kKeptBytes = size_t(128) << 20;

  // At least `bytes` bytes, the kept block when it is large enough; null
  // when they cannot be had.
  uint8_t* take(size_t bytes);
  // Ends an upload's use: a block above kKeptBytes goes back to the system.
  void release();
  // The bytes of the block held now (0 when none).
  size_t held() const { return size; }

  mip_chain_memory_t() = default;
  mip_chain_memory_t(const mip_chain_memory_t&) = delete;
  mip_chain_memory_t& operator=(const mip_chain_memory_t&) = delete;

 private:
  std::unique_ptr<uint8_t[]> block;
  size_t size = 0;
};
