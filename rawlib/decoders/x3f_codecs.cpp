// The two codings of the X3F raw image: Huffman-coded 10-bit colour triples
// (packed or coded rows, through a value map) and the TRUE coding of three
// sensor layers with its optional Quattro header. Every bit is read from the
// section body in memory and never past its end.
#include <cstdio>
#include <memory>

#include "rawlib/core/corvid_const.h"
#include "rawlib/core/datastream.h"
#include "rawlib/core/errors.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/x3f_model.h"

namespace x3f {
// Turns the body of an X3F raw image section into 16-bit areas held by its directory entry.
// x3f_load_huffman and x3f_load_true read tables and body in the order the stream gives them, so
// their reads cannot be rearranged. Apart from packed rows, pixels come from walking a tree built
// with add_code, one bit per step, and adding the difference found to a running value. Each loader
// first drops the entry's old decoding state, builds the new one locally and attaches it as its
// last step, so an exception leaves the entry with none.
int legacy_offset = 0;
int auto_legacy_offset = 1;
}  // namespace x3f

namespace {

// At most 32 codes of up to 8 bits are entered, which take at most 256 nodes besides the root, so
// this pool cannot run out.
constexpr uint32_t kTrueTreeNodes = 7168;
// Difference lengths are table indices; at most this many entries precede
// the terminator, so a difference is read in at most 31 bits.
constexpr uint32_t kTrueTableEntries = 32;

// Bits of the body from a row's or plane's start, most significant first.
using body_bits = corvid_bits::msb_bits<corvid_bits::be_bytes>;

body_bits body_reader(const std::vector<uint8_t>& body, uint64_t start) {
  // Clamping also keeps the subtraction below from wrapping to a huge span length.
  if (start > body.size()) start = body.size();  // the first read fails
  return body_bits(corvid_bits::byte_span(body.data() + start, body.size() - start));
}

// The next n bits (0 to 32); a read past the end of the body is corrupt data.
uint32_t body_read(body_bits& in, int n) {
  // The check follows the read because the reader reports an overrun only once it has happened;
  // the value is then discarded by the throw.
  const uint32_t v = in.get(n);
  if (in.past_end())
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F: codes run past the end of the image data");
  return v;
}

bool is_quattro(uint32_t kind) {
  return kind == X3F_IMAGE_RAW_QUATTRO || kind == X3F_IMAGE_RAW_SDQ || kind == X3F_IMAGE_RAW_SDQH ||
         kind == X3F_IMAGE_RAW_SDQH2;
}

// ---- Huffman coding ----

// Packed rows: one 32-bit word per pixel holding three mapped differences.
void decode_packed_rows(const x3f_image_data_t& id, x3f_huffman_t& st, int bits) {
  const std::vector<uint8_t>& body = id.data;
  const uint64_t need = 4ull * id.columns;
  // From here on body.size() - need cannot wrap. A body shorter than one row leaves the area at
  // the zeros x3f_allocate_area put there.
  if (body.size() < need) return;
  const uint32_t mask = (1u << bits) - 1;
  x3f_area16_t& area = st.x3rgb16;
  for (uint32_t r = 0; r < id.rows; r++) {
    const uint64_t start = (uint64_t)r * id.row_stride;
    // Written as a subtraction so that a large stride cannot overflow a sum. The first row that
    // does not fit whole ends decoding, and the rows after it stay zero.
    if (body.size() - need < start) break;
    const uint8_t* p = body.data() + start;
    int16_t sum[3] = {0, 0, 0};
    for (uint32_t c = 0; c < id.columns; c++, p += 4) {
      const uint32_t w = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
      uint16_t* out = area.at(r, c);
      for (int ch = 0; ch < 3; ch++) {
        // With 10 bits, channel 0 takes bits 0 to 9 of the word, channel 1 bits 10 to 19 and
        // channel 2 bits 20 to 29. The mask keeps the index inside the 2^bits map entries. The
        // cast back to 16 bits makes large map values act as negative steps: 5 + 0xFFFF becomes 4.
        sum[ch] = (int16_t)(sum[ch] + st.mapping[(w >> (ch * bits)) & mask]);
        // Only the stored value is clamped; the sum stays negative so that later differences still
        // add up correctly.
        out[ch] = sum[ch] < 0 ? 0 : (uint16_t)sum[ch];
      }
    }
  }
}

// Coded rows from their row offsets, every accumulator starting at `start`;
// returns the lowest value met.
int decode_coded_rows(const x3f_image_data_t& id, x3f_huffman_t& st, int16_t start) {
  const std::vector<x3f_hufftree_t::node_t>& nodes = st.tree.nodes;
  x3f_area16_t& area = st.x3rgb16;
  // Starting at 0 means the result is never positive, and a negative one tells x3f_load_huffman
  // how far the values dipped.
  int lowest = 0;
  for (uint32_t r = 0; r < id.rows; r++) {
    if (st.row_offsets[r] > id.data.size())
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F row %u: starts past the image data", r);
    body_bits in = body_reader(id.data, st.row_offsets[r]);
    int16_t acc[3] = {start, start, start};
    for (uint32_t c = 0; c < id.columns; c++) {
      uint16_t* out = area.at(r, c);
      for (int ch = 0; ch < 3; ch++) {
        int32_t node = 0;
        // A root without children counts as a leaf, so with an empty code table no bits are read
        // and each difference is 0.
        while (!st.tree.is_leaf(node)) {
          node = nodes[node].branch[body_read(in, 1)];
          // Must come before the next is_leaf call, which would index the pool with -1.
          if (node < 0)
            corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F row %u: code outside the Huffman table", r);
        }
        acc[ch] = (int16_t)(acc[ch] + nodes[node].leaf);
        if (acc[ch] < lowest) lowest = acc[ch];
        out[ch] = acc[ch] < 0 ? 0 : (uint16_t)acc[ch];
      }
    }
  }
  return lowest;
}

// ---- TRUE coding ----

struct true_destination_t {
  // Not owned; it points into the state being built by x3f_load_true.
  x3f_area16_t* area;
  uint32_t channel;
};

// Decodes one layer into one channel of the destination. The plane may be wider than the area,
// since its surplus columns must still be decoded to reach the next row's bits, but its row count
// has to match exactly.
void decode_true_plane(const x3f_image_data_t& id, const x3f_true_t& st, int plane, uint32_t columns,
                       uint32_t rows, true_destination_t dst) {
  x3f_area16_t& area = *dst.area;
  if (rows != area.rows || columns < area.columns)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F plane %d: %ux%u does not cover its %ux%u area", plane,
                columns, rows, area.columns, area.rows);
  const std::vector<x3f_hufftree_t::node_t>& nodes = st.tree.nodes;
  body_bits in = body_reader(id.data, st.plane_offset[plane]);
  int32_t row_start[2][2];
  // The first two columns of rows 0 and 1 are all predicted from the plane's seed.
  for (auto& parity : row_start) parity[0] = parity[1] = st.seed[plane];
  int32_t previous[2] = {0, 0};
  for (uint32_t r = 0; r < rows; r++) {
    for (uint32_t c = 0; c < columns; c++) {
      int64_t diff = 0;
      int32_t node = 0;
      while (!st.tree.is_leaf(node)) {
        node = nodes[node].branch[body_read(in, 1)];
        // Unlike in decode_coded_rows, an unknown code is tolerated here: the pixel repeats its
        // prediction and decoding goes on with the next bit.
        if (node < 0) break;  // a code outside the table: no difference
      }
      if (node >= 0 && nodes[node].leaf) {
        const uint32_t n = nodes[node].leaf;
        const uint32_t v = body_read(in, (int)n);
        // A leading 1 bit marks a positive difference, a leading 0 a negative one. With n = 3,
        // bits 101 give 5, while 010 gives 2 - 8 + 1 = -5.
        diff = (v >> (n - 1)) & 1 ? (int64_t)v : (int64_t)v - ((int64_t)1 << n) + 1;
      }
      // Neighbours of the same row and column parity predict each other. Columns 0 and 1 use the
      // value two rows up, so row 5, column 1 starts from row 3, column 1; later columns use the
      // value two to the left.
      const int32_t predicted = c < 2 ? row_start[r & 1][c] : previous[c & 1];
      // The sum is formed in 64 bits and then cut to 32, so corrupt differences wrap instead of
      // overflowing a signed type.
      const int32_t value = (int32_t)(uint32_t)((int64_t)predicted + diff);
      if (c < 2) row_start[r & 1][c] = value;
      previous[c & 1] = value;
      // Only the low 16 bits are stored; prediction continues from the full 32-bit value.
      if (c < area.columns) area.at(r, c)[dst.channel] = (uint16_t)value;
    }
  }
}

uint64_t round16(uint64_t v) {
  // Rounds up to a multiple of 16: 33 gives 48 and 32 stays 32. The 64-bit type keeps sizes near
  // 2^32 from wrapping to 0.
  return (v + 15) & ~(uint64_t)15;
}

}  // namespace

// Node 0 is taken as the root from the start, so the first child handed out is node 1. A tree of
// capacity 0 has no root and must be replaced before add_code or is_leaf is used.
x3f_hufftree_t::x3f_hufftree_t(uint32_t capacity) : nodes(capacity), free_node(capacity ? 1 : 0) {}

void x3f_hufftree_t::add_code(uint32_t code, uint32_t length, uint32_t value) {
  int32_t node = 0;
  // Creates missing nodes along the path: code 5 of length 3 goes through branches 1, 0, 1. Length
  // 0 sets the leaf of the root itself.
  for (uint32_t i = length; i-- > 0;) {
    const unsigned bit = (code >> i) & 1u;
    if (nodes[node].branch[bit] < 0) {
      if (free_node >= nodes.size())
        corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F: Huffman codes overflow the %zu-node tree",
                    nodes.size());
      nodes[node].branch[bit] = (int32_t)free_node++;
    }
    node = nodes[node].branch[bit];
  }
  nodes[node].leaf = value;
}

void x3f_load_huffman(x3f_s* x3f, x3f_directory_entry_s* de, int bits) {
  x3f_image_data_t& id = de->image_data;
  id.huffman.reset();
  auto st = std::make_unique<x3f_huffman_t>();
  const uint32_t size = 1u << bits;
  st->mapping.resize(size);
  for (uint16_t& m : st->mapping) m = x3f_get2(x3f);

  // A stride of 0 marks coded rows, which carry a code table and row offsets; any other stride
  // means packed rows of fixed size.
  if (id.row_stride != 0) {
    x3f_read_body(x3f, de, 0, id.data);
    x3f_allocate_area(x3f, st->x3rgb16, id.rows, id.columns, 3);
    decode_packed_rows(id, *st, bits);
  } else {
    st->table.resize(size);
    for (uint32_t& t : st->table) t = x3f_get4(x3f);
    // The row offsets fill the last 4 * rows bytes of the section. Leaving them out of the body
    // puts the stream right at them for the reads below.
    x3f_read_body(x3f, de, 4 * id.rows, id.data);
    st->row_offsets.resize(id.rows);
    for (uint32_t& o : st->row_offsets) o = x3f_get4(x3f);
    // For 10 bits this is 28,672 nodes; a table of long codes that share few prefixes can use them
    // up, and add_code then throws.
    st->tree = x3f_hufftree_t(28 * size);
    for (uint32_t j = 0; j < size; j++) {
      const uint32_t word = st->table[j];
      // A zero word is an unused entry. 0x18000005 has length 3 and code 5, and its leaf is the
      // map value at the same index j.
      if (word) st->tree.add_code(word & 0x7FFFFFF, word >> 27, st->mapping[j]);
    }
    x3f_allocate_area(x3f, st->x3rgb16, id.rows, id.columns, 3);
    const int lowest = decode_coded_rows(id, *st, (int16_t)x3f::legacy_offset);
    // If the first pass went down to -12, the second starts each row at 12, so the lowest value
    // becomes 0 instead of being clamped. It overwrites every pixel of the first pass.
    if (lowest < 0 && x3f::auto_legacy_offset) decode_coded_rows(id, *st, (int16_t)-lowest);
  }
  id.huffman = std::move(st);
}

void x3f_load_true(x3f_s* x3f, x3f_directory_entry_s* de) {
  x3f_image_data_t& id = de->image_data;
  id.true_coding.reset();
  id.quattro.reset();
  std::unique_ptr<x3f_quattro_t> q;
  if (is_quattro(id.type_format)) {
    q = std::make_unique<x3f_quattro_t>();
    for (auto& plane : q->plane) {
      plane.columns = x3f_get2(x3f);
      plane.rows = x3f_get2(x3f);
    }
    // The first plane's height decides the layout: for an image of 3000 rows, 1500 means half
    // resolution and 3000 full.
    if (q->plane[0].rows == id.rows / 2)
      q->quattro_layout = 1;
    else if (q->plane[0].rows == id.rows)
      q->quattro_layout = 0;
    else
      corvid_fail(CORVID_EXC_CORRUPT_DATA, x3f->input->tell(),
                  "X3F Quattro: plane of %u rows for an image of %u", q->plane[0].rows, id.rows);
  }

  auto st = std::make_unique<x3f_true_t>();
  for (uint16_t& s : st->seed) s = x3f_get2(x3f);
  for (;;) {
    uint8_t pair[2];
    if (x3f->input->read(pair, 1, 2) != 2)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, x3f->input->tell(), "X3F TRUE: code table cut short");
    st->table.push_back(pair[0]);
    st->table.push_back(pair[1]);
    // The terminator is stored but leaves before the limit check, so 32 entries plus a terminator
    // are accepted.
    if (!pair[0]) break;
    if (st->table.size() / 2 > kTrueTableEntries || pair[0] > 8)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, x3f->input->tell(), "X3F TRUE: code table entry %zu not valid",
                  st->table.size() / 2 - 1);
  }
  // This field lies between the code table and the plane sizes and has to be consumed here, or the
  // sizes would be read from the wrong place.
  if (q) q->unknown = x3f_get4(x3f);
  for (uint32_t& s : st->plane_size) s = x3f_get4(x3f);
  x3f_read_body(x3f, de, 0, id.data);
  st->plane_offset[0] = 0;
  // Each plane begins on a 16-byte boundary of the body: sizes 100 and 50 give offsets 0, 112 and
  // 176.
  st->plane_offset[1] = round16(st->plane_size[0]);
  st->plane_offset[2] = st->plane_offset[1] + round16(st->plane_size[1]);
  for (int p = 0; p < 3; p++)
    if (st->plane_offset[p] > id.data.size())
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F TRUE: plane %d starts past the image data", p);

  st->tree = x3f_hufftree_t(kTrueTreeNodes);
  for (uint32_t i = 0; 2 * i < st->table.size(); i++) {
    const uint32_t s = st->table[2 * i], code = st->table[2 * i + 1];
    // The code sits in the high bits of its byte: size 3 with byte 0xA0 gives 0xA0 >> 5 = 5. The
    // leaf value is the entry's index, which decode_true_plane takes as the bit length of the
    // difference.
    if (s) st->tree.add_code(code >> (8 - s), s, i);
  }

  const bool half = q && q->quattro_layout == 1;
  if (half) {
    x3f_allocate_area(x3f, st->x3rgb16, q->plane[0].rows, q->plane[0].columns, 3);
    x3f_allocate_area(x3f, q->top16, q->plane[2].rows, q->plane[2].columns, 1);
  } else {
    x3f_allocate_area(x3f, st->x3rgb16, id.rows, id.columns, 3);
  }
  for (int p = 0; p < 3; p++) {
    const uint32_t columns = q ? q->plane[p].columns : id.columns;
    const uint32_t rows = q ? q->plane[p].rows : id.rows;
    const true_destination_t dst =
        half && p == 2 ? true_destination_t{&q->top16, 0} : true_destination_t{&st->x3rgb16, (uint32_t)p};
    decode_true_plane(id, *st, p, columns, rows, dst);
  }
  id.true_coding = std::move(st);
  id.quattro = std::move(q);
}
