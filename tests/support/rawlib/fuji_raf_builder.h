#pragma once
// Fujifilm test files: RAF directories (tagged records), whole RAF files
// around them (header, an EXIF preview naming the camera, raw data), and a
// library object bound to bytes in memory for calling a parser directly.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test::fuji {

inline std::vector<uint8_t> be16s(std::initializer_list<unsigned> v) {
  std::vector<uint8_t> b;
  for (unsigned x : v) b.push_back((uint8_t)(x >> 8)), b.push_back((uint8_t)x);
  return b;
}
inline std::vector<uint8_t> be32s(std::initializer_list<unsigned> v) {
  std::vector<uint8_t> b;
  for (unsigned x : v)
    for (int s = 24; s >= 0; s -= 8) b.push_back((uint8_t)(x >> s));
  return b;
}
inline void put_le16(std::vector<uint8_t>& b, size_t at, unsigned v) {
  if (b.size() < at + 2) b.resize(at + 2, 0);
  b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8);
}
inline void put_le32(std::vector<uint8_t>& b, size_t at, unsigned v) {
  put_le16(b, at, v & 0xFFFF);
  put_le16(b, at + 2, v >> 16);
}
inline void put_be32(std::vector<uint8_t>& b, size_t at, unsigned v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  for (int k = 0; k < 4; k++) b[at + k] = (uint8_t)(v >> (24 - 8 * k));
}
inline void put_text(std::vector<uint8_t>& b, size_t at, const std::string& s) {
  if (b.size() < at + s.size()) b.resize(at + s.size(), 0);
  std::memcpy(b.data() + at, s.data(), s.size());
}

struct RafEntry {
  uint16_t tag;
  std::vector<uint8_t> value;
};

// Entry count, then tag, length and value of each entry (big-endian).
inline std::vector<uint8_t> rafDirectory(const std::vector<RafEntry>& entries) {
  std::vector<uint8_t> b = be32s({(unsigned)entries.size()});
  for (const RafEntry& e : entries) {
    const std::vector<uint8_t> h = be16s({e.tag, (unsigned)e.value.size()});
    b.insert(b.end(), h.begin(), h.end());
    b.insert(b.end(), e.value.begin(), e.value.end());
  }
  return b;
}

// A RAF file: header, a JPEG preview whose EXIF names the camera, the
// directory, then the raw data.
inline std::vector<uint8_t> rafFile(const std::string& model, const std::vector<uint8_t>& directory,
                                    const std::vector<uint8_t>& data) {
  TiffBuilder tiff(false);
  tiff.addIfd().addText(0x010F, "FUJIFILM").addText(0x0110, model);
  const std::vector<uint8_t> exif = tiff.build();
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1};
  const std::vector<uint8_t> len = be16s({(unsigned)(exif.size() + 8)});
  jpeg.insert(jpeg.end(), len.begin(), len.end());
  for (char c : std::string("Exif\0\0", 6)) jpeg.push_back((uint8_t)c);
  jpeg.insert(jpeg.end(), exif.begin(), exif.end());
  jpeg.push_back(0xFF), jpeg.push_back(0xD9);

  std::vector<uint8_t> f;
  put_text(f, 0, "FUJIFILMCCD-RAW 0201FF129502");
  put_text(f, 28, model);
  put_text(f, 60, "0100");
  const unsigned thumb = 112, dir = thumb + (unsigned)jpeg.size();
  const unsigned raw = dir + (unsigned)directory.size();
  put_be32(f, 84, thumb);
  put_be32(f, 88, (unsigned)jpeg.size());
  put_be32(f, 92, dir);
  put_be32(f, 96, (unsigned)directory.size());
  put_be32(f, 100, raw);
  put_be32(f, 104, (unsigned)data.size());
  f.resize(thumb, 0);
  f.insert(f.end(), jpeg.begin(), jpeg.end());
  f.insert(f.end(), directory.begin(), directory.end());
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// A library object reading the given bytes, for calling one parser.
struct OnBytes {
  std::vector<uint8_t> bytes;
  std::unique_ptr<Corvid_buffer_datastream> stream;
  std::unique_ptr<Corvid> c = std::make_unique<Corvid>(2);

  explicit OnBytes(std::vector<uint8_t> b, const std::string& model = "", short order = 0x4D4D)
      : bytes(std::move(b)) {
    c->recycle();
    stream.reset(new Corvid_buffer_datastream(bytes.data(), bytes.size()));
    c->internal_data.input = stream.get();
    c->unpacker_data.byte_order = order;
    std::snprintf(c->imgdata.identity.model, sizeof c->imgdata.identity.model, "%s", model.c_str());
  }
  OnBytes(OnBytes&&) = default;  // the bytes move with their storage
  ~OnBytes() {
    if (c) c->internal_data.input = nullptr;
  }
  Corvid* operator->() { return c.get(); }
  void seek(long long at) { stream->seek(at, SEEK_SET); }
};

}  // namespace kmo::test::fuji
