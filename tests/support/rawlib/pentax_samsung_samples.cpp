/*
 * Each sample couples an encoded byte stream with the setup its loader starts from, and the
 * prepare functions write into the Corvid what the setup has no field of its own for. The meaning
 * of strip_step therefore varies: a table's offset for Pentax and Samsung 1, the distance between
 * frames for pixel shift. Each block takes its loader number from the shared counter, so
 * reordering blocks changes which loader gets which data.
 */
#include "tests/support/rawlib/pentax_samsung_samples.h"

#include <algorithm>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/pentax_writers.h"
#include "tests/support/rawlib/rollei_writer.h"
#include "tests/support/rawlib/samsung_writers.h"

namespace kmo::test {

namespace {

LoaderSetup mosaic(uint8_t index, uint16_t w, uint8_t h) {
  LoaderSetup s;
  s.loader = index;
  s.raw_width = w;
  s.raw_height = h;
  return s;
}

void append(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { a.insert(a.end(), b.begin(), b.end()); }

}  // namespace

void pentax_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  c.unpacker_data.meta_offset = s.strip_step;
}

void samsung1_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  c.unpacker_data.strip_table_offset = s.strip_step;
}

void pentax_4shot_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  // At most ten frames are described, whatever strip_count asks for.
  const int frames = std::min<int>(s.strip_count, 10);
  for (int k = 0; k < frames; k++) {
    tiff_ifd_t& d = c.ifds[k];
    d.width = c.imgdata.sizes.raw_width;
    d.height = c.imgdata.sizes.raw_height;
    d.bits = 16;
    d.samples = 1;
    // The cast comes before the product, so it is computed in 64 bits. With a step of 64 the four
    // frames start at 0, 64, 128 and 192.
    d.offset = (long long)k * s.strip_step;
  }
  c.unpacker_data.ifd_count = frames;
  c.shot_loader = &Corvid::unpacked_load_raw;
  c.imgdata.identity.filters = 0;
  c.imgdata.identity.colors = 4;
}

void rd175_prepare(Corvid& c, const LoaderSetup&, const std::vector<uint8_t>&) {
  corvid_image_sizes_t& S = c.imgdata.sizes;
  // The raw and visible areas are made equal, with no margins. The setup cannot give 986 rows
  // because its height is a single byte.
  S.raw_width = S.width = 1534;
  S.raw_height = S.height = 986;
  S.top_margin = S.left_margin = 0;
}

void add_pentax_samsung_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  {  // Pentax: rows, then the code table block
    LoaderSetup s = mosaic(i++, 24, 6);
    s.sample_bits = 12;
    const PentaxCodeTable t = pentax_code_table();
    std::vector<uint8_t> data = two_predictor_stream(values(24 * 6, 12, 70), 24, t.codes());
    // The size is taken before the table is appended, which makes it the table's offset. It must
    // stay below 65536 to survive the cast.
    s.strip_step = (uint16_t)data.size();
    append(data, t.block(false));
    out.push_back({s, data});
  }
  {  // pixel shift: four 8 x 4 frames of 16-bit values
    LoaderSetup s = mosaic(i++, 8, 4);
    s.strip_count = 4;
    // One frame is 8 x 4 values of two bytes, hence 64.
    s.strip_step = 64;
    std::vector<uint8_t> data;
    for (uint16_t x : values(8 * 4 * 4, 16, 71)) {
      data.push_back((uint8_t)(x >> 8));
      data.push_back((uint8_t)x);
    }
    out.push_back({s, data});
  }
  {  // Samsung 1: rows, then the row offset table (absolute offsets)
    LoaderSetup s = mosaic(i++, 32, 6);
    const Samsung1File f = samsung1_file(values(32 * 6, 12, 72), 32, 6);
    const size_t table = (size_t)f.data_offset;
    // samsung1_file puts its table first, but its row offsets count from the end of that table.
    // Moving the table behind the rows makes the rows start at 0, so the offsets hold unchanged.
    std::vector<uint8_t> data(f.bytes.begin() + (long)table, f.bytes.end());
    s.strip_step = (uint16_t)data.size();
    data.insert(data.end(), f.bytes.begin(), f.bytes.begin() + (long)table);
    out.push_back({s, data});
  }
  {  // Samsung 2
    LoaderSetup s = mosaic(i++, 20, 6);
    s.sample_bits = 12;
    out.push_back({s, two_predictor_stream(values(20 * 6, 12, 73), 20, samsung2_codes())});
  }
  {  // Samsung 3, every option off
    LoaderSetup s = mosaic(i++, 32, 6);
    out.push_back({s, samsung3_stream(values(32 * 6, 12, 74), 32, 6, 0, 512)});
  }
  {  // Rollei: the data end with the stream, so a cut input stores less
    LoaderSample r{mosaic(i++, 16, 5), rollei_groups(values(16 * 5, 10, 75))};
    r.ends_with_stream = true;
    out.push_back(r);
  }
  {  // RD175: 1481 rows of 768 bytes
    std::vector<uint8_t> data;
    for (uint16_t x : values(1481 * 768 / 2, 16, 76)) {
      data.push_back((uint8_t)x);
      data.push_back((uint8_t)(x >> 8));
    }
    // 255 is only the largest height the byte can hold; rd175_prepare sets the real one.
    out.push_back({mosaic(i++, 1534, 255), data});
  }
  {  // QuickTake 100: any bits decode; a 16 x 8 image reads exactly 48 bytes
    std::vector<uint8_t> data;
    for (uint16_t x : values(48, 8, 77)) data.push_back((uint8_t)x);
    out.push_back({mosaic(i++, 16, 8), data});
  }
}

}  // namespace kmo::test
