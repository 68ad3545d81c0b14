// Finding the EXIF segment of a JPEG file and walking its directories.
#include <cstring>
#include <vector>

#include <QByteArray>

#include "exif/exif_bytes.h"
#include "exif/exif_info.h"

namespace {

constexpr unsigned kTiffBase = 6;  // the TIFF header follows "Exif", 0, 0
constexpr uint32_t kMaxEntries = 1024;
constexpr qint32 kExifPointer = 34665, kGpsPointer = 34853, kInteropPointer = 40965, kMakerNote = 37500;
constexpr uint64_t kNone = 0;

bool isExifHeader(const unsigned char* p) { return memcmp(p, "Exif\0\0", 6) == 0; }

uint16_t bigEndian16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }

// The value offset of a sub-directory pointer: the value field when the value
// lies outside the entry, else the stored value.
uint64_t pointerOffset(const EXIF_Table& tags, qint32 key, unsigned valueField) {
  if (valueField) return valueField;
  const EXIF_Entry& e = tags.value(key);
  if (!e.ints.isEmpty()) return uint32_t(e.ints.first());
  if (!e.uints.isEmpty()) return e.uints.first();
  return 0;
}

// A sub-directory position (segment offset) from a pointer entry; an offset
// that leaves no room for the directory keeps the previous position.
void notePosition(const EXIF_Table& tags, qint32 key, unsigned valueField, uint64_t length, uint64_t& position) {
  const uint64_t offset = pointerOffset(tags, key, valueField);
  if (offset + 18 <= length) position = offset + kTiffBase;
}

bool beginsWithMaker(const ExifBytes& b, uint64_t pos) {
  static const char* const makers[] = {"Panasonic", "Leica", "Yuneec"};
  for (const char* maker : makers) {
    const uint64_t n = strlen(maker);
    if (b.fits(pos, n) && qstrnicmp(reinterpret_cast<const char*>(b.data + pos), maker, uint(n)) == 0) return true;
  }
  return false;
}

// Three (or one) rationals at a GPS value offset; values outside the segment
// leave the field as it was.
void readGpsRationals(const ExifBytes& b, uint32_t type, uint32_t valueField, float* out, int n) {
  const uint64_t pos = uint64_t(kTiffBase) + valueField;
  if (!b.fits(pos, 8 * uint64_t(n))) return;
  for (int i = 0; i < n; i++) {
    const uint32_t num = b.u32(pos + 8 * i), den = b.u32(pos + 8 * i + 4);
    if (type == 10)
      out[i] = den ? float(double(int32_t(num)) / double(int32_t(den))) : 0.f;
    else
      out[i] = float(parseEXIFRational(b.data + pos + 8 * i, b.little));
  }
}

}  // namespace

int EXIFInfo::parseFrom(const std::string& data) {
  return parseFrom(reinterpret_cast<const unsigned char*>(data.data()), unsigned(data.size()));
}

int EXIFInfo::parseFrom(const unsigned char* data, unsigned length) {
  if (!data || length < 4) return EXIF_NO_DATA;
  if (data[0] != 0xFF || data[1] != 0xD8) return EXIF_NOT_JPEG;
  clear();

  std::vector<uint64_t> app1, exif;
  for (uint64_t i = 0; i + 10 < length;) {
    if (data[i] == 0xFF && data[i + 1] == 0xE1) {
      app1.push_back(i);
      if (isExifHeader(data + i + 4)) {
        exif.push_back(i);
        break;
      }
      i += 2 + bigEndian16(data + i + 2);
      continue;
    }
    i++;
  }

  for (uint64_t p : exif.empty() ? app1 : exif) {
    if (p + 10 > length) return EXIF_NO_DATA;
    const uint64_t segmentLength = bigEndian16(data + p + 2);
    if (segmentLength < 16 || p + 2 + segmentLength > length) return EXIF_CORRUPT;
    clear();
    // The segment is bounded by the end of the buffer, not by its stored length.
    if (parseFromEXIFSegment(data + p + 4, unsigned(length - p - 4)) == EXIF_PARSE_OK && !tags.isEmpty())
      return EXIF_PARSE_OK;
  }
  return EXIF_NO_DATA;
}

int EXIFInfo::parseFromEXIFSegment(const unsigned char* data, unsigned length) {
  if (!data || length < 6 || !isExifHeader(data)) return EXIF_NO_DATA;
  if (length < 14) return EXIF_CORRUPT;
  bool little;
  if (data[6] == 'I' && data[7] == 'I')
    little = true;
  else if (data[6] == 'M' && data[7] == 'M')
    little = false;
  else
    return EXIF_BAD_BYTE_ORDER;
  byteOrder = little ? 0x4949 : 0x4D4D;
  const ExifBytes b{data, length, little};
  if (b.u16(8) != 42) return EXIF_CORRUPT;

  // IFD0
  const uint64_t d = b.u32(10);
  if (d + kTiffBase >= length || d + 8 > length) return EXIF_CORRUPT;
  const uint32_t n = b.u16(d + kTiffBase);
  if (d + 12 * uint64_t(n) + 12 > length) return EXIF_CORRUPT;
  ifd0EntryCount += qint32(n);

  uint64_t exifPos = kNone, gpsPos = kNone, interopPos = kNone, makerNotePos = kNone;
  unsigned field = 0;
  if (n >= 1 && n <= kMaxEntries) {
    for (uint32_t k = 0; k < n; k++) {
      const qint32 key = parseIFEntry(data, unsigned(d + 8 + 12 * k), little, kTiffBase, length, field, 0);
      if (key == kExifPointer) notePosition(tags, key, field, length, exifPos);
      if (key == kGpsPointer) notePosition(tags, key, field, length, gpsPos);
    }
  }

  // Exif sub-directory
  bool makerNoteLittle = little;
  if (exifPos != kNone && b.fits(exifPos, 4)) {
    const uint32_t m = b.u16(exifPos);
    if (exifPos + 12 * uint64_t(m) + 6 > length) return EXIF_CORRUPT;
    if (m >= 1 && m <= kMaxEntries) {
      for (uint32_t k = 0; k < m; k++) {
        const qint32 key = parseIFEntry(data, unsigned(exifPos + 2 + 12 * k), little, kTiffBase, length, field, 0);
        if (key == kInteropPointer) notePosition(tags, key, field, length, interopPos);
        if (key == kMakerNote) {
          // The maker note starts at g + 6; its directory follows a 12-byte header.
          const uint64_t g = pointerOffset(tags, key, field);
          if (g + 18 <= length && beginsWithMaker(b, g + kTiffBase)) makerNotePos = g + 18;
        }
      }
    }
  }

  // Maker-note directory (Panasonic, Leica, Yuneec), possibly in the other byte order
  if (makerNotePos != kNone && b.fits(makerNotePos, 4)) {
    uint32_t count = b.u16(makerNotePos);
    if ((count >> 8) > (count & 0xFF)) {
      makerNoteLittle = !little;
      count = ExifBytes{data, length, makerNoteLittle}.u16(makerNotePos);
    }
    if (makerNotePos + 12 * uint64_t(count) + 6 <= length && count >= 1 && count <= kMaxEntries) {
      for (uint32_t k = 0; k < count; k++)
        parseIFEntry(data, unsigned(makerNotePos + 2 + 12 * k), makerNoteLittle, kTiffBase, length, field,
                     EXIF_MAKERNOTE_KEY_OFFSET);
    }
  }

  // GPS sub-directory: named fields only
  if (gpsPos != kNone && b.fits(gpsPos, 4)) {
    const uint32_t count = b.u16(gpsPos);
    if (count >= 1 && count <= 1023) gpsPresent = 1;
    if (gpsPos + 12 * uint64_t(count) + 6 <= length && count >= 1 && count <= kMaxEntries) {
      for (uint32_t k = 0; k < count; k++) {
        const uint64_t e = gpsPos + 2 + 12 * uint64_t(k);
        const uint32_t tag = b.u16(e), type = b.u16(e + 2), values = b.u32(e + 4), value = b.u32(e + 8);
        const char first = char(data[e + 8]);
        // Signed rationals are read too: some phones write the position so.
        const bool rational = type == 5 || type == 10;
        switch (tag) {
          case 1: gpsLatitudeRef = first; break;
          case 2: if (values == 3 && rational) readGpsRationals(b, type, value, gpsLatitude, 3); break;
          case 3: gpsLongitudeRef = first; break;
          case 4: if (values == 3 && rational) readGpsRationals(b, type, value, gpsLongitude, 3); break;
          case 5: gpsAltitudeRef = quint8(first); break;
          case 6: if (values >= 1 && rational) readGpsRationals(b, type, value, &gpsAltitude, 1); break;
          case 7: if (values == 3 && rational) readGpsRationals(b, type, value, gpsTime, 3); break;
          case 9: gpsStatus = first; break;
          default: break;
        }
      }
    }
  }

  // Interoperability sub-directory; any failure here is silent
  if (interopPos != kNone && b.fits(interopPos, 4)) {
    const uint32_t count = b.u16(interopPos);
    if (interopPos + 12 * uint64_t(count) + 6 <= length && count >= 1 && count <= kMaxEntries) {
      for (uint32_t k = 0; k < count; k++)
        parseIFEntry(data, unsigned(interopPos + 2 + 12 * k), little, kTiffBase, length, field,
                     EXIF_INTEROP_KEY_OFFSET);
    }
  }
  return EXIF_PARSE_OK;
}
