// The TIFF side of the NX1 decoder: the SubIFD offset of IFD0 and the strip
// fields of the primary raw IFD, read big-endian from the file image with
// every offset checked against it.
#include <cstdio>
#include <cstring>

#include "decode/nx1_decoder.h"
#include "rawlib/core/corvid_const.h"

namespace {

// A directory entry is tag (2 bytes), type (2), count (4) and value or offset (4), which is why
// the parsers read at entry + 2 and entry + 8.
constexpr uint32_t kEntryBytes = 12;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;

struct ExpectedField {
  const char* directory;
  const char* name;
  uint32_t tag;
};

// Every tag that longField or shortField accepts needs a PriRaw row here, since FieldChecker
// throws for a tag it can't find. A new case in either switch therefore needs a new row too.
constexpr ExpectedField kExpectedFields[] = {
    {"ZerothIFD", "SubIFDOffset", 0x014A}, {"ZerothIFD", "NextIFDOffset", 0x0000},
    {"PriRaw", "SubfileType", 0x00FE},     {"PriRaw", "ImageWidth", 0x0100},
    {"PriRaw", "ImageHeight", 0x0101},     {"PriRaw", "BitsPerSample", 0x0102},
    {"PriRaw", "RawDataType", 0x0103},     {"PriRaw", "StripOffsets", 0x0111},
    {"PriRaw", "SamplesPerPixel", 0x0115}, {"PriRaw", "RowsPerStrip", 0x0116},
    {"PriRaw", "StripByteCounts", 0x0117},
};

// Bytes [offset, offset + n) of the file image, or the raw-data exception.
const uint8_t* at(const DecoderParam* p, uint64_t offset, uint64_t n) {
  // The sum is taken in 64 bits, so a 32-bit offset from the file such as 0xFFFFFFFF plus 4 can't
  // wrap round to a small number and pass.
  if (!p->fileImage || offset + n > p->fileSize) throw CORVID_EXC_BAD_RAW_DATA;
  return p->fileImage + offset;
}

uint32_t be2(const DecoderParam* p, uint64_t offset) {
  const uint8_t* b = at(p, offset, 2);
  return uint32_t(b[0]) << 8 | b[1];
}

uint32_t be4(const DecoderParam* p, uint64_t offset) {
  const uint8_t* b = at(p, offset, 4);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// N comes from the destination array, so text that is too long is cut and still terminated.
// "CHECK" fills status[6] exactly.
template <size_t N>
void put(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// The field a strip tag fills, or null for a tag the decoder skips.
uint32_t* longField(MetaDataParam* m, uint32_t tag) {
  switch (tag) {
    case 0x00FE: return &m->subfileType;
    case 0x0100: return &m->imageWidth;
    case 0x0101: return &m->imageHeight;
    case 0x0103: return &m->rawDataType;
    case 0x0111: return &m->stripOffset;
    case 0x0116: return &m->rowsPerStrip;
    case 0x0117: return &m->stripByteCount;
    default: return nullptr;
  }
}

uint32_t* shortField(MetaDataParam* m, uint32_t tag) {
  switch (tag) {
    case 0x0102: return &m->bitsPerSample;
    case 0x0115: return &m->samplesPerPixel;
    default: return nullptr;
  }
}

}  // namespace

void setMP(MetaDataParam* m) {
  m->fieldCount = 0;
  for (const ExpectedField& f : kExpectedFields) {
    MetaDataParam::Field& row = m->fields[m->fieldCount++];
    put(row.directory, f.directory);
    put(row.name, f.name);
    put(row.status, "off");
    // Four upper-case digits, so 0xFE is stored as "00FE". FieldChecker formats its tag the same
    // way because the two are compared as text.
    std::snprintf(row.tag, sizeof row.tag, "%04X", unsigned(f.tag & 0xFFFF));
    put(row.markM, "M");
    put(row.markN, "N");
  }
}

void FieldChecker(MetaDataParam* m, const char* directory, uint32_t tag) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", unsigned(tag & 0xFFFF));
  for (int i = 0; i < m->fieldCount; ++i) {
    MetaDataParam::Field& row = m->fields[i];
    if (std::strcmp(row.directory, directory) == 0 && std::strcmp(row.tag, hex) == 0) {
      put(row.status, "CHECK");
      return;
    }
  }
  throw CORVID_EXC_BAD_RAW_DATA;
}

void SrwParse(DecoderParam* p, MetaDataParam* m) {
  setMP(m);
  const uint8_t* head = at(p, 0, 2);
  if (head[0] != 'M' || head[1] != 'M') throw CORVID_EXC_BAD_RAW_DATA;
  // IFD0 is taken to start at byte 8: its count is there and its entries follow from byte 10, so
  // entry 2 lies at 10 + 2 * 12 = 34.
  m->ifd0EntryCount = be2(p, 8);
  m->subIfdOffset = 0;
  for (uint32_t i = 0; i < m->ifd0EntryCount; ++i) {
    const uint64_t entry = 10 + uint64_t(i) * kEntryBytes;
    if (be2(p, entry) == 0x014A && be2(p, entry + 2) == kTypeLong) {
      m->subIfdOffset = be4(p, entry + 8);
      FieldChecker(m, "ZerothIFD", 0x014A);
    }
  }
  PrimaryRawIFDParse(p, m);
}

void PrimaryRawIFDParse(DecoderParam* p, MetaDataParam* m) {
  // The second entry of the SubIFD offset list.
  m->primaryRawIfdOffset = be4(p, uint64_t(m->subIfdOffset) + 4);
  const uint64_t ifd = m->primaryRawIfdOffset;
  m->primaryRawEntryCount = be2(p, ifd);
  for (uint32_t i = 0; i < m->primaryRawEntryCount; ++i) {
    const uint64_t entry = ifd + 2 + uint64_t(i) * kEntryBytes;
    const uint32_t tag = be2(p, entry);
    const uint32_t type = be2(p, entry + 2);
    uint32_t* field = nullptr;
    uint32_t value = 0;
    // The type must match as well as the tag, otherwise the entry is skipped and its field keeps
    // its value. A SHORT sits in the first two of the four value bytes: 14 is stored as 00 0E 00
    // 00, which be4 would read as 917504.
    if (type == kTypeLong && (field = longField(m, tag))) value = be4(p, entry + 8);
    else if (type == kTypeShort && (field = shortField(m, tag))) value = be2(p, entry + 8);
    if (!field) continue;
    *field = value;
    FieldChecker(m, "PriRaw", tag);
  }
  // Copied after the loop, so a repeated tag hands on its last value and an absent one whatever
  // the field held before, 0 in a new MetaDataParam.
  p->stripOffset = m->stripOffset;
  p->stripByteCount = m->stripByteCount;
}
