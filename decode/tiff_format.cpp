/*
 * Opens a TIFF through libtiff and settles, before a pixel is read, how the current directory can
 * be shown; it also builds two tone curves and sizes the output bitmap. checkTIFFFormat reads the
 * tags into a layout record and tests it per photometric kind. Its rgbaCapable mark tells a later
 * reader whether libtiff's RGBA reader may be used, while accepted directories without it depend
 * on the direct sample converters. The verdict belongs to the directory current at the call, so it
 * has to be asked again after a move to another one.
 */
#include "decode/tiff_format.h"

#include <cmath>

#include <QFile>

#include "decode/decode_options.h"
#include "decode/preview_jpeg.h"
#include "decode/unaligned_data.h"

namespace {

constexpr tmsize_t kReadBufferBytes = 33554432;

// PhotometricInterpretation, or the value the sample counts imply; false
// when neither exists.
bool readPhotometric(TIFF* tif, quint16 samples, quint16 firstExtra, quint16& photometric) {
  if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return true;
  const int colourSamples = int(samples) - int(firstExtra);
  if (colourSamples == 1) photometric = PHOTOMETRIC_MINISBLACK;
  else if (colourSamples == 3) photometric = PHOTOMETRIC_RGB;
  else return false;
  return true;
}

bool rgbaOK(TIFF* tif) {
  // TIFFRGBAImageOK writes its reason for a refusal here and expects 1024 bytes; the text is
  // dropped.
  char message[1024];
  return TIFFRGBAImageOK(tif, message) != 0;
}

bool floatLayout(const TIFF_Format_Info_t& f) {
  return f.sampleFormat == SAMPLEFORMAT_IEEEFP && f.planarConfig == PLANARCONFIG_CONTIG &&
         (f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
}

bool intLayout(const TIFF_Format_Info_t& f, bool sixteen) {
  return f.sampleFormat == SAMPLEFORMAT_UINT && f.planarConfig == PLANARCONFIG_CONTIG &&
         (f.bitsPerSample == 8 || (sixteen && f.bitsPerSample == 16));
}

}  // namespace

bool tiffReadsRawData(TIFF* tif) {
  quint16 compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  return compression != COMPRESSION_OJPEG;
}

// A true answer holds for reading only once JPEGCOLORMODE_RGB is set on the handle, which
// previewProcessor does.
bool tiffYcbcrReadsAsRgb(TIFF* tif, const TIFF_Format_Info_t& f) {
  if (!intLayout(f, false)) return false;
  quint16 compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  return compression == COMPRESSION_JPEG;
}

void tiffData_t::openTiff(const QString& path) {
  tif = nullptr;
  if (path.isEmpty()) return;
  // The "m" turns memory mapping off. The encoded path is a temporary that lives until the call
  // returns, so its pointer must not be kept.
  tif = TIFFOpen(QFile::encodeName(path).constData(), "rm");
  // libtiff ends the process when a read buffer is asked for a directory
  // whose codec reads the file itself; such a directory is refused by the
  // format check, so the file opens without the buffer.
  if (tif && tiffReadsRawData(tif)) TIFFReadBufferSetup(tif, nullptr, kReadBufferBytes);
}

bool checkTIFFFormat(TIFF* tif, TIFF_Format_Info_t& info, quint32 flags) {
  if (!tif || !tiffReadsRawData(tif)) return false;
  // The tags go into a local record, so a refusal leaves the caller's record unchanged. A tag the
  // directory lacks keeps the initial value set in the type.
  TIFF_Format_Info_t f;
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &f.samplesPerPixel);
  TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &f.sampleFormat);
  quint16 extraCount = 0;
  quint16* extras = nullptr;
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extras) && extraCount > 0 && extras)
    f.firstExtraSample = extras[0];
  TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &f.bitsPerSample);
  TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &f.planarConfig);
  if (!readPhotometric(tif, f.samplesPerPixel, f.firstExtraSample, f.photometric)) return false;

  switch (f.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_RGB:
      // Float samples, which libtiff's RGBA reader refuses, are accepted without the mark, so
      // nothing but the direct converters can show them.
      if (rgbaOK(tif)) f.rgbaCapable = 1;
      else if (!floatLayout(f)) return false;
      break;
    case PHOTOMETRIC_PALETTE:
      if (!rgbaOK(tif)) return false;
      f.rgbaCapable = 1;
      break;
    case PHOTOMETRIC_SEPARATED: {
      quint16 inkSet = 0;
      TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
      // A directory without an InkSet tag passes, because the defaulted getter then reports
      // INKSET_CMYK.
      if (!(flags & DECODE_CMYK) || inkSet != INKSET_CMYK || !intLayout(f, true)) return false;
      break;
    }
    case PHOTOMETRIC_YCBCR:
      // JPEG data read directly does not get the mark, so there is no second way to read it if
      // that fails.
      if (!tiffYcbcrReadsAsRgb(tif, f)) {
        if (!rgbaOK(tif)) return false;
        f.rgbaCapable = 1;
      }
      break;
    case PHOTOMETRIC_CIELAB:
      if (!intLayout(f, true)) return false;
      break;
    default:
      return false;
  }
  f.valid = 1;
  info = f;
  return true;
}

void gamma22(quint8 table[256]) {
  for (int i = 0; i < 256; i++) {
    // The cast truncates: i = 128 gives 186.41 and so 186.
    const int v = int(255.0 * std::pow(i / 255.0, 0.45454544));
    table[i] = quint8(qBound(0, v, 255));
  }
}

QByteArray gamma10bit(float gamma) {
  QByteArray table(1024, 0);
  // A gamma of 0 means a straight line instead of a division by zero. With gamma 2, entry 512 is
  // 255 * sqrt(512 / 1023) = 180.4, stored as 180.
  const double exponent = gamma != 0 ? 1.0 / gamma : 1.0;
  for (int i = 0; i < 1024; i++)
    table[i] = char(quint8(qBound(0, int(255.0 * std::pow(i / 1023.0, exponent)), 255)));
  return table;
}

bool prepareBitmap32(unaligned_data_t& bitmap, qint64 width, qint64 height, bool& tooLarge) {
  tooLarge = false;
  // The pitch is a 32-bit count and the block, with its headroom, too.
  const qint64 maxWidth = (qint64(0x7FFFFFFF) - 192) / 4;
  // This comes before previewPitch because the width is narrowed to 32 bits there. An empty image
  // is reported as tooLarge as well.
  if (width <= 0 || height <= 0 || width > maxWidth) {
    tooLarge = true;
    return false;
  }
  const qint32 pitch = previewPitch(qint32(width));
  // The product is taken in 64 bits: a pitch of 50000 bytes and 100000 rows make 5000000000, above
  // the limit of 4294967295.
  if (quint64(pitch) * quint64(height) + unaligned_data_t::kHeadroom > 0xFFFFFFFFull || height > 0x7FFFFFFF) {
    tooLarge = true;
    return false;
  }
  bitmap.width = qint32(width);
  bitmap.height = qint32(height);
  bitmap.bytesPerPixel = 4;
  bitmap.pitch = pitch;
  // ensureCapacity takes no arguments, so the geometry has to be in the record first.
  if (!bitmap.ensureCapacity()) return false;
  bitmap.scale = 1.0f;
  return true;
}
