/*
 * Builds X3F files in memory and opens them with Corvid. The X3fWriter setters collect header
 * fields and finished sections, and build() lays them out behind the header with a directory at
 * the end. The body encoders produce the payload for image(): prefix-coded rows, packed rows or
 * TRUE planes, the coded kinds taking their codes from x3f_canonical_code. Encoder and table must
 * agree, so a value without a code throws instead of yielding a wrong file. x3f_seed_files
 * combines these pieces into a varied set of files.
 */
#include "tests/support/rawlib/x3f_writer.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

namespace {

// The integers here are written little-endian regardless of the host.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
}

// Takes exactly four characters, with no terminator written.
void put_text(std::vector<uint8_t>& out, const char* four) { out.insert(out.end(), four, four + 4); }


void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// Offsets count 16-bit units from the start of the text, not bytes. For the pair "A", "bc" the
// name is at 0 and the value at 2, and the length is 7 units: 5 for the texts with their zeros and
// 2 spare.
std::vector<uint8_t> property_section(const std::vector<std::pair<std::string, std::string>>& props) {
  std::vector<uint16_t> strings;
  std::vector<uint32_t> offsets;
  for (const auto& [name, value] : props) {
    for (const std::string* s : {&name, &value}) {
      offsets.push_back((uint32_t)strings.size());
      // Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
      // 0x00E9, not 0xFFE9.
      for (unsigned char ch : *s) strings.push_back(ch);
      strings.push_back(0);
    }
  }
  strings.push_back(0);  // room behind the last text
  strings.push_back(0);
  std::vector<uint8_t> out;
  put_text(out, kX3fProperties);
  put32(out, 0x00020000);
  put32(out, (uint32_t)props.size());
  put32(out, 0);  // character format: UTF-16
  put32(out, 0);
  put32(out, (uint32_t)strings.size());
  for (uint32_t o : offsets) put32(out, o);
  for (uint16_t u : strings) put16(out, u);
  return out;
}

}  // namespace

X3fWriter& X3fWriter::version(uint32_t v) {
  version_ = v;
  return *this;
}

X3fWriter& X3fWriter::header(uint32_t columns, uint32_t rows, uint32_t rotation) {
  columns_ = columns;
  rows_ = rows;
  rotation_ = rotation;
  return *this;
}

X3fWriter& X3fWriter::header_text(const std::string& text) {
  header_text_ = text;
  return *this;
}

X3fWriter& X3fWriter::property(const std::string& name, const std::string& value) {
  properties_.emplace_back(name, value);
  return *this;
}

// Puts a 28-byte header before the body: tag, version and five 32-bit fields. The body is not
// checked against the sizes given, so a caller can describe an image its data does not fill.
X3fWriter& X3fWriter::image(uint32_t type, uint32_t format, uint32_t columns, uint32_t rows, uint32_t row_stride,
                            std::vector<uint8_t> body) {
  std::vector<uint8_t> s;
  put_text(s, kX3fImage);
  put32(s, 0x00020000);
  for (uint32_t v : {type, format, columns, rows, row_stride}) put32(s, v);
  append(s, body);
  sections_.push_back(std::move(s));
  return *this;
}

X3fWriter& X3fWriter::calibration(std::vector<uint8_t> body) {
  std::vector<uint8_t> s;
  put_text(s, kX3fCalibration);
  put32(s, 0x00020000);
  // Five words as in an image section, the first being 2 and the rest 0, so the body again starts
  // at byte 28.
  for (int i = 0; i < 5; i++) put32(s, i == 0 ? 2 : 0);
  append(s, body);
  sections_.push_back(std::move(s));
  return *this;
}

// Stores the bytes as a complete section; the caller supplies the tag and header too.
X3fWriter& X3fWriter::section(std::vector<uint8_t> bytes) {
  sections_.push_back(std::move(bytes));
  return *this;
}

std::vector<uint8_t> X3fWriter::build() const {
  std::vector<uint8_t> out;
  put_text(out, "FOVb");
  put32(out, version_);
  for (int i = 0; i < 16; i++) out.push_back((uint8_t)(0x30 + i));
  // From version 0x40000 on, the size and rotation fields are left out and the header text follows
  // the 16 identifier bytes directly.
  if (version_ < 0x40000) {
    for (uint32_t v : {0u, columns_, rows_, rotation_}) put32(out, v);
    if (version_ > 0x20000) {
      const size_t named = version_ > 0x20002 ? 64 : 32;
      const size_t extended = version_ < 0x30000 ? 32 : 64;
      // The zero-filled block depends on the version: 0x20001 gets 32 + 32 + 4 * 32 = 192 bytes,
      // and 0x30000 gets 64 + 64 + 4 * 64 = 384.
      out.resize(out.size() + named + extended + 4 * extended, 0);
    }
  }
  out.insert(out.end(), header_text_.begin(), header_text_.end());

  std::vector<std::vector<uint8_t>> all = sections_;
  // The property list comes after the sections added by hand, so their indices in offsets_ do not
  // shift when properties are set.
  if (!properties_.empty()) all.push_back(property_section(properties_));
  // Refilled by each build, so the offsets describe the latest file built. Padding precedes each
  // section and is not part of its recorded length.
  offsets_.clear();
  std::vector<uint32_t> lengths;
  for (const auto& s : all) {
    while (out.size() % 4) out.push_back(0);
    offsets_.push_back((uint32_t)out.size());
    lengths.push_back((uint32_t)s.size());
    append(out, s);
  }
  while (out.size() % 4) out.push_back(0);
  const uint32_t directory = (uint32_t)out.size();
  put_text(out, "SECd");
  put32(out, 0x00020000);
  put32(out, (uint32_t)all.size());
  for (size_t i = 0; i < all.size(); i++) {
    put32(out, offsets_[i]);
    put32(out, lengths[i]);
    put_text(out, "DATA");
  }
  // The last four bytes of the file give the directory's position, which is how a reader finds it;
  // nothing may be appended after them.
  put32(out, directory);
  return out;
}

// Assigns codes in order of length, then of symbol; length 0 means the symbol has no code. Lengths
// {2, 3, 3, 3, 4} give 00, 010, 011, 100 and 1010.
X3fPrefixCode x3f_canonical_code(const std::vector<uint32_t>& lengths) {
  std::vector<size_t> order(lengths.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lengths[a] < lengths[b]; });
  X3fPrefixCode c;
  c.lengths = lengths;
  c.codes.assign(lengths.size(), 0);
  uint64_t code = 0;
  uint32_t length = 0;
  bool first = true;
  for (size_t s : order) {
    if (!lengths[s]) continue;
    if (!first) code++;
    // Stepping to the next code and then widening it with zeros keeps a shorter code from being
    // the prefix of a longer one. The sort makes the shift count non-negative.
    code <<= lengths[s] - length;
    length = lengths[s];
    first = false;
    // A code that outgrows its length means too many short codes: lengths {1, 1, 1} give 0, 1 and
    // then 2, which does not fit in one bit.
    if (code >> length) throw std::invalid_argument("code lengths break the Kraft inequality");
    c.codes[s] = (uint32_t)code;
  }
  return c;
}

// Symbol j stands for the difference j - 512, so index 512 is no change and the range is -512 to
// 511. Symbols beyond the given lengths are padded with 0 and have no code.
X3fHuffmanRows x3f_difference_code(const std::vector<uint32_t>& lengths) {
  X3fHuffmanRows h;
  h.map.resize(1024);
  for (int j = 0; j < 1024; j++) h.map[j] = (uint16_t)(j - 512);
  std::vector<uint32_t> all(lengths);
  all.resize(1024, 0);
  h.code = x3f_canonical_code(all);
  return h;
}

std::vector<uint8_t> x3f_huffman_body(const X3fHuffmanRows& h, const std::vector<int>& values, uint32_t columns,
                                      uint32_t rows) {
  std::vector<uint8_t> out;
  for (uint16_t m : h.map) put16(out, m);
  // The length takes the top 5 bits and the code the rest, so codes must fit in 27 bits. Length 2
  // with code 0 gives 0x10000000, while a word of 0 marks an unused symbol.
  for (size_t j = 0; j < 1024; j++) put32(out, h.code.lengths[j] ? h.code.lengths[j] << 27 | h.code.codes[j] : 0);
  std::vector<uint8_t> coded;
  std::vector<uint32_t> offsets;
  for (uint32_t r = 0; r < rows; r++) {
    offsets.push_back((uint32_t)coded.size());
    MsbBitWriter w;
    // The running values restart at 0 for each row, and each row has its own bit writer, so a row
    // can be decoded alone from its offset. The first value of a row must therefore itself be
    // within the range of the map.
    int16_t acc[3] = {0, 0, 0};
    for (uint32_t c = 0; c < columns; c++)
      for (int ch = 0; ch < 3; ch++) {
        const int target = values[((size_t)r * columns + c) * 3 + ch];
        // Differences are compared modulo 65536, matching the map's unsigned entries: a first
        // value of -20 is 0xFFEC and is found at symbol 492.
        const uint16_t diff = (uint16_t)(target - acc[ch]);
        size_t j = 0;
        while (j < 1024 && !(h.map[j] == diff && h.code.lengths[j])) j++;
        if (j == 1024) throw std::invalid_argument("a difference has no code");
        w.put(h.code.codes[j], (int)h.code.lengths[j]);
        acc[ch] = (int16_t)(acc[ch] + h.map[j]);
      }
    w.flush(false);
    append(coded, w.bytes());
  }
  append(out, coded);
  // The row offsets follow the coded data and count from its first byte, not from the start of the
  // body.
  for (uint32_t o : offsets) put32(out, o);
  return out;
}

std::vector<uint8_t> x3f_packed_body(const std::vector<uint16_t>& map, const std::vector<uint32_t>& indices,
                                     uint32_t columns, uint32_t rows, uint32_t row_stride) {
  std::vector<uint8_t> out;
  for (uint16_t m : map) put16(out, m);
  for (uint32_t r = 0; r < rows; r++) {
    const size_t start = out.size();
    for (uint32_t c = 0; c < columns; c++) {
      const uint32_t* i = &indices[((size_t)r * columns + c) * 3];
      // Three 10-bit indices share one word, the first channel lowest: (1, 2, 3) gives 0x300801.
      // Larger indices lose their high bits.
      put32(out, (i[0] & 1023) | (i[1] & 1023) << 10 | (i[2] & 1023) << 20);
    }
    // Fills the row up to the stride. The stride must be at least 4 * columns, or the resize would
    // cut pixels off.
    out.resize(start + row_stride, 0);
  }
  return out;
}

// Codes each value as a bit count followed by that many bits of the difference. The plane must
// hold rows * columns values.
std::vector<uint8_t> x3f_true_plane(const X3fTruePlane& plane, uint16_t seed, const X3fPrefixCode& code) {
  MsbBitWriter w;
  int32_t row_start[2][2] = {{seed, seed}, {seed, seed}};
  int32_t previous[2] = {0, 0};
  for (uint32_t r = 0; r < plane.rows; r++)
    for (uint32_t c = 0; c < plane.columns; c++) {
      const int32_t value = plane.values[(size_t)r * plane.columns + c];
      // Columns 0 and 1 are predicted from the same column two rows up, with the seed serving the
      // first two rows. Later columns use the value two to the left, so samples of differing
      // parity never predict each other.
      const int32_t predicted = c < 2 ? row_start[r & 1][c] : previous[c & 1];
      const int32_t diff = value - predicted;
      // n becomes the bit length of the difference's magnitude: 0 for 0, 2 for 3 and 3 for 5.
      uint32_t n = 0;
      while (n < 31 && (uint32_t)std::abs(diff) >> n) n++;
      if (n >= code.lengths.size() || !code.lengths[n]) throw std::invalid_argument("a difference has no code");
      w.put(code.codes[n], (int)code.lengths[n]);
      // A negative difference is stored offset by 2^n - 1, so its leading bit is 0 where a
      // positive one has 1. With n = 3, 5 is written 101 and -5 is written 010. A zero difference
      // needs no extra bits.
      if (n) w.put((uint32_t)(diff > 0 ? diff : diff + (1 << n) - 1), (int)n);
      if (c < 2) row_start[r & 1][c] = value;
      previous[c & 1] = value;
    }
  w.flush(false);
  return w.bytes();
}

// The three planes share one code table but have their own seeds. With `quattro` set, each plane's
// size is written first, which lets the planes differ in resolution.
std::vector<uint8_t> x3f_true_body(const X3fTruePlane (&planes)[3], const uint16_t (&seeds)[3],
                                   const X3fPrefixCode& code, bool quattro) {
  std::vector<uint8_t> out;
  if (quattro)
    for (const X3fTruePlane& p : planes) {
      put16(out, p.columns);
      put16(out, p.rows);
    }
  for (int i = 0; i < 4; i++) put16(out, i < 3 ? seeds[i] : 0);
  for (size_t i = 0; i < code.lengths.size(); i++) {
    if (!code.lengths[i] || code.lengths[i] > 8) throw std::invalid_argument("TRUE codes take 1 to 8 bits");
    out.push_back((uint8_t)code.lengths[i]);
    // Codes are aligned to the top of the byte: 010 of length 3 becomes 0x40. The pair of zero
    // bytes after the loop ends the table, which is why a length of 0 is refused within it.
    out.push_back((uint8_t)(code.codes[i] << (8 - code.lengths[i])));
  }
  out.push_back(0);
  out.push_back(0);
  if (quattro) put32(out, 0);
  std::vector<uint8_t> coded[3];
  for (int p = 0; p < 3; p++) {
    coded[p] = x3f_true_plane(planes[p], seeds[p], code);
    // The size recorded is the coded size without padding. A 100-byte plane is followed by 12
    // zeros to reach a multiple of 16, and the last plane gets none.
    put32(out, (uint32_t)coded[p].size());
  }
  for (int p = 0; p < 3; p++) {
    append(out, coded[p]);
    if (p < 2) out.resize(out.size() + (16 - coded[p].size() % 16) % 16, 0);
  }
  return out;
}

uint16_t X3fOpened::at(int row, int col, int ch) const {
  const corvid_raw_buffers_t& r = c->imgdata.raw;
  if (!r.color3_image) throw std::runtime_error("no three-colour image");
  // Rows are raw_width apart, counted in pixels. Row, column and channel are not range-checked.
  return r.color3_image[(size_t)row * c->imgdata.sizes.raw_width + col][ch];
}

X3fOpened open_x3f(std::vector<uint8_t> bytes, unsigned specials) {
  X3fOpened o;
  o.bytes = std::move(bytes);
  o.c = std::make_unique<Corvid>(2);
  o.c->imgdata.options.specials = specials;
  // Opens the copy held in the result, not the argument; moving the result leaves the vector's
  // storage in place. unpack_code is set when opening succeeds and otherwise keeps its initial
  // value.
  o.open_code = o.c->open_buffer(o.bytes.data(), o.bytes.size());
  if (o.open_code == CORVID_SUCCESS) o.unpack_code = o.c->unpack();
  return o;
}

// Drives arbitrary bytes through open, unpack and thumbnail. A file that fails to open ends the
// run quietly, and the callback sees the state before unpacking. The thumbnail is tried whatever
// unpack returned.
void run_x3f_file(const uint8_t* data, size_t size, const std::function<void(const Corvid&)>& opened) {
  Corvid c(2);
  c.imgdata.options.max_raw_memory_mb = 64;
  if (c.open_buffer(data, size) != CORVID_SUCCESS) return;
  if (opened) opened(c);
  c.unpack();
  c.unpack_thumb();
}

std::vector<std::vector<uint8_t>> x3f_seed_files() {
  const uint32_t W = 24, H = 22;
  std::vector<std::vector<uint8_t>> out;
  auto described = [] {
    X3fWriter w;
    w.property("CAMMANUF", "SIGMA").property("CAMMODEL", "Seed").property("LENSFRANGE", "70 35");
    return w;
  };
  std::vector<int> values;
  // All three channels of a pixel get the same value, from -20 to 379. Neighbours differ by 13 or,
  // at a wrap, by -387, so the differences stay within the 10-bit map.
  for (uint32_t i = 0; i < W * H * 3; i++) values.push_back((int)((i / 3 * 13) % 400) - 20);
  std::vector<uint32_t> lengths(1024, 12);
  // "No change" gets 2 bits and the other 1023 symbols 12: 1/4 + 1023/4096 is below 1, so the code
  // exists.
  lengths[512] = 2;
  const X3fHuffmanRows code = x3f_difference_code(lengths);
  const std::vector<uint8_t> coded = x3f_huffman_body(code, values, W, H);
  {  // coded rows with a JPEG and a plain preview and a calibration block
    X3fWriter w = described();
    w.image(3, 6, W, H, 0, coded);
    w.image(2, 0x12, 48, 32, 0, std::vector<uint8_t>(2100, 0x5A));
    w.image(2, 3, 30, 30, 90, std::vector<uint8_t>(2200, 0x33));
    w.calibration(std::vector<uint8_t>(64, 1));
    out.push_back(w.build());
  }
  {  // coded rows running past the section body
    std::vector<uint8_t> cut = coded;
    // Removes the last 20 bytes of coded rows but keeps the table of 4 * 22 = 88 bytes behind
    // them. The last row, 72 codes of 12 bits or 108 bytes, is left with 88, while its offset is
    // unchanged.
    cut.erase(cut.end() - 4 * H - 20, cut.end() - 4 * H);
    X3fWriter w = described();
    w.image(3, 5, W, H, 0, cut);
    out.push_back(w.build());
  }
  {  // packed rows
    std::vector<uint16_t> map(1024);
    for (int j = 0; j < 1024; j++) map[j] = (uint16_t)(j - 512);
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < W * H * 3; i++) indices.push_back((i * 11) % 1024);
    X3fWriter w = described();
    w.image(3, 6, W, H, 4 * W, x3f_packed_body(map, indices, W, H, 4 * W));
    out.push_back(w.build());
  }
  // Fifteen lengths cover bit counts 0 to 14, and none exceeds the 8 bits x3f_true_body allows.
  const X3fPrefixCode true_code = x3f_canonical_code({2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8});
  auto plane = [](uint32_t columns, uint32_t rows, uint32_t seed) {
    X3fTruePlane p{columns, rows, {}};
    // The product wraps at 32 bits and the shift keeps its top 14, so differences need at most 14
    // bits, the largest count true_code can express.
    for (uint32_t i = 0; i < columns * rows; i++) p.values.push_back((uint16_t)((i * seed * 2654435761u) >> 18));
    return p;
  };
  const uint16_t seeds[3] = {100, 200, 300};
  {  // TRUE planes
    const X3fTruePlane planes[3] = {plane(W, H, 1), plane(W, H, 2), plane(W, H, 3)};
    X3fWriter w = described();
    w.image(3, 0x1E, W, H, 0, x3f_true_body(planes, seeds, true_code, false));
    out.push_back(w.build());
  }
  {  // Quattro, lower layers at half resolution
    const X3fTruePlane planes[3] = {plane(W / 2, H / 2, 4), plane(W / 2, H / 2, 5), plane(W, H, 6)};
    X3fWriter w = described();
    w.image(1, 0x25, W, H, 0, x3f_true_body(planes, seeds, true_code, true));
    out.push_back(w.build());
  }
  {  // a Quattro size without a property list
    const X3fTruePlane planes[3] = {plane(1376, 11, 7), plane(1376, 11, 8), plane(2752, 22, 9)};
    X3fWriter w;
    // The explicit length of 10 keeps the zero after the nine characters; without it the text
    // would stop short of its terminator.
    w.header_text(std::string("SIGMA dp1\0", 10));
    w.image(1, 0x23, 2752, 22, 0, x3f_true_body(planes, seeds, true_code, true));
    out.push_back(w.build());
  }
  return out;
}

}  // namespace kmo::test
