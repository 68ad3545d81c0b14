/*
 * Encodes TIFF files in memory from directories described entry by entry. The Ifd methods turn
 * values into file-order bytes at once and store them as entries, so the byte order must be
 * settled before values are added. build() then writes the header and hands the directories in
 * turn to writeIfd, which lays out the entry table, long values, image blocks and child
 * directories. Positions not known in advance are written as zeros and patched once the target's
 * place is fixed. makeSmallDng shows the whole path on a small raw image.
 */
#include "tests/support/rawlib/tiff_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kmo::test {

namespace {
// Gives the size of one value, indexed by the TIFF type number. A rational counts as 8 bytes,
// being two 32-bit halves. Type 0 and numbers from 19 up count as 1 byte, so addBytes can divide
// by the result.
int unitBytes(uint16_t type) {
  static const int sizes[20] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 2, 8, 8, 8, 8, 8};
  return sizes[type < 19 ? type : 0];
}

// Appends the low `bytes` bytes of v; higher bits are dropped. For v = 0x1234 in 2 bytes,
// little-endian gives 34 12 and big-endian gives 12 34.
void put(std::vector<uint8_t>& out, uint64_t v, int bytes, bool little) {
  for (int i = 0; i < bytes; i++) {
    int shift = little ? 8 * i : 8 * (bytes - 1 - i);
    out.push_back(uint8_t(v >> shift));
  }
}

// Overwrites bytes that put has already reserved. It never grows the buffer, so at + bytes must
// lie within out.
void patch(std::vector<uint8_t>& out, size_t at, uint64_t v, int bytes, bool little) {
  for (int i = 0; i < bytes; i++) {
    int shift = little ? 8 * i : 8 * (bytes - 1 - i);
    out[at + i] = uint8_t(v >> shift);
  }
}
}  // namespace

// Negative values keep their two's complement low bytes: -1 as SSHORT becomes FF FF. FLOAT and
// DOUBLE belong in addReal, because here the integer's own bytes would be stored as the bit
// pattern.
TiffBuilder::Ifd& TiffBuilder::Ifd::add(uint16_t tag, Type type, std::vector<int64_t> values) {
  Entry e{tag, type, 0, {}};
  const int unit = unitBytes(type);
  if (type == RATIONAL || type == SRATIONAL) {
    if (values.size() % 2) throw std::invalid_argument("rational needs pairs");
    // The count is in fractions, not in numbers: {1, 3} gives count 1 and 8 bytes of data.
    e.count = uint32_t(values.size() / 2);
    for (int64_t v : values) put(e.data, uint64_t(v), 4, little);
  } else {
    e.count = uint32_t(values.size());
    for (int64_t v : values) put(e.data, uint64_t(v), unit, little);
  }
  entries.push_back(std::move(e));
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::addReal(uint16_t tag, Type type, std::vector<double> values) {
  Entry e{tag, type, uint32_t(values.size()), {}};
  for (double v : values) {
    // The bit pattern is copied out as an integer so that put can order its bytes: 1.0f is
    // 0x3F800000, stored as 00 00 80 3F in a little-endian file. Types other than FLOAT are
    // written as 8-byte doubles.
    if (type == FLOAT) {
      float f = float(v);
      uint32_t u;
      memcpy(&u, &f, 4);
      put(e.data, u, 4, little);
    } else {
      uint64_t u;
      memcpy(&u, &v, 8);
      put(e.data, u, 8, little);
    }
  }
  entries.push_back(std::move(e));
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::addText(uint16_t tag, const std::string& text) {
  // The count includes the terminating zero, so "Kelmora" has count 8 and its text goes outside
  // the 4-byte value field.
  Entry e{tag, ASCII, uint32_t(text.size() + 1), {}};
  e.data.assign(text.begin(), text.end());
  e.data.push_back(0);
  entries.push_back(std::move(e));
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::addBytes(uint16_t tag, Type type, std::vector<uint8_t> bytes) {
  // Braced initialisers are evaluated left to right, so the size is read before the vector is
  // moved away. The bytes must already be in file order, and a remainder short of a whole unit is
  // not counted.
  Entry e{tag, type, uint32_t(bytes.size() / unitBytes(type)), std::move(bytes)};
  entries.push_back(std::move(e));
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::addRawEntry(uint16_t tag, uint16_t type, uint32_t count,
                                                uint32_t value) {
  Entry e{tag, type, count, {}};
  // The flag makes writeIfd put raw_value straight into the value field and skip the entry in its
  // later pass, so type and count may promise data that is not there.
  e.raw_inline = true;
  e.raw_value = value;
  entries.push_back(std::move(e));
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::addChildren(uint16_t tag, std::vector<Ifd> children) {
  Entry e{tag, LONG, uint32_t(children.size()), {}};
  // Reserves one 4-byte offset per child, filled in by writeIfd once the child has been written.
  e.data.assign(children.size() * 4, 0);
  for (Ifd& c : children) {
    // This does not re-encode values the child already holds; they must have been added in the
    // parent's byte order.
    c.little = little;
    e.children.push_back(std::make_shared<const Ifd>(std::move(c)));
  }
  entries.push_back(std::move(e));
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::setStrips(std::vector<std::vector<uint8_t>> strips) {
  blocks = std::move(strips);
  tiled = false;
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::setTiles(uint32_t tile_width, uint32_t tile_length,
                                             std::vector<std::vector<uint8_t>> tiles) {
  // The tile size becomes ordinary entries, so a second call would add a second pair, while the
  // blocks are replaced.
  add(322, LONG, {tile_width});
  add(323, LONG, {tile_length});
  blocks = std::move(tiles);
  tiled = true;
  return *this;
}

TiffBuilder::Ifd& TiffBuilder::Ifd::setLayout(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples,
                                              uint16_t photometric, uint16_t compression) {
  add(256, LONG, {width});
  add(257, LONG, {height});
  // One bit depth per sample: three 16-bit samples give {16, 16, 16}, 6 bytes stored outside the
  // value field.
  std::vector<int64_t> bps(samples, bits);
  add(258, SHORT, bps);
  add(259, SHORT, {compression});
  add(262, SHORT, {photometric});
  return add(277, SHORT, {samples});
}

TiffBuilder::Ifd& TiffBuilder::Ifd::setImage(uint32_t width, uint32_t height, uint16_t bits,
                                             uint16_t samples, uint16_t photometric,
                                             std::vector<uint8_t> data) {
  setLayout(width, height, bits, samples, photometric);
  // Rows per strip equals the height, which makes the whole image a single strip.
  add(278, LONG, {height});
  return setStrips({std::move(data)});
}

TiffBuilder::Ifd& TiffBuilder::Ifd::setTiledImage(uint32_t width, uint32_t height, uint16_t bits,
                                                  uint16_t samples, uint16_t photometric, uint32_t tile_width,
                                                  uint32_t tile_length, std::vector<std::vector<uint8_t>> tiles,
                                                  uint16_t compression) {
  setLayout(width, height, bits, samples, photometric, compression);
  return setTiles(tile_width, tile_length, std::move(tiles));
}

TiffBuilder::Ifd& TiffBuilder::addIfd() {
  ifds_.emplace_back();
  ifds_.back().little = little_;
  // The reference lasts until the next addIfd call, which may move the directories in memory.
  return ifds_.back();
}

std::vector<uint8_t> TiffBuilder::build() const {
  std::vector<uint8_t> out;
  out.push_back(little_ ? 'I' : 'M');
  out.push_back(little_ ? 'I' : 'M');
  put(out, 42, 2, little_);
  // Place of the pointer to the next directory. It starts at byte 4 of the header and moves to the
  // field behind each directory written; the last one stays 0 and ends the chain.
  size_t next_ptr = out.size();
  put(out, 0, 4, little_);
  for (const Ifd& src : ifds_) {
    size_t this_next = 0;
    const size_t ifd_pos = writeIfd(out, src, little_, &this_next);
    patch(out, next_ptr, ifd_pos, 4, little_);
    next_ptr = this_next;
  }
  return out;
}

// Writes one directory with its values, image blocks and child
// directories; returns its position and where its next-directory pointer is.
size_t TiffBuilder::writeIfd(std::vector<uint8_t>& out, const Ifd& src, bool little,
                             size_t* next_ptr) {
  // The block tables are entries too; build the final entry list.
  std::vector<Ifd::Entry> entries = src.entries;
  // Without blocks no offset or count entries are added, which suits directories that hold tags
  // alone.
  if (!src.blocks.empty()) {
    Ifd::Entry offs{uint16_t(src.tiled ? 324 : 273), TiffBuilder::LONG,
                    uint32_t(src.blocks.size()), {}};
    offs.data.assign(src.blocks.size() * 4, 0);
    offs.blocks = src.tiled ? 2 : 1;
    Ifd::Entry counts{uint16_t(src.tiled ? 325 : 279), TiffBuilder::LONG,
                      uint32_t(src.blocks.size()), {}};
    for (const auto& b : src.blocks) put(counts.data, b.size(), 4, little);
    entries.push_back(offs);
    entries.push_back(counts);
  }
  // Directories must be sorted by tag.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Ifd::Entry& a, const Ifd::Entry& b) { return a.tag < b.tag; });

  // Directories start on an even offset, as TIFF requires.
  if (out.size() % 2) out.push_back(0);
  const size_t ifd_pos = out.size();
  put(out, entries.size(), 2, little);
  std::vector<size_t> value_field(entries.size());
  for (size_t i = 0; i < entries.size(); i++) {
    const auto& e = entries[i];
    put(out, e.tag, 2, little);
    put(out, e.type, 2, little);
    put(out, e.count, 4, little);
    value_field[i] = out.size();
    if (e.raw_inline) {
      put(out, e.raw_value, 4, little);
    } else {
      // Data of up to 4 bytes sits at the start of the field with zeros behind it; longer data
      // leaves a zero offset for the next pass to patch.
      uint8_t inl[4] = {0, 0, 0, 0};
      if (e.data.size() <= 4) memcpy(inl, e.data.data(), e.data.size());
      out.insert(out.end(), inl, inl + 4);
    }
  }
  *next_ptr = out.size();
  put(out, 0, 4, little);

  size_t offsets_at = 0;
  int offsets_kind = 0;
  std::vector<std::pair<size_t, const Ifd::Entry*>> parents;
  for (size_t i = 0; i < entries.size(); i++) {
    const auto& e = entries[i];
    if (e.raw_inline) continue;
    size_t at = value_field[i];
    if (e.data.size() > 4) {
      if (out.size() % 2) out.push_back(0);
      patch(out, at, out.size(), 4, little);
      at = out.size();
      out.insert(out.end(), e.data.begin(), e.data.end());
    }
    // Here `at` is wherever the values really are. One strip has its offset in the entry's own
    // field; three strips need 12 bytes, so their offsets are in the list just appended.
    if (e.blocks) {
      offsets_at = at;
      offsets_kind = e.blocks;
    }
    // The pointer to the entry stays valid because the sorted list no longer changes.
    if (!e.children.empty()) parents.emplace_back(at, &e);
  }
  if (offsets_kind) {
    for (size_t b = 0; b < src.blocks.size(); b++) {
      patch(out, offsets_at + 4 * b, out.size(), 4, little);
      out.insert(out.end(), src.blocks[b].begin(), src.blocks[b].end());
    }
  }
  for (const auto& [at, e] : parents) {
    for (size_t k = 0; k < e->children.size(); k++) {
      // Children are reached through their parent's entry and not chained to one another, so their
      // next pointer stays 0 and its position is dropped.
      size_t child_next = 0;
      const size_t pos = writeIfd(out, *e->children[k], little, &child_next);
      patch(out, at + 4 * k, pos, 4, little);
    }
  }
  return ifd_pos;
}

std::vector<uint8_t> makeSmallDng(bool little_endian, uint32_t width, uint32_t height) {
  TiffBuilder tb(little_endian);
  auto& ifd = tb.addIfd();
  std::vector<uint8_t> pixels(size_t(width) * height * 2);
  for (size_t i = 0; i < pixels.size() / 2; i++) {
    // A ramp that wraps at 12 bits: pixel 110 is 4070 and pixel 111 is 4107 - 4096 = 11. No sample
    // exceeds the 4095 stored under tag 50717.
    uint16_t v = uint16_t((i * 37) & 0x0FFF);
    if (little_endian) {
      pixels[2 * i] = uint8_t(v);
      pixels[2 * i + 1] = uint8_t(v >> 8);
    } else {
      pixels[2 * i] = uint8_t(v >> 8);
      pixels[2 * i + 1] = uint8_t(v);
    }
  }
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.setImage(width, height, 16, 1, 32803, std::move(pixels));
  ifd.addText(271, "Kelmora");
  ifd.addText(272, "Fixture One");
  ifd.add(33421, TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd.addText(50708, "Kelmora Fixture One");
  ifd.add(50717, TiffBuilder::LONG, {4095});
  return tb.build();
}

}  // namespace kmo::test
