/*
 * Opens a TIFF, picks one directory and gathers its colour description, EXIF, XMP and orientation
 * before any pixel is decoded. tiff2bitmap holds the handle for the whole run and readTiff moves
 * it between directory 0 and the chosen one. The helpers read whichever directory is current, so
 * the order of the TIFFSetDirectory calls matters. decodePixels then tries a converter picked by
 * photometric interpretation and turns to libtiff's RGBA reader when that yields nothing.
 */
#include "decode/tiff_reader.h"

#include "decode/decode_options.h"
#include "decode/rgb_color_info.h"
#include "decode/tiff_directory_search.h"
#include "decode/tiff_exif.h"
#include "decode/tiff_format.h"
#include "decode/tiff_generic.h"
#include "decode/tiff_rgba_fallback.h"
#include "decode/unaligned_data.h"

namespace {

constexpr float kGamma22 = 0.45454544f;

// 0 stands for a missing tag, which lets chosenOrientation tell an unstated orientation from a
// stated one.
quint16 currentOrientation(TIFF* tif) {
  quint16 value = 0;
  return TIFFGetField(tif, TIFFTAG_ORIENTATION, &value) ? value : 0;
}

// Both tags must be found before anything is written, so a false return leaves color as it was.
bool readChromaticities(TIFF* tif, rgb_color_info_t& color) {
  float* white = nullptr;
  float* primaries = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_PRIMARYCHROMATICITIES, &primaries) || !primaries) return false;
  if (!TIFFGetField(tif, TIFFTAG_WHITEPOINT, &white) || !white) return false;
  color.whiteX = white[0];
  color.whiteY = white[1];
  color.redX = primaries[0];
  color.redY = primaries[1];
  color.greenX = primaries[2];
  color.greenY = primaries[3];
  color.blueX = primaries[4];
  color.blueY = primaries[5];
  color.gamma = kGamma22;
  return true;
}

void readXmpPacket(TIFF* tif, QByteArray& xmp) {
  uint32_t count = 0;
  void* data = nullptr;
  // The count is capped at the largest int, the type the length is passed in. A missing or empty
  // packet leaves xmp as the caller gave it.
  if (TIFFGetField(tif, TIFFTAG_XMLPACKET, &count, &data) && data && count > 0)
    xmp = QByteArray(static_cast<const char*>(data), int(qMin<quint32>(count, 0x7FFFFFFF)));
}

struct Converter {
  tiff_processor_t processor = nullptr;
  bool useTable = false;
};

// An empty Converter means that no direct path exists, and decodePixels then depends on
// format.rgbaCapable. useTable decides whether the gamma table or null reaches the processor: CMYK
// asks for it regardless of conv, Lab never does.
Converter chooseConverter(TIFF* tif, const TIFF_Format_Info_t& f, quint32 flags, const LAB2RGB_data_t& conv) {
  const bool contiguous = f.planarConfig == PLANARCONFIG_CONTIG;
  const bool intSamples = f.sampleFormat == SAMPLEFORMAT_UINT && (f.bitsPerSample == 8 || f.bitsPerSample == 16);
  const bool floatSamples = f.sampleFormat == SAMPLEFORMAT_IEEEFP &&
                            (f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
  switch (f.photometric) {
    case PHOTOMETRIC_MINISBLACK:
      if (contiguous && (intSamples || floatSamples)) return {gray_tiff_processor, conv.useGammaTable};
      return {};
    case PHOTOMETRIC_RGB:
      if (contiguous && (intSamples || floatSamples)) return {rgb_tiff_processor, conv.useGammaTable};
      return {};
    case PHOTOMETRIC_YCBCR:
      if (!tiffYcbcrReadsAsRgb(tif, f)) return {};
      // The codec has to be switched to RGB output before any strip or tile is read, because the
      // samples go to the plain RGB processor, which is given no YCbCr step.
      TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      return {rgb_tiff_processor, conv.useGammaTable};
    case PHOTOMETRIC_CIELAB:
      if (contiguous && intSamples) return {lab_tiff_processor, false};
      return {};
    case PHOTOMETRIC_SEPARATED:
      if ((flags & DECODE_CMYK) && contiguous && intSamples) return {cmyk_tiff_processor, true};
      return {};
    default:
      return {};
  }
}

// Orientation and colour description of the chosen directory (current).
int chosenOrientation(TIFF* tif, qint32 directory, int firstOrientation, quint32 flags,
                      const rgb_color_info_t& first, rgb_color_info_t& color) {
  if (directory == 0) {
    if ((flags & DECODE_COLORINFO) && first.flags) color = first;
    return firstOrientation;
  }
  const int own = currentOrientation(tif);
  if (flags & DECODE_COLORINFO) {
    // Read into a temporary, so that a directory without any colour flag does not wipe out the
    // description; the first directory's is used instead.
    rgb_color_info_t chosen;
    readTIFFColorData(tif, chosen);
    if (chosen.flags) color = chosen;
    else if (first.flags) color = first;
  }
  // A directory without its own tag inherits: own 0 with first 6 gives 6, while own 1 with first 6
  // stays 1.
  return own ? own : firstOrientation;
}

int decodePixels(TIFF* tif, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
                 const TIFF_Format_Info_t& format, qint64 maxPixels, const LAB2RGB_data_t& conversion) {
  quint32 width = 0, height = 0;
  if (!format.valid || !TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
    return 4;
  if (qint64(width) * qint64(height) > maxPixels) return 3;
  if (!tiffPiecesFit(tif, width, height, maxPixels)) return 4;
  bool tooLarge = false;
  if (!prepareBitmap32(bitmap, width, height, tooLarge)) return tooLarge ? 3 : 2;
  if (!tiffPiecesInFile(tif)) return 4;
  quint8 table[256];
  gamma22(table);
  const Converter converter = chooseConverter(tif, format, flags, conversion);
  const bool done = converter.processor && GenericTIFFToRGBA(tif, converter.processor, run, bitmap, format,
                                                             converter.useTable ? table : nullptr, conversion, false);
  // Tested before done, so a run called off during the pass returns 1 even if the converter
  // finished, and the fallback is not started.
  if (run.load() == 0) return 1;
  if (done) return 0;
  if (!format.rgbaCapable) return 4;
  return readTIFFWithRGBAReader(tif, bitmap) ? 0 : 4;
}

int readTiff(TIFF* tif, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags, rgb_color_info_t& color,
             QByteArray& xmp, int& orientation, qint64 maxPixels, const LAB2RGB_data_t& conversion) {
  orientation = 0;
  TIFF_Format_Info_t format;
  const IFDData_fit fit = findGoodSubIFD(tif, QSize(800, 800), true, format, flags);
  if (fit.directory < 0) return 4;

  rgb_color_info_t first;
  int firstOrientation = 0;
  // Orientation, colour and XMP of directory 0 are collected even when another directory is shown.
  // Failing to select it is tolerated: firstOrientation stays 0 and first keeps its defaults.
  if (TIFFSetDirectory(tif, 0)) {
    firstOrientation = currentOrientation(tif);
    if (flags & DECODE_COLORINFO) readTIFFColorData(tif, first);
    if (flags & DECODE_XMP) readXmpPacket(tif, xmp);
  }
  // Whatever the search left in format is dropped, and the record is filled again from the
  // directory that is now current.
  format = TIFF_Format_Info_t();
  if (!TIFFSetDirectory(tif, tdir_t(fit.directory)) || !checkTIFFFormat(tif, format, flags)) return 4;
  orientation = chosenOrientation(tif, fit.directory, firstOrientation, flags, first, color);

  if (flags & DECODE_EXIF) {
    color.exif.clear();
    tiff2exif(tif, color.exif);
    // Reading EXIF may move the current directory, and the size tags and pixels below must come
    // from the chosen one.
    if (!TIFFSetDirectory(tif, tdir_t(fit.directory))) return 4;
  }
  if (flags & DECODE_METADATA_ONLY) {
    quint32 width = 0, height = 0;
    // QSize holds ints, so a larger dimension is not reported. The result is still 0, and only
    // RGBCI_SIZE tells the caller that imageSize was filled.
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) &&
        width <= 0x7FFFFFFF && height <= 0x7FFFFFFF) {
      color.imageSize = QSize(int(width), int(height));
      color.flags |= RGBCI_SIZE;
    }
    return 0;
  }
  return decodePixels(tif, run, bitmap, flags, format, maxPixels, conversion);
}

}  // namespace

// An ICC profile takes precedence: chromaticities are looked up only without one. If the format
// check fails, the flag set up to then is kept and just the source kind flags are missing.
void readTIFFColorData(TIFF* tif, rgb_color_info_t& color) {
  color.flags = 0;
  uint32_t iccBytes = 0;
  void* icc = nullptr;
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccBytes, &icc) && icc && iccBytes > 0) {
    color.iccProfile = QByteArray(static_cast<const char*>(icc), int(qMin<quint32>(iccBytes, 0x7FFFFFFF)));
    color.flags |= RGBCI_ICC;
  } else if (readChromaticities(tif, color)) {
    color.flags |= RGBCI_CHROMATICITIES;
  }
  TIFF_Format_Info_t format;
  if (!checkTIFFFormat(tif, format, DECODE_CMYK)) return;
  if (format.photometric == PHOTOMETRIC_MINISWHITE || format.photometric == PHOTOMETRIC_MINISBLACK)
    color.flags |= RGBCI_GRAY;
  if (format.photometric == PHOTOMETRIC_CIELAB) color.flags |= RGBCI_LAB;
  if (format.sampleFormat == SAMPLEFORMAT_IEEEFP) color.flags |= RGBCI_FLOAT;
  if (format.photometric == PHOTOMETRIC_SEPARATED) color.flags |= RGBCI_CMYK;
}

int tiff2bitmap(const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
                rgb_color_info_t& color, QByteArray& xmp, int& orientation, qint64 maxPixels,
                const LAB2RGB_data_t& conversion) {
  // Cleared before the open, so a failed open returns an empty description, while xmp and
  // orientation keep the caller's values.
  color = rgb_color_info_t();
  tiffData_t file;
  file.openTiff(path);
  if (!file.tif) return 1;
  const int result = readTiff(file.tif, run, bitmap, flags, color, xmp, orientation, maxPixels, conversion);
  TIFFClose(file.tif);
  return result;
}
