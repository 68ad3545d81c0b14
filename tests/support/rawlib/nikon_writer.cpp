/*
 * Produces the inputs for the Nikon decoding tests and runs the decoders on them. A NikonBlock
 * supplies the curve and the predictors, and NikonTreeWriter codes rows from the same predictors,
 * rounding the caller's values to what the tree can code, so those values are afterwards what a
 * decoder should give back before the curve. decode_nef takes such data through the whole loader,
 * while nef_rows_on_threads calls the parallel row decoder directly with tables it builds itself.
 * The other functions pack YCbCr pairs and assemble a complete TIFF-based file.
 */
#include "tests/support/rawlib/nikon_writer.h"

#include <cstdlib>
#include <stdexcept>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/decoders/nikon_parallel.h"
#include "rawlib/decoders/nikon_tables.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test {

namespace {

// 16 counts, then the symbols; written out here independently of the
// library's table.
const uint8_t kTrees[6][32] = {
    {0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01, 0x00, 0x08, 0x09, 0x0B, 0x0A, 0x0C, 0x00, 0x00, 0x00},
    {0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x39, 0x5A, 0x38, 0x27, 0x16, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0B, 0x0C, 0x0C, 0x00, 0x00},
    {0x00, 0x01, 0x04, 0x02, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x05, 0x04, 0x06, 0x03, 0x07, 0x02, 0x08, 0x01, 0x09, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x00},
    {0x00, 0x01, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x05, 0x06, 0x04, 0x07, 0x08, 0x03, 0x09, 0x02, 0x01, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x00},
    {0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x08, 0x5C, 0x4B, 0x3A, 0x29, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0D, 0x0E, 0x00},
    {0x00, 0x01, 0x04, 0x02, 0x02, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x07, 0x06, 0x08, 0x05, 0x09, 0x04, 0x0A, 0x03, 0x0B, 0x0C, 0x02, 0x00, 0x01, 0x0D, 0x0E, 0x00},
};

void put16(std::vector<uint8_t>& out, uint16_t v, bool little) {
  if (little) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
  } else {
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
  }
}

// The stored bits of difference d under a symbol of magnitude class len
// whose low `shl` bits are not stored, or -1 when the symbol cannot code d.
// Positive differences have the top bit of the class set; a negative one is
// stored as d + 2^len (less 1 when nothing is dropped) with the top bit clear.
long stored_bits(int d, int len, int shl) {
  if (len == 0) return d == 0 ? 0 : -1;
  const long top = 1L << (len - 1);
  long mag;
  if (d >= 0) {
    mag = d;
    if (mag < top || mag >= 2 * top) return -1;
  } else {
    // With len 5 and nothing dropped, 20 is stored as 20, and -20 as -20 + 32 - 1 = 11, whose top
    // bit is clear.
    mag = d + 2 * top - (shl == 0 ? 1 : 0);
    if (mag < 0 || mag >= top) return -1;
  }
  if (shl == 0) return mag;
  // Only differences whose dropped bits are exactly a one followed by zeros can be coded. With len
  // 6 and shl 1 the unit is 1, so the magnitude must be odd: 37 is stored as 18, -37 becomes 27
  // and is stored as 13, and 36 is refused. With shl 2 the magnitude must leave 2 when divided by
  // 4.
  const long unit = 1L << (shl - 1);  // the dropped bits read back as 100..0
  if (mag % unit || ((mag / unit) & 1) == 0) return -1;
  return mag >> shl;
}

}  // namespace

HuffmanDefinition nikon_tree_definition(int tree) {
  HuffmanDefinition d;
  for (int i = 0; i < 16; i++) d.counts[i] = kTrees[tree][i];
  d.symbols.assign(kTrees[tree] + 16, kTrees[tree] + 32);
  return d;
}

std::vector<uint8_t> NikonBlock::bytes(bool little) const {
  std::vector<uint8_t> out = {ver0, ver1};
  // The long form puts the predictors at byte 2112 instead of byte 2, so the split row at 562 then
  // falls inside this filler.
  if (ver0 == 0x49 || ver1 == 0x58) out.resize(out.size() + 2110, 0);
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++) put16(out, predictors[r][c], little);
  put16(out, (uint16_t)points.size(), little);
  for (uint16_t p : points) put16(out, p, little);
  // The split row has a fixed place, so a short block is padded up to it. In the short form the
  // points start at byte 12, and point 275, counted from 0, would share its bytes with the split
  // row, which is written last and wins.
  if (out.size() < 564) out.resize(564, 0);
  out[562] = little ? (uint8_t)split_row : (uint8_t)(split_row >> 8);
  out[563] = little ? (uint8_t)(split_row >> 8) : (uint8_t)split_row;
  return out;
}

NikonTreeWriter::NikonTreeWriter(int tree, int split_row, const uint16_t predictors[2][2])
    : tree_(tree), split_(split_row) {
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++) vpred_[r][c] = predictors[r][c];
}

std::vector<uint8_t> NikonTreeWriter::encode(std::vector<uint16_t>& values, int width, int height,
                                             int limit) {
  MsbBitWriter out;
  HuffmanDefinition def = nikon_tree_definition(tree_);
  HuffmanWriter writer(def);
  int hpred[2] = {0, 0};
  for (int row = 0; row < height; row++) {
    // Only the code table changes here. The bit stream runs on without a gap and the predictors
    // keep their values across the switch.
    if (split_ && row == split_) {
      def = nikon_tree_definition(tree_ + 1);
      writer = HuffmanWriter(def);
    }
    const size_t count = def.symbols.size();
    for (int col = 0; col < width; col++) {
      // The first two columns are predicted from the row two above, through vpred_ by row parity,
      // and the others from two columns to the left. hpred needs no reset per row, since columns 0
      // and 1 write it before column 2 reads it.
      const int pred = col < 2 ? vpred_[row & 1][col] : hpred[col & 1];
      uint16_t& v = values[(size_t)row * width + col];
      // The nearest codable value: differences tried outwards from the wanted one.
      int symbol = -1;
      long bits = -1;
      int d = 0;
      const int target = v < limit ? v : limit - 1;
      // The steps try offsets 0, +1, -1, +2, -2 and so on from the wanted difference, so of two
      // equally near values the larger wins. The loop ends as soon as a symbol is found, which
      // leaves d and bits belonging to that symbol.
      for (int step = 0; symbol < 0 && step < 2 * limit + 2; step++) {
        d = target - pred + ((step & 1) ? (step + 1) / 2 : -(step / 2));
        if (pred + d < 0 || pred + d >= limit) continue;
        int codes = 0;
        // The sum of the counts is the number of symbols that have a code; the entries after them
        // are padding and must not be chosen.
        for (int c = 0; c < 16; c++) codes += def.counts[c];
        for (size_t s = 0; s < count && (int)s < codes && symbol < 0; s++) {
          const int sym = def.symbols[s];
          bits = stored_bits(d, sym & 15, sym >> 4);
          if (bits >= 0) symbol = sym;
        }
      }
      if (symbol < 0) throw std::runtime_error("no codable value");
      // The rounded value goes back to the caller and also feeds the predictors below. Predicting
      // from the unrounded value would let writer and reader drift apart.
      v = (uint16_t)(pred + d);
      writer.put(out, symbol);
      // Symbol 0x16 has length 6 and drops 1 bit, so 5 bits follow its code. A symbol of length 0
      // has none.
      const int stored = (symbol & 15) - (symbol >> 4);
      if (stored > 0) out.put((uint32_t)bits, stored);
      if (symbol >> 4) shifted_++;
      if (col < 2) vpred_[row & 1][col] = v;
      hpred[col & 1] = v;
    }
  }
  out.flush(false);
  // A few spare bytes: the reader fills ahead of the last code.
  for (int i = 0; i < 4; i++) out.put_byte_raw(0);
  return out.bytes();
}

void put_nikon_yuv_pair(std::vector<uint8_t>& out, int y0, int y1, int cb, int cr) {
  // The lowest bits leave first: lumas 0x123 and 0x456 give the bytes 23 61 45. Chroma is stored
  // with 2048 added, so zero chroma is 0x800 and two of them give 00 08 80.
  const uint64_t n = (uint64_t)(y0 & 0xFFF) | (uint64_t)(y1 & 0xFFF) << 12 |
                     (uint64_t)((cb + 2048) & 0xFFF) << 24 | (uint64_t)((cr + 2048) & 0xFFF) << 36;
  for (int k = 0; k < 6; k++) out.push_back((uint8_t)(n >> (8 * k)));
}

std::vector<uint8_t> nikon_he_nef(int width, int height, size_t size, std::vector<uint8_t>* preview_out) {
  const std::vector<uint8_t> preview = encode_baseline_jpeg(160, 120, 3, 7);
  if (preview_out) *preview_out = preview;
  std::vector<uint8_t> raw(size, 0);
  const char mark[] = "CONTACT_INTOPIX";
  for (size_t i = 0; i < 15 && 6 + i < raw.size(); i++) raw[6 + i] = (uint8_t)mark[i];
  // The mark fills bytes 6 to 20, so the pattern starts at 21. It depends on the position alone,
  // which makes repeated builds identical; a size below 21 cuts the mark short.
  for (size_t i = 21; i < raw.size(); i++) raw[i] = (uint8_t)(i * 37 + 11);

  TiffBuilder tb(true);
  TiffBuilder::Ifd& ifd0 = tb.addIfd();
  ifd0.addText(271, "NIKON CORPORATION");
  ifd0.addText(272, "NIKON Z 9");
  TiffBuilder::Ifd jpeg;
  jpeg.add(254, TiffBuilder::LONG, {1});
  jpeg.add(256, TiffBuilder::LONG, {160});
  jpeg.add(257, TiffBuilder::LONG, {120});
  jpeg.add(259, TiffBuilder::SHORT, {6});
  jpeg.setStrips({preview});
  TiffBuilder::Ifd rawdir;
  rawdir.add(254, TiffBuilder::LONG, {0});
  rawdir.add(256, TiffBuilder::LONG, {width});
  rawdir.add(257, TiffBuilder::LONG, {height});
  rawdir.add(258, TiffBuilder::SHORT, {14});
  rawdir.add(259, TiffBuilder::SHORT, {34713});
  rawdir.add(262, TiffBuilder::SHORT, {32803});
  rawdir.add(277, TiffBuilder::SHORT, {1});
  rawdir.add(278, TiffBuilder::LONG, {height});
  rawdir.add(0x828D, TiffBuilder::SHORT, {2, 2});
  rawdir.addBytes(0x828E, TiffBuilder::BYTE, {0, 1, 1, 2});
  rawdir.setStrips({raw});
  // The children are passed once they are filled in: the preview directory first, then the raw
  // one.
  ifd0.addChildren(330, {jpeg, rawdir});
  return tb.build();
}

NefDecoded decode_nef(const std::vector<uint8_t>& file, long long offset, int width, int height, int bits,
                      unsigned threads, const std::vector<uint16_t>& curve, bool ff_stuffing,
                      bool reading_stream) {
  LoaderFixture fx;
  fx.reading_stream(reading_stream);
  fx.geometry(width, height);
  fx.sample_bits(bits);
  Corvid& c = fx.corvid();
  // The curve must hold at least 65536 entries. It is in place before nikon_read_curve runs, so
  // d.curve shows what the block made of it.
  std::copy(curve.begin(), curve.begin() + 65536, c.imgdata.color.curve);
  c.imgdata.options.dng_tile_threads = threads;
  fx.file(file, offset);
  c.unpacker_data.meta_offset = 0;
  fx.attach();
  c.nikon_read_curve();
  NefDecoded d;
  d.curve.assign(c.imgdata.color.curve, c.imgdata.color.curve + 65536);
  // Set after nikon_read_curve, so nothing done by that call can override the caller's choice.
  c.unpacker_data.ff_stuffing = ff_stuffing;
  d.result = fx.run(&Corvid::nikon_load_raw);
  d.errors = fx.data_errors();
  d.threaded = c.threaded_decodes_made();
  if (d.result == CORVID_SUCCESS) d.raw = fx.raw_rows(height, width);
  return d;
}

unsigned nef_value_top(int bits, bool quarter, const std::vector<uint16_t>& curve) {
  unsigned top = 1u << bits;
  if (quarter) top /= 4;
  while (top > 2 && curve[top - 2] == curve[top - 1]) top--;
  return top;
}

bool nef_rows_on_threads(const uint8_t* rows, size_t size, int tree, int split, int width, int height,
                         const uint16_t predictors[2][2], const std::vector<uint16_t>& curve, unsigned top,
                         int threads, size_t fewest, std::vector<uint16_t>& out) {
  Corvid c;
  corvid_block<unsigned short> held[2];
  corvid_pair_table pairs[2];
  nikon_tree_t trees[2];
  for (int k = 0; k < (split ? 2 : 1); k++) {
    held[k] = corvid_block<unsigned short>::adopt(c, c.make_decoder(nikon_tree[tree + k]));
    nikon_build_pairs(held[k].get(), pairs[k]);
    // The tree keeps bare pointers into held and pairs, so both arrays must outlive the decode.
    // Without a split only the first tree is filled in.
    trees[k] = nikon_tree_t{held[k].get(), &pairs[k]};
  }
  // Cells the decode does not write keep 0xABCD, so a partial result can be told from decoded
  // rows.
  out.assign((size_t)width * height, 0xABCD);
  nikon_rows_t r;
  r.width = (unsigned)width;
  r.height = (unsigned)height;
  for (int i = 0; i < 4; i++) r.vpred[i / 2][i % 2] = predictors[i / 2][i % 2];
  r.max = top;
  r.split = (unsigned)split;
  r.curve = curve.data();
  r.out = out.data();
  r.pitch = (size_t)width;
  return nikon_decode_parallel(rows, size, trees, r, threads, fewest);
}

}  // namespace kmo::test
