/*
 * Copies the tags of a TIFF's Exif sub-directory into an EXIFInfo. tiff2exif makes that directory
 * current and passes each listed tag to copyTag, which picks a path by the field's type. Texts go
 * through copyText; numbers are fetched by fetchValues, widened by integers or reals, and stored
 * by enter. A tag that cannot be fetched is passed over and the rest still follow.
 */
#include "decode/tiff_exif.h"

#include <cstring>

#include "exif/exif_info.h"

namespace {

// TIFF type numbers under which all integers and all reals are entered, whatever their type in the
// file.
constexpr int kSlong = 9;
constexpr int kDouble = 12;

// The values of a field: a pointer and a count, or a single value held in
// `single`.
struct FieldValues {
  // Points into libtiff's storage or at this object's own single. It must be used before another
  // directory is read, and a copy of the struct would still point at the first one's single.
  const void* data = nullptr;
  quint32 count = 0;
  alignas(8) unsigned char single[8] = {};
};

// TIFFGetField takes different arguments depending on the field's read count, so the call must
// match it exactly: a 32-bit count and pointer, a 16-bit count and pointer, a pointer alone for a
// fixed array, or the value's own address for a single one. A wrong match would have libtiff write
// through the wrong pointer type.
bool fetchValues(TIFF* tif, const TIFFField* field, quint32 tag, FieldValues& v) {
  const int readCount = TIFFFieldReadCount(field);
  if (readCount == TIFF_VARIABLE2) {
    uint32_t count = 0;
    void* data = nullptr;
    if (!TIFFGetField(tif, tag, &count, &data) || !data) return false;
    v.data = data;
    v.count = count;
  } else if (readCount == TIFF_VARIABLE) {
    uint16_t count = 0;
    void* data = nullptr;
    if (!TIFFGetField(tif, tag, &count, &data) || !data) return false;
    v.data = data;
    v.count = count;
  } else if (readCount > 1) {
    void* data = nullptr;
    if (!TIFFGetField(tif, tag, &data) || !data) return false;
    v.data = data;
    v.count = quint32(readCount);
  } else if (readCount == 1) {
    // libtiff writes the value itself here, at most 8 bytes wide, hence the size and alignment of
    // single.
    if (!TIFFGetField(tif, tag, v.single)) return false;
    v.data = v.single;
    v.count = 1;
  } else {
    return false;
  }
  return true;
}

template <typename T>
QVector<qint32> integers(const void* data, quint32 count) {
  QVector<qint32> out(static_cast<int>(count));
  for (quint32 i = 0; i < count; i++) {
    T value;
    std::memcpy(&value, static_cast<const char*>(data) + i * sizeof(T), sizeof(T));
    out[int(i)] = qint32(value);
  }
  return out;
}

// Rationals and floats arrive at the width libtiff stores the field in.
QVector<double> reals(const TIFFField* field, const void* data, quint32 count) {
  QVector<double> out(static_cast<int>(count));
  // The file's type does not settle the width: a rational may be held as float or double. At width
  // 4, value 2 is read from byte 8; at width 8, from byte 16.
  const int width = TIFFFieldSetGetSize(field);
  for (quint32 i = 0; i < count; i++) {
    if (width == 8) {
      double value;
      std::memcpy(&value, static_cast<const char*>(data) + i * 8, 8);
      out[int(i)] = value;
    } else {
      float value;
      std::memcpy(&value, static_cast<const char*>(data) + i * 4, 4);
      out[int(i)] = double(value);
    }
  }
  return out;
}

void enter(EXIFInfo& exif, quint32 tag, int type, QVector<qint32> ints, QVector<double> realValues) {
  EXIF_Entry entry;
  entry.tag = qint32(tag);
  entry.type = type;
  entry.count = 4;
  entry.ints = std::move(ints);
  entry.reals = std::move(realValues);
  // Replaces an entry already stored under this tag.
  exif.tags.insert(qint32(tag), entry);
}

void copyText(TIFF* tif, const TIFFField* field, quint32 tag, EXIFInfo& exif) {
  // A fixed-length text has a read count above 1; the variable markers are negative and stop here.
  if (TIFFFieldReadCount(field) < 2) return;
  const char* text = nullptr;
  if (TIFFGetField(tif, tag, &text) && text) setAsciiTag(exif, qint32(tag), QString::fromLatin1(text));
}

void copyTag(TIFF* tif, quint32 tag, EXIFInfo& exif) {
  const TIFFField* field = TIFFFieldWithTag(tif, tag);
  if (!field) return;
  const int type = TIFFFieldDataType(field);
  // Also drops the types numbered above DOUBLE, such as the 64-bit integers.
  if (type < TIFF_BYTE || type > TIFF_DOUBLE) return;
  if (type == TIFF_ASCII) return copyText(tif, field, tag, exif);
  FieldValues v;
  if (!fetchValues(tif, field, tag, v)) return;
  switch (type) {
    case TIFF_BYTE:
    case TIFF_UNDEFINED:
      return enter(exif, tag, kSlong, integers<quint8>(v.data, v.count), {});
    case TIFF_SBYTE:
      return enter(exif, tag, kSlong, integers<qint8>(v.data, v.count), {});
    case TIFF_SHORT:
      return enter(exif, tag, kSlong, integers<quint16>(v.data, v.count), {});
    case TIFF_SSHORT:
      return enter(exif, tag, kSlong, integers<qint16>(v.data, v.count), {});
    case TIFF_LONG:
    case TIFF_SLONG:
      return enter(exif, tag, kSlong, integers<qint32>(v.data, v.count), {});
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_FLOAT:
      return enter(exif, tag, kDouble, {}, reals(field, v.data, v.count));
    case TIFF_DOUBLE:
      return enter(exif, tag, kDouble, {}, reals(field, v.data, v.count));
    default:
      return;
  }
}

}  // namespace

void tiff2exif(TIFF* tif, EXIFInfo& exif) {
  toff_t offset = 0;
  if (!tif || !TIFFGetField(tif, TIFFTAG_EXIFIFD, &offset)) return;
  // From here on the tag list and TIFFGetField refer to the Exif directory, no longer to the
  // image's.
  TIFFReadEXIFDirectory(tif, offset);
  const int count = TIFFGetTagListCount(tif);
  for (int i = 0; i < count; i++) copyTag(tif, TIFFGetTagListEntry(tif, i), exif);
}
