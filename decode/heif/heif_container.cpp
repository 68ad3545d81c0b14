// The box walk of the HEIF container layer: top-level boxes through the
// stream, the meta box in memory, each box bounded by its parent.
#include <algorithm>

#include "decode/heif/heif_reader.h"

namespace HEIF {

namespace {

// Top-level boxes read into memory (ftyp, meta) are limited to this size.
constexpr uint64_t kMaxMetaBox = 64ull << 20;

// A bounded cursor over box bytes: reading past the end yields zeros and
// clears `ok`.
struct Cursor {
  // The bytes are borrowed, so the buffer must outlive the cursor and its copies. `pos` never
  // passes `size`, and `ok` never returns to true once cleared, so a parser can read several
  // fields and test once afterwards.
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool ok = true;

  Cursor(const uint8_t* d, size_t n) : data(d), size(n) {}
  size_t left() const { return pos < size ? size - pos : 0; }
  // Returns `ok` and not just the result of this test: after one failed read, later ones fail too,
  // even where enough bytes are left.
  bool need(size_t n) {
    if (left() < n) ok = false;
    return ok;
  }
  // Big-endian, up to 8 bytes. A width of 0 yields 0 and is no failure, which parseIloc needs for
  // fields that the box declares absent.
  uint64_t uint(int bytes) {
    if (bytes == 0) return 0;
    if (!need(size_t(bytes))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | data[pos++];
    return v;
  }
  uint8_t u8() { return uint8_t(uint(1)); }
  uint16_t u16() { return uint16_t(uint(2)); }
  uint32_t u32() { return uint32_t(uint(4)); }
  uint64_t u64() { return uint(8); }
  FourCC fourcc() { return FourCC::fromU32(u32()); }
  // Ends at a zero byte or at the end of the box; a missing terminator does not clear `ok`.
  std::string text() {
    std::string s;
    while (pos < size && data[pos]) s.push_back(char(data[pos++]));
    if (pos < size) ++pos;
    return s;
  }
  void skip(size_t n) {
    if (need(n)) pos += n;
  }
};

// The body is a view into the parent's bytes with its own position and `ok`, so a broken child
// does not stop the walk over its siblings.
struct Box {
  FourCC type;
  Cursor body;
};

// The next child box inside a cursor; false at the end or on a bad size.
bool nextBox(Cursor& in, Box& box) {
  if (in.left() < 8) return false;
  const size_t start = in.pos;
  uint64_t size = in.u32();
  box.type = in.fourcc();
  // A 32-bit size of 1 means that a 64-bit size follows the type, and 0 means that the box runs to
  // the end of its parent.
  if (size == 1) size = in.u64();
  else if (size == 0) size = in.size - start;
  const size_t header = in.pos - start;
  // The size counts the header too. A box of size 20 at position 100 has an 8-byte header and a
  // 12-byte body, and the next box starts at 120. A size below the header length would make the
  // subtraction wrap.
  if (!in.ok || size < header || size > in.size - start) return false;
  box.body = Cursor(in.data + in.pos, size_t(size - header));
  in.pos = start + size_t(size);
  return true;
}

void parsePitm(Cursor c, ContainerModel& m) {
  const uint8_t version = c.u8();
  c.skip(3);
  m.primary = version == 0 ? c.u16() : c.u32();
  // 0 means no primary item, so a cut box gives no half-read id.
  if (!c.ok) m.primary = 0;
}

void parseInfe(Cursor c, ContainerModel& m) {
  const uint8_t version = c.u8();
  const uint32_t flags = uint32_t(c.uint(3));
  (void)flags;
  // Entries before version 2 do not carry the four-character item type read below, so they are
  // passed over.
  if (version < 2) return;
  const ImageId id = version == 2 ? c.u16() : c.u32();
  c.u16();  // protection index
  const FourCC type = c.fourcc();
  if (!c.ok) return;
  c.text();  // name
  // The entry may already exist from an iloc box read earlier; only the type and content type are
  // written, so its location is kept.
  ContainerModel::Item& item = m.items[id];
  item.type = type;
  if (type == FourCC("mime")) item.contentType = c.text();
}

void parseIinf(Cursor c, ContainerModel& m) {
  const uint8_t version = c.u8();
  c.skip(3);
  // The entry count is read just to step over it; the walk is bounded by the size of the box.
  version == 0 ? c.u16() : c.u32();
  Box box{FourCC(), Cursor(nullptr, 0)};
  while (c.ok && nextBox(c, box))
    if (box.type == FourCC("infe")) parseInfe(box.body, m);
}

void parseIloc(Cursor c, ContainerModel& m) {
  const uint8_t version = c.u8();
  c.skip(3);
  const uint8_t sizes = c.u8();
  const uint8_t more = c.u8();
  // Each half byte gives a field width in bytes: 0x44 means 4-byte offsets and 4-byte lengths. The
  // low half of the second byte is an index width from version 1 on.
  const int offsetSize = sizes >> 4, lengthSize = sizes & 15, baseSize = more >> 4;
  const int indexSize = version >= 1 ? more & 15 : 0;
  auto valid = [](int n) { return n == 0 || n == 4 || n == 8; };
  if (version > 2 || !valid(offsetSize) || !valid(lengthSize) || !valid(baseSize) || !valid(indexSize)) return;
  const uint32_t count = version < 2 ? c.u16() : c.u32();
  for (uint32_t i = 0; i < count && c.ok; ++i) {
    const ImageId id = version < 2 ? c.u16() : c.u32();
    int method = 0;
    if (version >= 1) method = c.u16() & 15;
    c.u16();  // data reference index
    // The location is gathered apart and copied to the model once it is complete, so a cut entry
    // leaves no partial extent list, and a type set by parseInfe is not overwritten.
    ContainerModel::Item located;
    located.constructionMethod = method;
    located.baseOffset = c.uint(baseSize);
    const uint16_t extents = c.u16();
    // Each extent takes at least one byte: a count beyond the box is broken.
    if (size_t(extents) > c.left()) return;
    for (uint16_t e = 0; e < extents && c.ok; ++e) {
      c.uint(indexSize);
      ContainerModel::Extent extent;
      extent.offset = c.uint(offsetSize);
      extent.length = c.uint(lengthSize);
      located.extents.push_back(extent);
    }
    if (!c.ok) return;
    ContainerModel::Item& item = m.items[id];
    item.constructionMethod = located.constructionMethod;
    item.baseOffset = located.baseOffset;
    item.extents = std::move(located.extents);
    // Tells an item with a location from one that only iinf has named; readItem refuses the
    // latter.
    item.located = true;
  }
}

void parseIref(Cursor c, ContainerModel& m) {
  const uint8_t version = c.u8();
  c.skip(3);
  const int idBytes = version == 0 ? 2 : 4;
  Box box{FourCC(), Cursor(nullptr, 0)};
  while (c.ok && nextBox(c, box)) {
    ContainerModel::Reference ref;
    ref.type = box.type;
    ref.from = ImageId(box.body.uint(idBytes));
    const uint16_t count = box.body.u16();
    for (uint16_t i = 0; i < count && box.body.ok; ++i) {
      const ImageId to = ImageId(box.body.uint(idBytes));
      if (box.body.ok) ref.to.push_back(to);
    }
    // A reference whose id list is cut is dropped whole; the loop goes on with the next one.
    if (box.body.ok) m.references.push_back(std::move(ref));
  }
}

void parseIpma(Cursor c, ContainerModel& m) {
  const uint8_t version = c.u8();
  const uint32_t flags = uint32_t(c.uint(3));
  const uint32_t count = c.u32();
  for (uint32_t i = 0; i < count && c.ok; ++i) {
    const ImageId id = version < 1 ? c.u16() : c.u32();
    const uint8_t n = c.u8();
    std::vector<ContainerModel::Association>& list = m.associations[id];
    for (uint8_t k = 0; k < n && c.ok; ++k) {
      ContainerModel::Association a;
      // Flag bit 0 selects 15-bit property indexes in place of 7-bit ones; the top bit marks the
      // property as essential. 0x8003 in the wide form and 0x83 in the narrow form both mean
      // essential, index 3.
      if (flags & 1) {
        const uint16_t v = c.u16();
        a.essential = v >> 15;
        a.index = v & 0x7FFF;
      } else {
        const uint8_t v = c.u8();
        a.essential = v >> 7;
        a.index = v & 0x7F;
      }
      if (c.ok) list.push_back(a);
    }
  }
}

void parseIprp(Cursor c, ContainerModel& m) {
  Box box{FourCC(), Cursor(nullptr, 0)};
  while (c.ok && nextBox(c, box)) {
    if (box.type == FourCC("ipco")) {
      Box prop{FourCC(), Cursor(nullptr, 0)};
      // Properties of unknown type are stored as well: associations name them by their position,
      // counted from 1, so leaving one out would shift the ones after it.
      while (box.body.ok && nextBox(box.body, prop))
        m.properties.push_back({prop.type, std::vector<uint8_t>(prop.body.data, prop.body.data + prop.body.size)});
    } else if (box.type == FourCC("ipma")) {
      parseIpma(box.body, m);
    }
  }
}

void parseMeta(Cursor c, uint64_t fileOffset, ContainerModel& m) {
  c.skip(4);  // version and flags
  m.hasMeta = true;
  Box box{FourCC(), Cursor(nullptr, 0)};
  while (c.ok && nextBox(c, box)) {
    if (box.type == FourCC("pitm")) parsePitm(box.body, m);
    else if (box.type == FourCC("iinf")) parseIinf(box.body, m);
    else if (box.type == FourCC("iloc")) parseIloc(box.body, m);
    else if (box.type == FourCC("iref")) parseIref(box.body, m);
    else if (box.type == FourCC("iprp")) parseIprp(box.body, m);
    else if (box.type == FourCC("idat")) {
      m.hasIdat = true;
      // The position is kept relative to the file, as readItem fetches the data through the
      // stream: a meta body at 40 with the idat body 300 bytes into it gives 340.
      m.idatOffset = fileOffset + uint64_t(box.body.data - c.data);
      m.idatSize = box.body.size;
    }
  }
}

// A short read counts as failure; `out` may then be partly written.
bool readExactly(StreamInterface& s, uint64_t offset, uint8_t* out, uint64_t n) {
  if (!s.absoluteSeek(int64_t(offset))) return false;
  return s.read(reinterpret_cast<char*>(out), int64_t(n)) == int64_t(n);
}

}  // namespace

bool parseContainer(StreamInterface& stream, ContainerModel& m) {
  m = ContainerModel();
  const int64_t fileSize = stream.size();
  if (fileSize < 16) return false;
  uint64_t pos = 0;
  bool sawFtyp = false;
  std::vector<uint8_t> meta;
  uint64_t metaBodyOffset = 0;
  // Only headers are read here, apart from ftyp and the meta box, so large media data is stepped
  // over. Fewer than 8 trailing bytes are ignored.
  while (pos + 8 <= uint64_t(fileSize)) {
    uint8_t head[16];
    if (!readExactly(stream, pos, head, 8)) return false;
    uint64_t size = uint64_t(head[0]) << 24 | uint64_t(head[1]) << 16 | uint64_t(head[2]) << 8 | head[3];
    const FourCC type = FourCC::fromU32(uint32_t(head[4]) << 24 | uint32_t(head[5]) << 16 | uint32_t(head[6]) << 8 | head[7]);
    uint64_t header = 8;
    if (size == 1) {
      if (!readExactly(stream, pos + 8, head + 8, 8)) return false;
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | head[i];
      header = 16;
    } else if (size == 0) {
      size = uint64_t(fileSize) - pos;
    }
    // Comparing with the bytes that remain avoids an overflow in pos + size, and the lower bound
    // makes each round advance by at least 8 bytes.
    if (size < header || size > uint64_t(fileSize) - pos) return false;
    if (!sawFtyp && type != FourCC("ftyp")) return false;
    if (type == FourCC("ftyp")) {
      uint8_t brand[4];
      if (size < header + 4 || !readExactly(stream, pos + header, brand, 4)) return false;
      m.majorBrand =
          FourCC::fromU32(uint32_t(brand[0]) << 24 | uint32_t(brand[1]) << 16 | uint32_t(brand[2]) << 8 | brand[3]);
      sawFtyp = true;
    } else if (type == FourCC("meta") && meta.empty()) {
      // Tested before the resize, so that a huge declared size cannot cause a huge allocation.
      if (size - header > kMaxMetaBox) return false;
      meta.resize(size_t(size - header));
      metaBodyOffset = pos + header;
      if (!readExactly(stream, metaBodyOffset, meta.data(), meta.size())) return false;
    }
    pos += size;
  }
  if (meta.empty()) return false;
  // Parsed after the walk, so a broken top-level box behind the meta box still fails the whole
  // file.
  parseMeta(Cursor(meta.data(), meta.size()), metaBodyOffset, m);
  return m.hasMeta;
}

}  // namespace HEIF
