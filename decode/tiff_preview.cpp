/*
 * Turns the best fitting directory of a TIFF file into a 32-bit bitmap and reports the outcome as
 * a number. The directory search moves the handle about, so the choice is made current again and
 * checked afresh before its size, pieces and memory are settled. Pixels then go through a direct
 * converter where one matches the layout; libtiff's RGBA reader serves the rest and also steps in
 * when a direct read fails, provided the check allowed it. The open handle is the shared state:
 * each step works on whatever directory the step before left current.
 */
#include "decode/tiff_preview.h"

#include "decode/decode_options.h"
#include "decode/tiff_directory_search.h"
#include "decode/tiff_format.h"
#include "decode/tiff_generic.h"
#include "decode/tiff_rgba_fallback.h"
#include "decode/unaligned_data.h"

namespace {

quint16 orientationOfCurrent(TIFF* tif) {
  // TIFF orientations start at 1, which leaves 0 free to mean that the tag is absent.
  quint16 value = 0;
  return TIFFGetField(tif, TIFFTAG_ORIENTATION, &value) ? value : 0;
}

// Makes the chosen directory current; false when it cannot be reached.
bool reachChoice(TIFF* tif, const IFDData_fit& fit) {
  // Offset 0 stands for the main directory itself, which previewOrientation has already made
  // current.
  if (fit.subIFDOffset == 0) return true;
  if (!TIFFSetSubDirectory(tif, fit.subIFDOffset)) return false;
  // The offset leads to the head of a chain: with chainIndex 2, two further reads end at its third
  // directory.
  for (quint16 i = 0; i < fit.chainIndex; i++)
    if (!TIFFReadDirectory(tif)) return false;
  return true;
}

// Besides finding the orientation, this leaves the chosen main directory current, and reachChoice
// relies on that. The chosen directory's own tag wins over that of directory 0: with 6 in
// directory 0 and no tag in directory 2 the result is 6, with 1 in directory 2 it is 1.
int previewOrientation(TIFF* tif, const IFDData_fit& fit, bool& reached) {
  const quint16 first = TIFFSetDirectory(tif, 0) ? orientationOfCurrent(tif) : 0;
  reached = TIFFSetDirectory(tif, tdir_t(fit.directory)) != 0;
  if (!reached) return 0;
  const quint16 own = fit.directory != 0 ? orientationOfCurrent(tif) : 0;
  return own ? own : first;
}

// Null means no direct converter, as for MINISWHITE, and sends the caller to the RGBA reader.
// withTable turns false for Lab, whose converter makes its own curve from the conversion record.
tiff_processor_t previewProcessor(TIFF* tif, const TIFF_Format_Info_t& f, quint32 flags, bool& withTable) {
  const bool contiguous = f.planarConfig == PLANARCONFIG_CONTIG;
  const bool intSamples = f.sampleFormat == SAMPLEFORMAT_UINT && (f.bitsPerSample == 8 || f.bitsPerSample == 16);
  const bool floatSamples = f.sampleFormat == SAMPLEFORMAT_IEEEFP &&
                            (f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
  withTable = true;
  switch (f.photometric) {
    case PHOTOMETRIC_MINISBLACK:
      return contiguous && (intSamples || floatSamples) ? gray_tiff_processor : nullptr;
    case PHOTOMETRIC_RGB:
      return contiguous && (intSamples || floatSamples) ? rgb_tiff_processor : nullptr;
    case PHOTOMETRIC_YCBCR:
      if (!tiffYcbcrReadsAsRgb(tif, f)) return nullptr;
      // Has to be set before the first read: otherwise the codec hands over YCbCr samples and the
      // RGB converter would take them for colours.
      TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      return rgb_tiff_processor;
    case PHOTOMETRIC_CIELAB:
      withTable = false;
      return contiguous && intSamples ? lab_tiff_processor : nullptr;
    case PHOTOMETRIC_SEPARATED:
      return (flags & DECODE_CMYK) && contiguous && intSamples ? cmyk_tiff_processor : nullptr;
    default:
      return nullptr;
  }
}

int decodePreview(TIFF* tif, std::atomic<int>& run, int& orientation, const QSize& target,
                  unaligned_data_t& bitmap, quint32& outFlags, qint64 maxPixels, const LAB2RGB_data_t& conversion,
                  quint32 flags) {
  quint8 table[256];
  // The curve is applied to float and CMYK samples; integer grey and RGB samples are written
  // without it.
  gamma22(table);
  TIFF_Format_Info_t format;
  const IFDData_fit fit = findGoodSubIFD(tif, target, false, format, flags);
  if (fit.directory < 0) return 4;
  bool reached = false;
  orientation = previewOrientation(tif, fit, reached);
  if (!reached || !reachChoice(tif, fit)) return 4;
  // The search was given this record too, so it is cleared and filled again from the directory
  // that is now current.
  format = TIFF_Format_Info_t();
  quint32 width = 0, height = 0;
  if (!checkTIFFFormat(tif, format, flags) || !TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
    return 4;
  if (qint64(width) * qint64(height) > maxPixels) return 3;
  if (!tiffPiecesFit(tif, width, height, maxPixels)) return 4;
  bool tooLarge = false;
  if (!prepareBitmap32(bitmap, width, height, tooLarge)) return tooLarge ? 3 : 2;
  if (!tiffPiecesInFile(tif)) return 4;

  bool withTable = true;
  tiff_processor_t processor = previewProcessor(tif, format, flags, withTable);
  if (processor) {
    // The CMYK processor writes grey, the same bytes in either layout.
    const bool rgb32 = processor != cmyk_tiff_processor;
    const bool done =
        GenericTIFFToRGBA(tif, processor, run, bitmap, format, withTable ? table : nullptr, conversion, rgb32);
    // Set before the result is known; the fallback below decides the flag anew.
    outFlags |= PREVIEW_RGB32;
    if (done) return 0;
  }
  if (!format.rgbaCapable) return 4;
  const bool done = readTIFFWithRGBAReader(tif, bitmap);
  // Grey pixels have equal red and blue, so the word order does not matter for them. For other
  // kinds the flag must go, or a failed direct attempt would leave red and blue swapped for the
  // caller.
  if (format.photometric <= PHOTOMETRIC_MINISBLACK) outFlags |= PREVIEW_RGB32;
  else outFlags &= ~PREVIEW_RGB32;
  return done ? 0 : 4;
}

}  // namespace

int tiff2preview(const QString& path, std::atomic<int>& run, int& orientation, const QSize& target,
                 unaligned_data_t& bitmap, quint32& outFlags, qint64 maxPixels, const LAB2RGB_data_t& conversion,
                 quint32 flags) {
  tiffData_t file;
  file.openTiff(path);
  // No handle exists to close here, and orientation keeps the caller's value.
  if (!file.tif) return 1;
  orientation = 0;
  // decodePreview has many exits but never closes the handle, so the one close below serves them
  // all.
  const int result = decodePreview(file.tif, run, orientation, target, bitmap, outFlags, maxPixels, conversion, flags);
  TIFFClose(file.tif);
  return result;
}
