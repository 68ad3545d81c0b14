/*
 * Reads the first piece on the calling thread and lets its result decide how the rest is fetched:
 * positioned reads on several threads, or one seek and read. The counts of the pieces are then
 * joined into a single unbroken length.
 */
#include "rawlib/decoders/input_copy.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "rawlib/core/datastream.h"
#include "rawlib/core/large_block.h"
#include "rawlib/decoders/tile_threads.h"

corvid_input_copy_t corvid_copy_input(Corvid_abstract_datastream* in, long long at, size_t bytes, int threads) {
  corvid_input_copy_t copy;
  if (!in || at < 0 || bytes == 0 || bytes > (size_t)INT_MAX) return copy;
  copy.block.reset(static_cast<unsigned char*>(corvid_large_block(bytes)));
  if (!copy.block) return copy;
  unsigned char* dest = copy.block.get();
  const size_t pieces = (bytes + corvid_input_piece - 1) / corvid_input_piece;
  // The first piece tells whether the stream reads at a position at all.
  const long long first = in->read_positioned(at, dest, std::min(bytes, corvid_input_piece));
  if (first < 0) {
    if (in->seek(at, SEEK_SET) == 0) copy.available = std::max(in->read(dest, 1, bytes), 0);
    return copy;
  }
  std::vector<long long> got(pieces, 0);
  got[0] = first;
  if (pieces > 1 && first == (long long)corvid_input_piece)
    corvid_for_each_unit((int)pieces - 1, threads, [&](int k) {
      const size_t from = (size_t)(k + 1) * corvid_input_piece;
      const size_t n = std::min(bytes - from, corvid_input_piece);
      got[(size_t)k + 1] = std::max(0LL, in->read_positioned(at + (long long)from, dest + from, n));
    });
  // The bytes run on from the start up to the first piece that came short.
  for (size_t k = 0; k < pieces; k++) {
    copy.available += got[k];
    // With 10 MB asked for, the pieces are 4, 4 and 2 MB; if the second brings 3 MB, available
    // ends at 7 MB and the third is not counted, even if it was read.
    if (got[k] < (long long)std::min(bytes - k * corvid_input_piece, corvid_input_piece)) break;
  }
  return copy;
}
