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

// True for an edge the chain is built for: a power of two, at least 2.
bool kmo_mipChainBuildable(int edge);

// The bytes of all levels below level 0 of an RGBA8 square of `edge`,
// down to 1 x 1.
size_t kmo_mipChainBytes(int edge);

// Writes level 1, level 2, ... down to 1 x 1, one after another without
// gaps, into `chain` (kmo_mipChainBytes(edge) bytes), from the
// `edge` x `edge` RGBA8 texels of `level0`, rows without padding.
void kmo_buildMipChain(const uint8_t* level0, int edge, uint8_t* chain);
