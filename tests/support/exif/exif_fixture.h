#pragma once
// EXIF fixtures: EXIF segments around TIFF structures made by the TIFF
// builder, JPEG files holding any APP1 segments, and maker notes with a
// header and a directory of in-entry values in their own byte order.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test::exif {

using Bytes = std::vector<uint8_t>;

// "Exif", 0, 0 and the TIFF structure.
inline Bytes segment(const TiffBuilder& tiff) {
  Bytes out = {'E', 'x', 'i', 'f', 0, 0};
  const Bytes body = tiff.build();
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// One APP1 segment: marker, the big-endian stored length (2 + payload
// unless given) and the payload.
inline Bytes app1(const Bytes& payload, int storedLength = -1) {
  const unsigned length = storedLength >= 0 ? unsigned(storedLength) : unsigned(payload.size() + 2);
  Bytes out = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// An XMP APP1 payload (its namespace header and a small packet).
inline Bytes xmpPayload() {
  const std::string text = std::string("http://ns.adobe.com/xap/1.0/", 29) + "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
  return Bytes(text.begin(), text.end());
}

// A JPEG file: start of image, the segments, a few filler bytes, end of image.
inline Bytes jpeg(const std::vector<Bytes>& segments) {
  Bytes out = {0xFF, 0xD8};
  for (const Bytes& s : segments) out.insert(out.end(), s.begin(), s.end());
  out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xD9});
  return out;
}

inline Bytes jpegWithExif(const TiffBuilder& tiff) { return jpeg({app1(segment(tiff))}); }

struct NoteEntry {
  uint16_t tag;
  uint16_t type;  // 3 SHORT or 4 LONG, held in the entry
  uint32_t value;
};

// A maker note: a 12-byte header (shorter texts are padded with zeros) and
// one directory.
inline Bytes makerNote(const std::string& header, bool little, const std::vector<NoteEntry>& entries) {
  Bytes out(header.begin(), header.end());
  out.resize(12, 0);
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) out.push_back(uint8_t(v >> (little ? 8 * i : 8 * (n - 1 - i))));
  };
  put(uint32_t(entries.size()), 2);
  for (const NoteEntry& e : entries) {
    put(e.tag, 2);
    put(e.type, 2);
    put(1, 4);
    if (e.type == 3) {
      put(e.value, 2);
      put(0, 2);
    } else {
      put(e.value, 4);
    }
  }
  put(0, 4);
  return out;
}

}  // namespace kmo::test::exif
