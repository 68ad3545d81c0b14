/*
 * Turns a PNG file into 32-bit pixels plus colour data, EXIF and XMP through libpng, or collects
 * the metadata alone. Both entry points go through decodePng, which sets up the libpng states and
 * the file, and then readPng, which reads the header, sets the pixel conversions, gathers metadata
 * and last of all fills the bitmap. A libpng error inside readPng jumps back to its setjmp, so
 * code there must not hold objects with destructors across a libpng call. PngSession frees the
 * states and closes the file whichever way the call ends.
 */
#include "decode/png_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

#include <QFile>

#include "decode/decode_options.h"
#include "decode/png_direct.h"
#include "decode/rgb_color_info.h"
#include "decode/tiff_format.h"
#include "decode/unaligned_data.h"

namespace {

// Sides must stay below this: 65535 is the largest accepted.
constexpr quint32 kMaxSide = 65536;
// Largest ICC profile or EXIF block taken over, in bytes. A bigger one is left out without failing
// the read, and lengths within it fit the int that QByteArray takes.
constexpr png_uint_32 kMaxBlock = 999999;
// libpng reads a chunk whole into memory as long as its header says, and
// its own limit only warns: a damaged length would take gigabytes. No
// allocation of libpng's (chunks, rows, inflate state) comes near this; a
// larger one is refused and libpng skips the chunk or fails the read.
constexpr png_alloc_size_t kMaxLibpngAllocation = 64u << 20;

png_voidp limitedMalloc(png_structp, png_alloc_size_t size) {
  return size <= kMaxLibpngAllocation ? std::malloc(size) : nullptr;
}
void libpngFree(png_structp, png_voidp block) { std::free(block); }

// libpng requires that an error handler never returns. The jump lands at the setjmp in readPng,
// which must still be on the stack; the message is dropped.
[[noreturn]] void errorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// The libpng states and the file of one call; released on every path.
struct PngSession {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_infop endInfo = nullptr;
  ~PngSession() {
    // Early returns in decodePng can leave either info pointer null, for example when the file
    // does not open, so each is handed over only if it was made.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, endInfo ? &endInfo : nullptr);
    if (file) std::fclose(file);
  }
};

// False means nothing was stored, be it for a missing block or one out of range; readPng then
// looks again after the pixel data. The libpng call comes before any QByteArray exists, so an
// error jump cannot skip a destructor.
bool storeExif(png_structp png, png_infop info, rgb_color_info_t& color) {
  png_uint_32 length = 0;
  png_bytep data = nullptr;
  if (!png_get_eXIf_1(png, info, &length, &data) || !data || length < 1 || length > kMaxBlock) return false;
  // The PNG chunk holds the EXIF data without its "Exif\0\0" prefix, which exifBlock must begin
  // with. The explicit 6 keeps both zero bytes; a 100-byte chunk gives a 106-byte block.
  color.exifBlock = QByteArray("Exif\0\0", 6) + QByteArray(reinterpret_cast<const char*>(data), int(length));
  color.flags |= RGBCI_EXIF;
  return true;
}

// Takes the first description present, in the order ICC profile, sRGB, gamma. Chromaticities are
// read only along with a gamma.
void readColorInfo(png_structp png, png_infop info, rgb_color_info_t& color) {
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 length = 0;
  if (png_get_iCCP(png, info, &name, &compression, &profile, &length)) {
    if (profile && length >= 1 && length <= kMaxBlock) {
      color.iccProfile = QByteArray(reinterpret_cast<const char*>(profile), int(length));
      color.flags |= RGBCI_ICC;
    }
    // Reached also when the profile's length is out of range: no colour flag is set then, and sRGB
    // and gamma are not consulted.
    return;
  }
  int intent = 0;
  if (png_get_sRGB(png, info, &intent)) {
    color.flags |= RGBCI_SRGB;
    return;
  }
  double gamma = 0;
  if (!png_get_gAMA(png, info, &gamma)) return;
  color.gamma = float(gamma);
  color.flags |= RGBCI_GAMMA;
  double wx, wy, rx, ry, gx, gy, bx, by;
  if (png_get_cHRM(png, info, &wx, &wy, &rx, &ry, &gx, &gy, &bx, &by)) {
    color.whiteX = float(wx);
    color.whiteY = float(wy);
    color.redX = float(rx);
    color.redY = float(ry);
    color.greenX = float(gx);
    color.greenY = float(gy);
    color.blueX = float(bx);
    color.blueY = float(by);
    color.flags |= RGBCI_CHROMATICITIES;
  }
}

void readXmp(png_structp png, png_infop info, rgb_color_info_t& color, QByteArray& xmp) {
  png_textp texts = nullptr;
  int count = 0;
  png_get_text(png, info, &texts, &count);
  for (int i = 0; i < count; i++) {
    if (!texts[i].key || std::strcmp(texts[i].key, "XML:com.adobe.xmp") != 0 || !texts[i].text) continue;
    // libpng fills text_length for plain text chunks and itxt_length for international ones,
    // leaving the other 0, so the larger is the real length. If several chunks carry the key, the
    // last one wins.
    const size_t bytes = qMax(texts[i].text_length, texts[i].itxt_length);
    xmp = QByteArray(texts[i].text, int(qMin<size_t>(bytes, 0x7FFFFFFF)));
    color.flags |= RGBCI_XMP;
  }
}

// Asks libpng for 8-bit, four-byte pixels whatever the source format. Must run after
// png_read_info, since the choices depend on the header and on the chunks found.
void setTransformations(png_structp png, png_infop info, int bitDepth, int colorType, quint32 flags,
                        rgb_color_info_t& color) {
  if (bitDepth == 16) png_set_scale_16(png);
  else if (bitDepth < 8) png_set_packing(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_color_16p background = nullptr;
  // Blends transparent pixels onto the file's own background colour, which removes the alpha
  // channel; the filler below then supplies the fourth byte.
  if (png_get_bKGD(png, info, &background) && background)
    png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(png);
  } else if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    color.flags |= RGBCI_GRAY;
    if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (flags & DECODE_BGR) png_set_bgr(png);
  // Adds an opaque fourth byte only to pixels that have no alpha by now, so every row comes out at
  // 4 bytes a pixel.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
}

// Everything after the states exist. Pixel rows go straight into the
// bitmap; `rows` and `trailingExif` are owned by the caller so that no
// destructor runs between a libpng error and its landing here.
int readPng(PngSession& s, unaligned_data_t& bitmap, quint32 flags, rgb_color_info_t& color, QByteArray& xmp,
            qint64 maxPixels, bool direct, std::vector<png_bytep>& rows, QByteArray& trailingExif) {
  // Any later libpng error resumes here and ends the call with 1. No local set after this point is
  // read on that path.
  if (setjmp(png_jmpbuf(s.png))) return 1;
  png_set_error_fn(s.png, nullptr, errorJump, ignoreWarning);
  png_read_info(s.png, s.info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(s.png, s.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  if (width >= kMaxSide || height >= kMaxSide) return 3;
  color.imageSize = QSize(int(width), int(height));
  color.flags |= RGBCI_SIZE;
  // The size is stored before this test, so the caller learns it even when the answer is 3. The
  // product needs 64 bits: 65535 x 65535 is beyond a signed 32-bit int.
  if (maxPixels > 0 && qint64(width) * qint64(height) > maxPixels) return 3;
  setTransformations(s.png, s.info, bitDepth, colorType, flags, color);
  if (flags & DECODE_COLORINFO) readColorInfo(s.png, s.info, color);
  const bool exifFound = (flags & DECODE_EXIF) && storeExif(s.png, s.info, color);
  if (flags & DECODE_XMP) readXmp(s.png, s.info, color, xmp);
  // Leaves before the bitmap is touched.
  if (flags & DECODE_METADATA_ONLY) return 0;

  try {
    rows.resize(height);
  } catch (const std::bad_alloc&) {
    return 2;
  }
  bool tooLarge = false;
  if (!prepareBitmap32(bitmap, width, height, tooLarge)) return tooLarge ? 3 : 2;
  // An EXIF chunk may also stand after the pixel data, so it is looked for there when it was
  // wanted and not found ahead of it.
  const bool exifAfterData = (flags & DECODE_EXIF) && !exifFound;
  const PngDirectImage image{width, height, bitDepth, colorType, (flags & DECODE_BGR) != 0, exifAfterData};
  // When pngReadDirect answers false, libpng reads on from wherever the file then stands. That
  // answer therefore relies on s.file being where png_read_info stopped.
  if (direct &&
      pngDirectApplies(image, interlace != PNG_INTERLACE_NONE, png_get_valid(s.png, s.info, PNG_INFO_tRNS),
                       png_get_valid(s.png, s.info, PNG_INFO_bKGD)) &&
      pngReadDirect(s.file, image, bitmap, trailingExif)) {
    if (!trailingExif.isEmpty()) {
      color.exifBlock = QByteArray("Exif\0\0", 6) + trailingExif;
      color.flags |= RGBCI_EXIF;
    }
    return 0;
  }
  // The 64-bit row offset matters for big images: row 40000 at a pitch of 160000 starts 6.4
  // billion bytes in.
  for (png_uint_32 i = 0; i < height; i++) rows[i] = bitmap.data + qint64(i) * bitmap.pitch;
  png_read_image(s.png, rows.data());
  if (exifAfterData) {
    png_read_end(s.png, s.endInfo);
    storeExif(s.png, s.endInfo, color);
  }
  return 0;
}

// Rewinds after the check because png_read_info expects to read the signature itself. A file
// shorter than 8 bytes does not match.
bool signatureMatches(FILE* file) {
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) return false;
  return std::fseek(file, 0, SEEK_SET) == 0;
}

int decodePng(const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
              rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels, bool direct) {
  // The run flag is looked at only here; clearing it later does not interrupt a read.
  if (run.load() == 0) return 1;
  PngSession s;
  s.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, nullptr, limitedMalloc,
                                   libpngFree);
  if (!s.png) return 2;
  s.file = std::fopen(QFile::encodeName(path).constData(), "r");
  if (!s.file) return 1;
  if (!signatureMatches(s.file)) return 1;
  png_init_io(s.png, s.file);
  s.info = png_create_info_struct(s.png);
  s.endInfo = png_create_info_struct(s.png);
  if (!s.info || !s.endInfo) return 2;
  std::vector<png_bytep> rows;
  QByteArray trailingExif;
  return readPng(s, bitmap, flags, color, xmp, maxPixels, direct, rows, trailingExif);
}

}  // namespace

int png2bitmap(const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
               rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels) {
  return decodePng(path, run, bitmap, flags, color, xmp, maxPixels, true);
}

int png2bitmapRowByRow(const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
                       rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels) {
  return decodePng(path, run, bitmap, flags, color, xmp, maxPixels, false);
}
