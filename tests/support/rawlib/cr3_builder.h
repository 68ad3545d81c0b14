#pragma once
// Builds ISO base-media boxes for CR3 tests: boxes of any size field,
// Canon's CRX header payload, and a minimal camera file with raw, JPEG
// and timed-metadata tracks.
#include <cstdint>
#include <string>
#include <vector>

namespace kmo::test::cr3 {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}
inline void put64(Bytes& b, uint64_t v) {
  put32(b, uint32_t(v >> 32));
  put32(b, uint32_t(v));
}
inline void putText(Bytes& b, const std::string& t) { b.insert(b.end(), t.begin(), t.end()); }
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A box with a 32-bit size covering header and payload.
inline Bytes box(const std::string& type, const Bytes& payload) {
  Bytes b;
  put32(b, uint32_t(8 + payload.size()));
  putText(b, type);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}
// A box whose size field says what the test wants.
inline Bytes boxSized(const std::string& type, uint32_t size, const Bytes& payload = {}) {
  Bytes b;
  put32(b, size);
  putText(b, type);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}
// A box with the 64-bit size form (size field 1).
inline Bytes box64(const std::string& type, uint64_t size, const Bytes& payload = {}) {
  Bytes b;
  put32(b, 1);
  putText(b, type);
  put64(b, size);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

struct CrxHeader {
  unsigned version = 0x100;
  uint32_t width = 6000, height = 4000, tile_width = 6000, tile_height = 4000;
  unsigned bits = 14, planes = 4, cfa = 0, encoding = 0, levels = 3;
  uint32_t header_block = 0x200;
  bool extended = false;  // bit 7 of byte 32 and bit 6 of byte 56 set
  unsigned median_bits = 0;  // byte 84
};

// The "CMP1" payload (85 bytes).
inline Bytes cmp1Payload(const CrxHeader& h) {
  Bytes p(85, 0);
  p[4] = uint8_t(h.version >> 8);
  p[5] = uint8_t(h.version);
  auto at32 = [&p](size_t i, uint32_t v) {
    for (int k = 0; k < 4; k++) p[i + k] = uint8_t(v >> (24 - 8 * k));
  };
  at32(8, h.width);
  at32(12, h.height);
  at32(16, h.tile_width);
  at32(20, h.tile_height);
  p[24] = uint8_t(h.bits);
  p[25] = uint8_t(h.planes << 4 | h.cfa);
  p[26] = uint8_t(h.encoding << 4 | h.levels);
  at32(28, h.header_block);
  if (h.extended) {
    p[32] = 0x80;
    p[56] = 0x40;
    p[84] = uint8_t(h.median_bits);
  }
  return p;
}

inline Bytes fullBox(const std::string& type, const Bytes& payload) {
  Bytes p(4, 0);
  p.insert(p.end(), payload.begin(), payload.end());
  return box(type, p);
}

// One track's sample tables: chunks of samples_per_chunk samples.
struct TrackTables {
  std::vector<uint64_t> chunk_offsets;
  uint32_t samples_per_chunk = 1;
  uint32_t fixed_size = 0;
  std::vector<uint32_t> sizes;
};

inline Bytes sampleTables(const TrackTables& t) {
  Bytes stsc, stsz, co64;
  put32(stsc, 1);
  put32(stsc, 1);
  put32(stsc, t.samples_per_chunk);
  put32(stsc, 1);
  put32(stsz, t.fixed_size);
  put32(stsz, uint32_t(t.fixed_size ? t.chunk_offsets.size() * t.samples_per_chunk
                                    : t.sizes.size()));
  if (!t.fixed_size)
    for (uint32_t s : t.sizes) put32(stsz, s);
  put32(co64, uint32_t(t.chunk_offsets.size()));
  for (uint64_t o : t.chunk_offsets) put64(co64, o);
  return cat({fullBox("stsc", stsc), fullBox("stsz", stsz), fullBox("co64", co64)});
}

inline Bytes hdlr(const std::string& handler) {
  Bytes p(8, 0);
  putText(p, handler);
  p.resize(24, 0);
  return box("hdlr", p);
}

// The sample description: an entry of the given type; a "CRAW" entry
// carries the given child boxes after its 82 bytes.
inline Bytes stsd(const std::string& entry, const Bytes& children = {}) {
  Bytes e(82, 0);
  e.insert(e.end(), children.begin(), children.end());
  Bytes p;
  put32(p, 0);
  put32(p, 1);
  Bytes entryBox = box(entry, e);
  p.insert(p.end(), entryBox.begin(), entryBox.end());
  return box("stsd", p);
}

inline Bytes track(const std::string& handler, const Bytes& stsdBox, const TrackTables& t) {
  Bytes stbl = box("stbl", cat({stsdBox, sampleTables(t)}));
  Bytes minf = box("minf", stbl);
  Bytes mdia = box("mdia", cat({hdlr(handler), minf}));
  return box("trak", mdia);
}

inline Bytes ftyp() {
  Bytes p;
  putText(p, "crx ");
  put32(p, 1);
  putText(p, "crx isom");
  return box("ftyp", p);
}

}  // namespace kmo::test::cr3
