#include "decode/tiff_generic.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#pragma push_macro("emit")
#undef emit
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>
#pragma pop_macro("emit")

#include "decode/tiff_float_samples.h"
#include "decode/unaligned_data.h"

namespace {

constexpr qint64 kSlack = 1024;
// The widest tile side a small image may have: the common fixed tile sizes.
constexpr quint64 kSmallImageTile = 1024;
// The rows read before they are converted: a few MiB, whole strips.
constexpr qint64 kBandBytes = qint64(4) << 20;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<quint8, FreeDeleter>;

Buffer allocate(qint64 bytes) {
  return Buffer(bytes > 0 ? static_cast<quint8*>(std::calloc(size_t(bytes), 1)) : nullptr);
}

// The float buffer for a raw buffer of `rawBytes`: 16-bit samples take twice
// the room as floats, 24-bit ones four thirds; 32-bit floats stay in place.
qint64 floatBufferBytes(int bits, qint64 rawBytes) {
  if (bits == 16) return 2 * rawBytes + kSlack;
  if (bits == 24) return rawBytes * 4 / 3 + kSlack;
  return 0;
}

// The samples a processor reads: the raw buffer, or the converted floats.
struct PieceBuffers {
  Buffer raw;
  Buffer floats;
  bool ok = false;

  PieceBuffers(const TIFF_Format_Info_t& f, qint64 pieceBytes) {
    raw = allocate(pieceBytes + kSlack);
    const qint64 floatBytes = f.sampleFormat == 3 ? floatBufferBytes(f.bitsPerSample, pieceBytes) : 0;
    if (floatBytes) floats = allocate(floatBytes);
    ok = raw && (floatBytes == 0 || floats);
  }
  const void* samples(const TIFF_Format_Info_t& f, int rows, int samplesPerRow, int stride) {
    if (f.sampleFormat != 3) return raw.get();
    float* target = reinterpret_cast<float*>(floats.get());
    unpackFloatSamples(raw.get(), target, f.bitsPerSample, rows, samplesPerRow, stride);
    return f.bitsPerSample == 32 ? static_cast<const void*>(raw.get()) : target;
  }
};

bool readTiles(TIFF* tif, tiff_processor_t processor, unaligned_data_t& bitmap, const TIFF_Format_Info_t& f,
               const quint8* table, const LAB2RGB_data_t& conversion, bool rgb32) {
  quint32 tileWidth = 0, tileLength = 0;
  if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength) ||
      tileWidth == 0 || tileLength == 0)
    return false;
  const tmsize_t tileBytes = TIFFTileSize(tif);
  const qint64 stride = qint64(tileWidth) * f.samplesPerPixel;
  // Every row of the tile must lie inside the tile buffer the library fills.
  if (tileBytes <= 0 || stride > 0x7FFFFFFF || stride * tileLength * f.bitsPerSample / 8 > tileBytes) return false;
  PieceBuffers buffers(f, tileBytes);
  if (!buffers.ok) return false;
  for (qint64 y = 0; y < bitmap.height; y += tileLength) {
    for (qint64 x = 0; x < bitmap.width; x += tileWidth) {
      const int rows = int(qMin<qint64>(tileLength, bitmap.height - y));
      const int columns = int(qMin<qint64>(tileWidth, bitmap.width - x));
      if (TIFFReadTile(tif, buffers.raw.get(), quint32(x), quint32(y), 0, 0) < 0) return false;
      const void* samples = buffers.samples(f, rows, columns * f.samplesPerPixel, int(stride));
      if (!processor(samples, f, table, conversion, rgb32, bitmap, int(x), int(y), columns, rows, int(stride)))
        return false;
    }
  }
  return true;
}

// Strips read whole into bands of rows: integer samples of whole bytes,
// stored pixel by pixel, not YCbCr, with strips of whole scan lines.
quint32 bandStripRows(TIFF* tif, const TIFF_Format_Info_t& f, tmsize_t lineBytes, qint32 height) {
  quint32 stripRows = 0;
  if (f.sampleFormat == 3 || f.bitsPerSample % 8 != 0 || f.planarConfig != PLANARCONFIG_CONTIG ||
      f.photometric == PHOTOMETRIC_YCBCR || !TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &stripRows))
    return 0;
  stripRows = qMin<quint32>(stripRows, quint32(height));
  return stripRows > 0 && TIFFStripSize(tif) >= lineBytes * tmsize_t(stripRows) ? stripRows : 0;
}

// Whole strips are read one after another on the calling thread into a band
// of rows, and each band's rows are converted on the processing threads
// while the next band is read.
bool readStripBands(TIFF* tif, tiff_processor_t processor, std::atomic<int>& run, unaligned_data_t& bitmap,
                    const TIFF_Format_Info_t& f, const quint8* table, const LAB2RGB_data_t& conversion,
                    bool rgb32, tmsize_t lineBytes, quint32 stripRows) {
  const qint64 stripBytes = qint64(lineBytes) * stripRows;
  const quint32 stripsPerBand =
      quint32(qBound<qint64>(1, kBandBytes / stripBytes, bitmap.height / stripRows + 1));
  const quint32 bandRows = stripRows * stripsPerBand;
  // A second band only where the image takes more than one.
  const qint64 bandBytes = stripBytes * stripsPerBand + kSlack;
  const bool twoBands = bandRows < quint32(bitmap.height);
  Buffer bands[2] = {allocate(bandBytes), twoBands ? allocate(bandBytes) : Buffer()};
  if (!bands[0] || (twoBands && !bands[1])) return false;
  const int stride = int(lineBytes / (f.bitsPerSample / 8));
  tbb::task_group converting;
  std::atomic<bool> converted{true};
  bool read = true;
  int which = 0;
  for (quint32 top = 0; top < quint32(bitmap.height); top += bandRows, which ^= 1) {
    const quint32 rows = qMin<quint32>(bandRows, quint32(bitmap.height) - top);
    quint8* band = bands[which].get();
    for (quint32 row = 0; read && row < rows; row += stripRows) {
      const tmsize_t wanted = lineBytes * tmsize_t(qMin(stripRows, rows - row));
      read = run.load() != 0 && TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, top + row, 0),
                                                     band + qint64(row) * lineBytes, wanted) >= wanted;
    }
    if (!read) break;
    // The band read before this one is converted by now: its buffer takes
    // the next band.
    converting.wait();
    converting.run([&, band, top, rows] {
      tbb::parallel_for(tbb::blocked_range<quint32>(0, rows, 16), [&](const tbb::blocked_range<quint32>& r) {
        if (!processor(band + qint64(r.begin()) * lineBytes, f, table, conversion, rgb32, bitmap, 0,
                       int(top + r.begin()), bitmap.width, int(r.size()), stride))
          converted = false;
      });
    });
  }
  converting.wait();
  return read && converted;
}

bool readStrips(TIFF* tif, tiff_processor_t processor, std::atomic<int>& run, unaligned_data_t& bitmap,
                const TIFF_Format_Info_t& f, const quint8* table, const LAB2RGB_data_t& conversion, bool rgb32) {
  const tmsize_t lineBytes = TIFFScanlineSize(tif);
  const qint64 samplesPerRow = qint64(bitmap.width) * f.samplesPerPixel;
  if (lineBytes <= 0 || samplesPerRow > 0x7FFFFFFF || samplesPerRow * f.bitsPerSample / 8 > lineBytes)
    return false;
  if (const quint32 stripRows = bandStripRows(tif, f, lineBytes, bitmap.height))
    return readStripBands(tif, processor, run, bitmap, f, table, conversion, rgb32, lineBytes, stripRows);
  PieceBuffers buffers(f, lineBytes);
  if (!buffers.ok) return false;
  for (qint32 row = 0; row < bitmap.height; row++) {
    if (run.load() == 0) return false;
    if (TIFFReadScanline(tif, buffers.raw.get(), quint32(row), 0) != 1) return false;
    const void* samples = buffers.samples(f, 1, int(samplesPerRow), int(samplesPerRow));
    if (!processor(samples, f, table, conversion, rgb32, bitmap, 0, row, bitmap.width, 1, int(samplesPerRow)))
      return false;
  }
  return true;
}

}  // namespace

bool tiffPiecesFit(TIFF* tif, quint32 width, quint32 height, qint64 maxPixels) {
  // The budget in bytes: a pixel of four 32-bit samples, the widest the
  // converters take, for each pixel the reader may decode.
  constexpr qint64 kBudgetBytesPerPixel = 16;
  const qint64 budget = qMax<qint64>(maxPixels, 0) * kBudgetBytesPerPixel;
  if (!TIFFIsTiled(tif)) return TIFFScanlineSize64(tif) <= quint64(budget);
  auto sideFits = [](quint32 tile, quint32 image) {
    const quint64 padded = (quint64(image) + 15) / 16 * 16;
    return tile <= std::max(padded, kSmallImageTile);
  };
  quint32 tileWidth = 0, tileLength = 0;
  if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength))
    return false;
  return sideFits(tileWidth, width) && sideFits(tileLength, height) && TIFFTileSize64(tif) <= quint64(budget);
}

bool tiffPiecesInFile(TIFF* tif) {
  const quint64 pieces = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  return pieces <= quint64(TIFFGetSizeProc(tif)(TIFFClientdata(tif)));
}

bool GenericTIFFToRGBA(TIFF* tif, tiff_processor_t processor, std::atomic<int>& run, unaligned_data_t& bitmap,
                       const TIFF_Format_Info_t& format, const quint8* table, const LAB2RGB_data_t& conversion,
                       bool rgb32) {
  if (!processor || !tif) return false;
  if (TIFFIsTiled(tif)) return readTiles(tif, processor, bitmap, format, table, conversion, rgb32);
  return readStrips(tif, processor, run, bitmap, format, table, conversion, rgb32);
}
