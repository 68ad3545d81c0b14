/*
 * Builds image files from small recipes, in memory or, for the libtiff case, on disk. The PNG path
 * leaves only compression and checksums to zlib: rows are filtered into one buffer, which is
 * deflated and framed as a chunk like the others. JPEG output comes from libjpeg and the TIFF with
 * sub-directories from libtiff, so there the order of library calls matters. Where a recipe gives
 * no samples, fixed formulas supply them, so equal input gives equal pictures.
 */
#include "tests/support/decode/image_writers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The checksum covers the type and the data but not the length, so those two are joined in body
// first.
void putChunk(std::vector<uint8_t>& out, const std::string& type, const std::vector<uint8_t>& data) {
  put32(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// compressBound gives the worst-case size for the buffer; compress2 then overwrites size with the
// real length, and the resize drops the rest.
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& raw, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), uLong(raw.size()), level);
  out.resize(size);
  return out;
}

size_t pngChannels(uint8_t colorType) {
  // Indexed by PNG colour type, so colorType must be 0 to 6. Types 1 and 5 do not exist in PNG and
  // yield 0.
  const size_t channels[] = {1, 0, 3, 1, 2, 0, 4};
  return channels[colorType];
}

// Rows end on a whole byte: 5 grey pixels of 1 bit are 5 bits, and (5 + 7) / 8 gives 1 byte.
size_t pngRowBytes(const PngRecipe& s) { return (size_t(s.width) * pngChannels(s.colorType) * s.bitDepth + 7) / 8; }

uint8_t paeth(int a, int b, int c) {
  // Distances of a, b and c from a + b - c. Ties go to a, then b, as decoders expect. With a = 10,
  // b = 20, c = 12 they are 8, 2 and 6, so b wins.
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row filtered for storage: `prev` is the row above as stored
// unfiltered (zeros above the first), `bpp` the bytes of a pixel (at least 1).
void putFilteredRow(std::vector<uint8_t>& out, uint8_t filter, const std::vector<uint8_t>& row,
                    const std::vector<uint8_t>& prev, size_t bpp) {
  out.push_back(filter);
  for (size_t i = 0; i < row.size(); i++) {
    const int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
    const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
    // The difference wraps modulo 256: 5 predicted as 10 is stored as 251, and a decoder's byte
    // addition gets 5 back.
    out.push_back(uint8_t(row[i] - predicted));
  }
}

}  // namespace

std::vector<uint8_t> makeJpeg(const JpegRecipe& recipe) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // A null buffer makes libjpeg allocate its own, which is why this function frees it at the end.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(recipe.width);
  cinfo.image_height = JDIMENSION(recipe.height);
  cinfo.input_components = recipe.components;
  cinfo.in_color_space = recipe.components == 1 ? JCS_GRAYSCALE : recipe.components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // libjpeg accepts extra markers only between jpeg_start_compress and the first scanline.
  for (const auto& segment : recipe.segments)
    jpeg_write_marker(&cinfo, segment.first, segment.second.data(), unsigned(segment.second.size()));
  if (!recipe.icc.empty()) jpeg_write_icc_profile(&cinfo, recipe.icc.data(), unsigned(recipe.icc.size()));
  std::vector<uint8_t> row(size_t(recipe.width) * recipe.components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const unsigned y = cinfo.next_scanline;
    for (int x = 0; x < recipe.width; x++)
      for (int c = 0; c < recipe.components; c++)
        row[size_t(x) * recipe.components + c] = uint8_t((x * 7 + y * 3 + c * 60) & 0xFF);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Finishing flushes the stream and sets buffer and size to their final values, so the copy must
  // come after it.
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

std::vector<uint8_t> xmpSegment(size_t packetBytes) {
  const char id[] = "http://ns.adobe.com/xap/1.0/";
  std::vector<uint8_t> data(id, id + sizeof id);  // 29 bytes with the zero
  for (size_t i = 0; i < packetBytes; i++) data.push_back(uint8_t('a' + i % 26));
  return data;
}

std::vector<uint8_t> makePng(const PngRecipe& recipe) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32(header, recipe.width);
  put32(header, recipe.height);
  header.insert(header.end(), {recipe.bitDepth, recipe.colorType, 0, 0, 0});
  putChunk(out, "IHDR", header);
  for (const PngChunk& c : recipe.before) putChunk(out, c.type, c.data);
  const size_t rowBytes = pngRowBytes(recipe);
  std::vector<uint8_t> filtered;
  // Images too large to be decoded get an empty data chunk: readers refuse them first.
  const bool withData = uint64_t(rowBytes) * recipe.height <= (64u << 20);
  // The filters look back whole bytes, so a pixel under a byte counts as 1: 1-bit grey gives 1 * 1
  // / 8 = 0, raised to 1, while 16-bit RGB gives 6.
  const size_t bpp = std::max<size_t>(1, pngChannels(recipe.colorType) * recipe.bitDepth / 8);
  std::vector<uint8_t> row(rowBytes), prev(rowBytes, 0);
  for (uint32_t y = 0; withData && y < recipe.height; y++) {
    for (size_t i = 0; i < rowBytes; i++) {
      const size_t at = y * rowBytes + i;
      // A short recipe.rows is used as far as it goes and the pattern fills the rest; surplus
      // bytes are ignored.
      row[i] = at < recipe.rows.size() ? recipe.rows[at] : uint8_t((i * 5 + y * 11) & 0xFF);
    }
    putFilteredRow(filtered, recipe.filter == 5 ? uint8_t(y % 5) : recipe.filter, row, prev, bpp);
    // prev must hold the unfiltered row for the next pass; the old prev is overwritten in full.
    std::swap(row, prev);
  }
  putChunk(out, "IDAT", deflateBytes(filtered));
  for (const PngChunk& c : recipe.after) putChunk(out, c.type, c.data);
  putChunk(out, "IEND", {});
  return out;
}

PngChunk pngText(const std::string& key, const std::string& text, bool international) {
  std::vector<uint8_t> data(key.begin(), key.end());
  data.push_back(0);
  if (international) data.insert(data.end(), {0, 0, 0, 0});  // uncompressed, no language, no translated key
  data.insert(data.end(), text.begin(), text.end());
  return {international ? "iTXt" : "tEXt", data};
}

PngChunk pngIccp(const std::vector<uint8_t>& profile) {
  // Profile name, its terminating zero, and compression method 0, which is deflate.
  std::vector<uint8_t> data = {'i', 'c', 'c', 0, 0};
  // Stored, not squeezed: libpng wants a profile chunk of some length.
  const std::vector<uint8_t> packed = deflateBytes(profile, Z_NO_COMPRESSION);
  data.insert(data.end(), packed.begin(), packed.end());
  return {"iCCP", data};
}

bool writeTiffWithSubIfds(const std::string& path, uint32_t width, uint32_t height,
                          const std::vector<std::pair<uint32_t, uint32_t>>& subIfds) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return false;
  auto writeImage = [tif](uint32_t w, uint32_t h, bool withSubs, uint16_t subCount) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 256);
    if (withSubs) {
      // libtiff takes the zeros as placeholders: it writes the next subCount directories as
      // children and fills in their offsets. The sub-images must therefore follow the main one
      // directly.
      std::vector<uint64_t> offsets(subCount, 0);
      TIFFSetField(tif, TIFFTAG_SUBIFD, subCount, offsets.data());
    }
    std::vector<uint8_t> row(w);
    for (uint32_t y = 0; y < h; y++) {
      for (uint32_t x = 0; x < w; x++) row[x] = uint8_t((x + y) & 0xFF);
      if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) return false;
    }
    return TIFFWriteDirectory(tif) != 0;
  };
  bool ok = writeImage(width, height, !subIfds.empty(), uint16_t(subIfds.size()));
  // After one failure ok stays false and the remaining images are not written, but the file is
  // still closed.
  for (const auto& sub : subIfds) ok = ok && writeImage(sub.first, sub.second, false, 0);
  TIFFClose(tif);
  return ok;
}

std::vector<uint8_t> makeWideTileTiff(uint32_t width, uint32_t tileWidth) {
  TiffBuilder b;
  b.addIfd().setTiledImage(width, 3, 16, 1, 1, tileWidth, 16, {std::vector<uint8_t>(16, 7)});
  return b.build();
}

}  // namespace kmo::test
