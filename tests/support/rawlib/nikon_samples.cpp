/*
 * Builds three synthetic inputs, each paired with a LoaderSetup, and sets the parser state that
 * two of the loaders need before they run. In the compressed sample strip_step carries the offset
 * of the curve block from add_nikon_samples to nikon_compressed_prepare, which reads the curve
 * there. Each sample takes the next number from i, so the order of the blocks fixes the numbering.
 */
#include "tests/support/rawlib/nikon_samples.h"

#include <memory>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/nikon_writer.h"

namespace kmo::test {

void nikon_compressed_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data) {
  c.unpacker_data.meta_offset = s.strip_step;
  Corvid_buffer_datastream stream(data.data(), data.size());
  Corvid_abstract_datastream* saved = c.internal_data.input;
  c.internal_data.input = &stream;
  try {
    c.nikon_read_curve();
  } catch (Corvid_exceptions) {
    // A block cut short leaves the curve as far as it was read.
  }
  // stream is a local, so the old pointer must be back before it is destroyed, after a caught
  // exception too. Errors counted while reading the block are then cleared.
  c.internal_data.input = saved;
  c.unpacker_data.data_error_count = 0;
}

void nikon_coolscan_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  c.unpacker_data.coolscan_mode = s.sample_bits <= 8 ? 2 : 0;
}

void add_nikon_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  {  // 12-bit lossy rows, the second tree from row 4, the block after the data
    LoaderSetup s;
    s.loader = i++;
    s.raw_width = 24;
    s.raw_height = 8;
    s.sample_bits = 12;
    NikonBlock block;
    for (int k = 0; k < 33; k++) block.points.push_back((uint16_t)(5 + 1500 * k));
    block.split_row = 4;
    std::vector<uint16_t> v = values(24 * 8, 12, 60);
    std::vector<uint8_t> data = NikonTreeWriter(0, 4, block.predictors).encode(v, 24, 8, 4000);
    // Taken before the block is appended: the size of the rows alone is the block's offset.
    s.strip_step = (uint16_t)data.size();
    const std::vector<uint8_t> b = block.bytes(false);
    data.insert(data.end(), b.begin(), b.end());
    out.push_back({s, data});
  }
  {  // YCbCr pairs, 8 x 6 pixels
    LoaderSetup s;
    s.loader = i++;
    s.raw_width = 8;
    s.raw_height = 6;
    s.options = 2;
    std::vector<uint8_t> data;
    for (int k = 0; k < 4 * 6; k++) put_nikon_yuv_pair(data, k * 150, 4095 - k * 90, k * 40 - 500, 700 - k * 60);
    out.push_back({s, data});
  }
  {  // three-colour 16-bit scanner rows
    LoaderSetup s;
    s.loader = i++;
    s.raw_width = 8;
    s.raw_height = 6;
    s.sample_bits = 16;
    s.options = 2;
    std::vector<uint8_t> data;
    for (uint16_t x : values(8 * 6 * 3, 16, 61)) data.push_back((uint8_t)(x >> 8)), data.push_back((uint8_t)x);
    out.push_back({s, data});
  }
}

}  // namespace kmo::test
