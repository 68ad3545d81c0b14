#pragma once
// The shared machinery of the TIFF readers: opening a file, the check that
// decides whether the current directory can be shown, the tone tables and
// the preparation of the bitmap.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <tiffio.h>

struct unaligned_data_t;

// One open libtiff handle; the readers close it with TIFFClose themselves.
struct tiffData_t {
  TIFF* tif = nullptr;
  // Opens the file read-only with a 32 MiB read buffer; tif stays null when
  // the path is empty or the file is no TIFF. The file is read, never
  // mapped: a file cut while open reads short instead of ending the program,
  // and copying strips out of a mapping costs a page fault per few pages
  // (twice the reading time of a large 16-bit image).
  void openTiff(const QString& path);
};

// False for a directory whose codec reads the file by itself (old-style
// JPEG): libtiff has no raw strips and no raw read buffer for it.
bool tiffReadsRawData(TIFF* tif);

// The sample layout of one directory.
struct TIFF_Format_Info_t {
  quint16 photometric = 2;
  quint16 planarConfig = 1;
  quint16 bitsPerSample = 8;
  quint16 sampleFormat = 1;
  quint16 samplesPerPixel = 1;
  quint16 firstExtraSample = 0;
  qint32 rgbaCapable = 0;  // libtiff's own RGBA reader accepts the directory
  qint32 valid = 0;        // a check accepted the directory and filled the record
};

// Whether a YCbCr directory of `f`'s layout is read directly as 8-bit RGB:
// contiguous 8-bit samples that libtiff's JPEG codec, the only one that
// converts them, hands over as RGB. Other YCbCr directories are read
// through libtiff's RGBA reader.
bool tiffYcbcrReadsAsRgb(TIFF* tif, const TIFF_Format_Info_t& f);

// Whether the current directory can be shown; on acceptance fills the
// record. Of the request flags only DECODE_CMYK matters. A directory
// without raw data access is never shown.
bool checkTIFFFormat(TIFF* tif, TIFF_Format_Info_t& info, quint32 flags);

// The 1/2.2 encoding curve: entry i = trunc(255 * (i / 255)^0.45454544).
void gamma22(quint8 table[256]);
// The Lab output curve of 1024 entries: trunc(255 * (i / 1023)^(1 / gamma)).
QByteArray gamma10bit(float gamma);

// Geometry of a 32-bit bitmap of width x height: pitch of whole 128-byte
// blocks with room to spare, memory through ensureCapacity, scale 1. False
// with no memory touched when the pitch or the block would not fit the
// record's 32-bit counts (tooLarge set), false after a failed allocation
// (tooLarge clear).
bool prepareBitmap32(unaligned_data_t& bitmap, qint64 width, qint64 height, bool& tooLarge);
